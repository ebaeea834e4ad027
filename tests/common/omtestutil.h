// Small helpers shared by the unit tests.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace omtest
{

// The temporary home folder the test entry set up for this test program.
QString home_dir();

// Path of a fixture file below tests/data.
QString data_path(const char* name);

// Whole content of a fixture file below tests/data (empty when missing).
std::string read_data(const char* name);

// Copies a fixture file below tests/data into a folder of the test (its
// temporary folder) under the name given, or under its own base name, and
// gives the copy's path. The copy is writable, so a test can load, save or
// damage it; tests/data itself is never written. Empty, with a test failure
// added, when the copy cannot be made.
std::string copy_data(const char* name, const QString& folder, const std::string& as = "");

// How long a test waits for an event it needs (a signal, a state): far
// beyond what the busiest machine takes, so that running out means the
// event never comes. A wait ends as soon as its event is there.
constexpr int C_EventWaitMs = 60000;

// Waits until the condition holds, running this thread's events meanwhile
// (queued calls and timers): true as soon as it holds, false when it still
// does not after the time given.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = C_EventWaitMs);

// Switches a locale category to a decimal-comma (German) locale for its
// lifetime, building one into a temporary folder when none is installed.
class ScopedCommaLocale
{
public:
    explicit ScopedCommaLocale(int category);
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // False when no such locale could be set; the test should skip then.
    bool ok() const { return m_ok; }

private:
    int m_category;
    std::string m_saved;
    bool m_ok = false;
};

} // namespace omtest
