// Small helpers shared by the unit tests.
#pragma once

#include <QString>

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
