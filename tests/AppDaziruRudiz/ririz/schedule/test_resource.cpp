// Resources and time types: employment dates, the allocation window, names,
// copies and the stored records of old and current files.
#include "calendartest.h"

#include "LibDate/date/omdatedetails.h"

namespace
{
using ResourceTest = CalendarFixture;

// The grace period given as the second argument widens the employment dates: it lets a person
// count as started earlier and as working later than the dates say.
TEST_F(ResourceTest, EmploymentDates)
{
    Resource r;
    // With neither date set there is no limit on that side, so moments far in the past and far in
    // the future both pass.
    EXPECT_TRUE(r.has_started(pdate(1990, 1, 1), OmDuration(0)));
    EXPECT_TRUE(r.still_working(pdate(2990, 1, 1), OmDuration(0)));
    r.set_startdate(pdate(2027, 6, 1, 9));
    EXPECT_TRUE(r.has_started(pdate(2027, 6, 1, 9), OmDuration(0)));
    // 8:00 plus 3600 seconds is exactly 9:00, so the limit itself counts as started. 7:59 plus the
    // hour reaches 8:59 and fails.
    EXPECT_TRUE(r.has_started(pdate(2027, 6, 1, 8), OmDuration(3600)));
    EXPECT_FALSE(r.has_started(pdate(2027, 6, 1, 7, 59), OmDuration(3600)));
    const OmDuration days28(28 * 86400LL);
    // The end dates are taken from the real clock, which moves on between the calls. Ends 20 and
    // 29 days back stay a day or more away from the 28-day limit, so that drift cannot change the
    // answer.
    r.set_enddate(OmDateUtils::now() - OmDuration(20 * 86400LL));
    EXPECT_TRUE(r.still_working(OmDateUtils::now(), days28));
    r.set_enddate(OmDateUtils::now() - OmDuration(29 * 86400LL));
    EXPECT_FALSE(r.still_working(OmDateUtils::now(), days28));
}

TEST_F(ResourceTest, NamesSortAtOrAfter)
{
    Resource ann;
    ann.set_username("Ann");
    Resource anna;
    anna.set_username("Anna");
    EXPECT_FALSE(Resource::compare_name(ann, anna));
    EXPECT_TRUE(Resource::compare_name(anna, ann));
    // Equal names answer true, so this is not a strict less-than.
    EXPECT_TRUE(Resource::compare_name(ann, ann));
}

TEST_F(ResourceTest, AllocationWindowFollowsTheEmploymentDates)
{
    Resource* r = add_resource(*project, "Ann");
    ASSERT_EQ(r->edit_calendar().setup_defaults(false, false, *work), OmErrC_ok);
    r->set_startdate(pdate(2027, 1, 5, 13));
    r->set_enddate(pdate(2027, 1, 6, 11));
    // The window asked for runs from 4 to 8 January, but the employment dates narrow it to 5
    // January 13:00 until 6 January 11:00. The 9 to 17 working day is therefore cut at its front
    // on the 5th and at its back on the 6th, and the other days give nothing.
    ASSERT_EQ(r->allocate_times(pdate(2027, 1, 4), pdate(2027, 1, 8, 23), defaults, *project),
              OmErrC_ok);
    EXPECT_EQ(slots_of(r->get_avail_time().get_dateset("Work")),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 5, 13), pdate(2027, 1, 5, 17)),
                                       OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 11))}));
    EXPECT_EQ(r->get_workday_list().get_ndays(), 2);

    // A copy keeps the available time but not the work days.
    Resource copy(*r);
    EXPECT_EQ(copy.get_avail_time(), r->get_avail_time());
    EXPECT_EQ(copy.get_workday_list().get_ndays(), 0);
    // Equality holds although the work-day lists now differ, so the comparison does not cover
    // them.
    EXPECT_TRUE(copy == *r);

    // The employment now ends before the window begins. That is no error: the call returns ok and
    // must empty the results of the earlier allocation.
    r->set_enddate(pdate(2027, 1, 1));
    ASSERT_EQ(r->allocate_times(pdate(2027, 1, 4), pdate(2027, 1, 8, 23), defaults, *project),
              OmErrC_ok);
    EXPECT_EQ(r->get_avail_time().get_ndatesets(), 0);
    EXPECT_EQ(r->get_workday_list().get_ndays(), 0);
    EXPECT_FALSE(r->get_workday_list().is_workday(
        OmDateDetails(pdate(2027, 1, 9), OmDate::C_OriginalTime), -1));
}

TEST_F(ResourceTest, RecordsOfOldAndCurrentFiles)
{
    Resource* r = add_resource(*project, "Ann");
    r->set_startdate(pdate(2027, 2, 1));
    r->edit_calendar().setup_defaults(false, true, *work);
    const std::string text = text_of(*r, 12);
    EXPECT_NE(text.find("!U+Name!Ann\n"), std::string::npos) << text;
    EXPECT_NE(text.find("!d+"), std::string::npos) << text;
    EXPECT_EQ(text.find("!D+"), std::string::npos) << text;
    auto back = read_as<Resource>(text, 12);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, *r);
    EXPECT_EQ(back->get_id(), r->get_id());

    // A version 9 file keeps the base under "D" and the container "R".
    std::string old = text;
    // A replaced tag no longer matches the search, so the loop ends once the last lower-case one
    // is gone.
    for (std::size_t at = old.find("!d+"); at != std::string::npos; at = old.find("!d+")) {
        old[at + 1] = 'D';
    }
    // The search below spells the tag out, so it would miss the line if the container had another
    // tag.
    ASSERT_EQ(r->get_container_tag(), "r");
    // Starting at the first base tag skips an equal line before it. If no base tag was found, the
    // search starts at npos, finds nothing, and the assertion below stops the test.
    const std::size_t container = old.find("!r\n", old.find("!D+"));
    ASSERT_NE(container, std::string::npos) << old;
    old.replace(container, 3, "!R\n");
    auto v9 = read_as<Resource>(old, 9);
    ASSERT_NE(v9, nullptr);
    EXPECT_EQ(v9->get_username(), "Ann");
    EXPECT_EQ(v9->get_container_tag(), "r");
    EXPECT_EQ(v9->get_id(), r->get_id());
    const std::string again = text_of(*v9, 12);
    EXPECT_NE(again.find("!d+"), std::string::npos);

    // An empty name is still written as a field with no value, and has to read back as an equal
    // object.
    TimeType* type = add_timetype(*project, "");
    const std::string ttext = text_of(*type, 12);
    EXPECT_NE(ttext.find("!name!\n"), std::string::npos) << ttext;
    auto tback = read_as<TimeType>(ttext, 12);
    ASSERT_NE(tback, nullptr);
    EXPECT_EQ(*tback, *type);

    OmObject* made = nullptr;
    // Each class copies from an object of its own type only, so the swapped sources must return an
    // error and raise the text checked after each call.
    EXPECT_NE(Resource::create_omobject(made, type), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Dynamic cast to Resource failed.");
    EXPECT_NE(TimeType::create_omobject(made, r), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Dynamic cast to TimeType failed.");
}
} // namespace
