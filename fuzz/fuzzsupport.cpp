/*
 * Puts the process into one fixed state and turns a failed check into an abort. setup() has to run
 * before the first input, because dates and numbers are read and written under the zone, locale
 * and clock it sets. Errors are returned from then on, and clear_errors() empties their list
 * between steps. same_or_abort() and fail() pass their texts through quoted() before printing to
 * stderr.
 */
#include "fuzzsupport.h"

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace omfuzz
{

namespace
{

// The bytes with everything outside printable ASCII as \xNN, so a
// mismatch report can be read and pasted into a test.
std::string quoted(const std::string& text)
{
    std::string out;
    // Unsigned, so a byte such as 0xC3 prints as \xc3; as a negative char it would widen to
    // \xffffffc3 and overrun the four characters expected.
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

void setup()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The program makes its application object before it reads anything:
    // a value's script expression (a command's "$=(...)") needs one.
    if (QCoreApplication::instance() == nullptr) {
        // Static because QCoreApplication keeps references to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "omfuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    setenv("TZ", "UTC", 1);
    tzset();
    std::setlocale(LC_ALL, "C");
    OmError* error = get_omerror();
    error->clear_all();
    error->set_action(OmErrAct_Return, 3);
    error->set_stream(nullptr, 5);
    OmLocale* l = omlocale();
    l->set_defaultlocale(true);
    l->set_day_format(0);
    l->set_24hour_clock(true);
    l->set_firstday(1);
    l->set_timezone(OmDate::C_LocalTime);
    l->set_groupsep(",");
    l->set_decimal(".");
    l->set_workhours(24.0);
    // Computed after the zone is set; seconds times 1000000 gives the microseconds the clock
    // returns.
    const std::int64_t now = OmDate(2026, 2, 3, 10, 0, 0, 0, 0).get_time_t() * 1000000;
    OmDateUtils::set_clock([now] { return now; });
}

void clear_errors()
{
    get_omerror()->clear_all();
}

void same_or_abort(const char* what, const std::string& input, const std::string& first,
                   const std::string& second)
{
    if (first == second) {
        return;
    }
    std::fprintf(stderr,
                 "\n%s: the second write differs from the first\n  input:  \"%s\"\n"
                 "  first:  \"%s\"\n  second: \"%s\"\n",
                 what, quoted(input).c_str(), quoted(first).c_str(), quoted(second).c_str());
    std::abort();
}

void fail(const char* what, const std::string& input, const std::string& detail)
{
    std::fprintf(stderr, "\n%s\n  input:  \"%s\"\n  detail: \"%s\"\n", what, quoted(input).c_str(),
                 quoted(detail).c_str());
    // Must not return: record_round_trip() dereferences its second record right after this call.
    std::abort();
}

} // namespace omfuzz
