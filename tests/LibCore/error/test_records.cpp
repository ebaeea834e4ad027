/*
 * Exercises single error records: first their texts, location trail and extras, then their printed
 * forms, and last how the shared error object fills them in. Text slot 0 is for the system side
 * and slot 1 for the user. The first tests build records by hand and need no fixture, while the
 * last two go through the shared object and its hooks.
 */
#include "errorfixture.h"

#include <sstream>

namespace
{

// Expected strings take the time from the record under test, so they don't depend on the clock.
std::string time_text(const OmErrDetails& r)
{
    return r.get_time().to_string("%D %H:%M:%U");
}

} // namespace

TEST(ErrorRecord, TextsTrailAndExtras)
{
    OmErrDetails r;
    EXPECT_EQ(r.get_details(0), "");
    EXPECT_EQ(r.get_details(2), "");
    // Aspect 2 writes both texts at once; an aspect out of range, such as 3 below, changes
    // nothing.
    r.set_details("both", 2);
    EXPECT_EQ(r.get_details(0), "both");
    EXPECT_EQ(r.get_details(1), "both");
    r.set_details("ignored", 3);
    EXPECT_EQ(r.get_details(1), "both");
    r.append_location("a.ext:1");
    // Appending puts the separator in front even when the trail is empty, so the first place must
    // be given with set_location to avoid a leading comma. Extras have no such leading comma.
    EXPECT_EQ(r.get_location(), ", a.ext:1");
    r.append_location("b.ext:2");
    EXPECT_EQ(r.get_location(), ", a.ext:1, b.ext:2");
    r.append_extra("Active Window", "Main");
    r.append_extra("K", "V");
    EXPECT_EQ(r.get_extra(), "Active Window: Main, K: V");

    OmErrDetails other;
    other.set_details("+s", 0);
    other.set_details("+u", 1);
    other.set_code(5);
    OmErrDetails before = r;
    // Adding joins the two texts aspect by aspect and leaves code and location alone, so the 5 set
    // on other is not taken over.
    r += other;
    EXPECT_EQ(r.get_details(0), "both+s");
    EXPECT_EQ(r.get_details(1), "both+u");
    EXPECT_EQ(r.get_code(), before.get_code());
    EXPECT_EQ(r.get_location(), before.get_location());
}

TEST(ErrorRecord, StreamForms)
{
    // No severity is set on this record, which selects the one-line log form.
    OmErrDetails log;
    log.set_location("x.ext:3");
    log.set_details("started", 0);
    std::ostringstream a;
    a << log;
    EXPECT_EQ(a.str(), "Log: " + time_text(log) + ":x.ext:3:started\n");

    OmErrDetails w;
    w.set_severity(2);
    w.set_code(OmErrC_FileOpen);
    std::ostringstream b;
    b << w;
    // An empty text drops its "Aspect" line, but the Location and Extra lines stay even when they
    // hold nothing.
    EXPECT_EQ(b.str(), " OmError Code (OmErrC_FileOpen) at " + time_text(w) +
                           "\n  \"Could not open the requested file.\"\n  Location: \n  Extra: \n");

    OmErrDetails e;
    e.set_severity(3);
    e.set_code(OmErrC_FileOpen);
    e.set_details("Cannot read settings", 0);
    e.set_location("reader.ext:211, loader.ext:90");
    e.append_extra("Active Window", "RirizMainQt");
    std::ostringstream c;
    c << e;
    EXPECT_EQ(c.str(), " OmError Code (OmErrC_FileOpen) at " + time_text(e) +
                           "\n  \"Could not open the requested file.\"\n"
                           "  Aspect 0: Cannot read settings\n"
                           "  Location: reader.ext:211, loader.ext:90\n"
                           "  Extra: Active Window: RirizMainQt\n");
}

TEST_F(ErrorFixture, PopulateKeepsTheDefaultOnTheOtherAspect)
{
    OmError* e = get_omerror();
    OmErrDetails r;
    e->populate_error(r, OmErrC_Error, 2, "sys", 0, OmDate::C_Blank, "l:1");
    EXPECT_EQ(r.get_details(0), "sys");
    EXPECT_EQ(r.get_details(1), "Internal program error.");
    // Filling the same record again replaces both texts: "sys" gives way to the default and does
    // not linger from the first call.
    e->populate_error(r, OmErrC_Error, 2, "usr", 1, OmDate::C_Blank, "l:1");
    EXPECT_EQ(r.get_details(0), "Error: No details supplied.");
    EXPECT_EQ(r.get_details(1), "usr");
}

TEST_F(ErrorFixture, ActiveWindowHookAddsExtra)
{
    // The hook is asked when the record is made. The fixture resets the hooks afterwards, so
    // nothing is restored here.
    om_error_hooks().active_window = [] { return std::string("ProjectMainQt"); };
    omwarning(OmErrC_Error, OMLOC, "x");
    EXPECT_EQ(get_omerror()->error_details()->get_extra(), "Active Window: ProjectMainQt");
}
