// Prayer types and shortcuts: defaults, review state, reminder texts, the
// type order, shortcut lists, the shortcut tables and change stamps.
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omid.h"
#include "prayertest.h"

#include <ctime>
#include <functional>
#include <sstream>

namespace
{

// Adds nothing to the fixture; it gives these tests their own suite name and serves as the base of
// the time zone suite further down.
class TypesTest : public PrayerFixture
{
};

// Both objects are made directly, without the manager, so the values come from the constructors
// alone.
TEST_F(TypesTest, NewTypeAndShortcutDefaults)
{
    OmDPrayerType t;
    EXPECT_EQ(t.get_name(), "");
    EXPECT_EQ(t.get_reviewcount(), 0);
    EXPECT_FALSE(t.get_lastreview().is_ok());
    EXPECT_EQ(t.get_prayercount(), 5);
    EXPECT_EQ(t.get_maxscore(), 20.0);
    EXPECT_EQ(t.get_prayperday(), 1);
    EXPECT_FALSE(t.get_focus());
    EXPECT_TRUE(t.get_shortcuts().empty());
    // A day has 86400 seconds, so 100000 cannot be a time of day. It marks a type without a
    // reminder and reads as an empty text.
    EXPECT_EQ(t.get_reminder(), OmDuration(std::int64_t(100000)));
    EXPECT_FALSE(t.uses_spec());

    OmDPrayerShortcut s;
    EXPECT_EQ(s.get_name(), "");
    EXPECT_EQ(s.get_description(), "");
    // An id of -1 means that the shortcut leaves the prayer's type alone.
    EXPECT_EQ(s.get_newtype(), -1);
    EXPECT_EQ(s.get_modfunction(), 0);
    EXPECT_EQ(s.get_manualprayer(), 0);
    EXPECT_EQ(s.get_prayercount(), 0);
    // The one count here that does not start at zero: focus, once switched on, lasts a day unless
    // told otherwise.
    EXPECT_EQ(s.get_focusdays(), 1);
    EXPECT_FALSE(s.get_editdetails() || s.get_addupdate() || s.get_gonext() || s.get_focus() ||
                 s.get_contact() || s.get_contactonce());
    EXPECT_FALSE(s.uses_spec());
}

// The review count works as a switch in these checks: zero turns reviews off and other values,
// even negative ones, turn them on. How recently the type was reviewed then decides.
TEST_F(TypesTest, ReviewOfAType)
{
    OmDPrayerType* t = type("Family");
    EXPECT_FALSE(t->needs_review()) << "no reviews asked";
    t->set_reviewcount(-1);
    EXPECT_TRUE(t->needs_review()) << "below zero is not zero";
    t->set_reviewcount(2);
    EXPECT_TRUE(t->needs_review()) << "never reviewed";
    // The review is stamped with the test clock's current time on 4 January. It covers the rest of
    // that calendar day rather than 24 hours, so it has run out one minute after 23:59.
    t->mark_review();
    EXPECT_FALSE(t->needs_review());
    clock_at(at(2027, 1, 4, 23, 59));
    EXPECT_FALSE(t->needs_review());
    clock_at(at(2027, 1, 5, 0, 0));
    EXPECT_TRUE(t->needs_review()) << "from midnight";
    // Turning reviews off wins over a review that is overdue.
    t->set_reviewcount(0);
    EXPECT_FALSE(t->needs_review());
}

TEST_F(TypesTest, ReminderTexts)
{
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Times from 0 up to 86399 are shown, for example 30600 = 8 × 3600 + 30 × 60 as 08:30:00.
    // Values outside that range, on either side, give an empty text.
    const Case shown[] = {
        {100000, ""},    {86400, ""},         {-5, ""},
        {0, "00:00:00"}, {30600, "08:30:00"}, {86399, "23:59:59"},
    };
    for (const Case& c : shown) {
        OmDPrayerType t;
        t.set_reminder(OmDuration(c.seconds));
        EXPECT_EQ(t.get_sreminder(), c.text) << c.seconds;
    }
    struct Typed {
        const char* text;
        std::int64_t seconds;
    };
    // Empty text clears the reminder, but text that cannot be read as a time becomes 0, which is
    // midnight and thus a real reminder. Callers that take typed text need to tell these two
    // apart.
    const Typed typed[] = {
        {"", 100000},
        {"8:30", 30600},
        {"17:15", 62100},
        {"no date at all", 0},
    };
    for (const Typed& c : typed) {
        OmDPrayerType t;
        t.set_sreminder(c.text);
        EXPECT_EQ(t.get_reminder(), OmDuration(c.seconds)) << '"' << c.text << '"';
    }
}

// compare_time() answers whether its first type sorts after its second. Types with a prayer count
// of zero go last, then timed types precede untimed ones, earlier times come first, and the name
// settles ties.
TEST_F(TypesTest, TypeOrder)
{
    auto make = [](const char* name, std::int64_t reminder, int count) {
        OmDPrayerType t;
        t.set_name(name);
        t.set_reminder(OmDuration(reminder));
        t.set_prayercount(count);
        return t;
    };
    const OmDPrayerType family = make("Family", 100000, 5);
    const OmDPrayerType friends = make("Friends", 100000, 5);
    // The names run against the times on purpose: "Zed" at 08:00 must still come before "Able" at
    // 20:00.
    const OmDPrayerType morning = make("Zed", 28800, 3);
    const OmDPrayerType evening = make("Able", 72000, 3);
    // A reminder of exactly one day counts as none, so this type sorts after the evening one and
    // is ranked against "Family" by name.
    const OmDPrayerType whole_day = make("Day", 86400, 1);
    // Its early reminder would put it near the front, but the zero count sends it behind "Family".
    const OmDPrayerType idle = make("Idle", 28800, 0);
    struct Case {
        const OmDPrayerType* a;
        const OmDPrayerType* b;
        bool after;
    };
    // Most pairs are tested in both directions, and a type is not after itself. A sort needs both
    // properties, since a comparison that is true for equal elements breaks std::sort.
    const Case cases[] = {
        {&family, &friends, false},   {&friends, &family, true},    {&morning, &family, false},
        {&family, &morning, true},    {&evening, &morning, true},   {&morning, &evening, false},
        {&whole_day, &family, false}, {&whole_day, &evening, true}, {&idle, &family, true},
        {&family, &idle, false},      {&family, &family, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OmDPrayerType::compare_time(*c.a, *c.b), c.after)
            << c.a->get_name() << " after " << c.b->get_name();
    }
}

TEST_F(TypesTest, ShortcutListsAndStamps)
{
    OmDPrayerType* t = type("Family");
    // The stamp must be read right before the step under test; has_changed_since() then tells
    // whether that step counted as a change.
    long before = stamp();
    t->add_shortcut(7);
    EXPECT_TRUE(t->has_changed_since(before));
    before = stamp();
    t->add_shortcut(7);
    EXPECT_FALSE(t->has_changed_since(before)) << "already listed";
    EXPECT_EQ(t->get_shortcuts(), std::vector<int>{7});

    // Reading from file text keeps duplicates, unlike add_shortcut(), so a list can hold the same
    // id twice. Deleting 7 from 7, 3, 7 must remove both copies and leave 3.
    std::unique_ptr<OmDPrayerType> read = read_as<OmDPrayerType>(
        "{OmDPrayerType\n!n!x\n!sc!7\n!sc!3\n!sc!7\n}\n", ZaZorad::C_AppFileVersion);
    ASSERT_NE(read, nullptr);
    read->delete_shortcut(7);
    EXPECT_EQ(read->get_shortcuts(), std::vector<int>{3});
    before = stamp();
    // Deleting an id that is not listed is no change and leaves the stamp alone.
    read->delete_shortcut(5);
    EXPECT_FALSE(read->has_changed_since(before));

    std::unique_ptr<OmDPrayerType> remapped = read_as<OmDPrayerType>(
        "{OmDPrayerType\n!sc!4\n!sc!5\n!sc!4\n}\n", ZaZorad::C_AppFileVersion);
    ASSERT_NE(remapped, nullptr);
    // Remapping replaces each match in place: 4, 5, 4 becomes 9, 5, 9. Order and duplicates
    // survive, and ids that do not match stay as they are.
    remapped->remap_id(4, 9);
    EXPECT_EQ(remapped->get_shortcuts(), (std::vector<int>{9, 5, 9}));

    // Setters stamp only a change; editing the schedule always stamps.
    before = stamp();
    t->set_maxscore(20.0);
    t->set_name("Family");
    EXPECT_FALSE(t->has_changed_since(before));
    // Nothing is written through the returned schedule, yet the type counts as changed. Code that
    // merely reads should therefore use the get accessor.
    t->edit_schedule();
    EXPECT_TRUE(t->has_changed_since(before));

    OmDPrayerShortcut* s = nullptr;
    ASSERT_EQ(mgr().add_shortcut(s), OmErrC_ok);
    // The value is set before the stamp is read, so that setting it again below is a repeat and
    // not a change.
    s->set_modfunction(10);
    before = stamp();
    s->set_modfunction(10);
    s->set_focusdays(1);
    EXPECT_FALSE(s->has_changed_since(before));
    s->edit_schedule();
    EXPECT_TRUE(s->has_changed_since(before));
    s->set_newtype(3);
    s->remap_id(3, 8);
    EXPECT_EQ(s->get_newtype(), 8);
    // With no type set, a remap finds nothing to match and must leave the -1 in place.
    s->set_newtype(-1);
    s->remap_id(3, 8);
    EXPECT_EQ(s->get_newtype(), -1);
}

TEST_F(TypesTest, ShortcutTables)
{
    const OmIdString& functions = OmDPrayerShortcut::get_modfunctions();
    ASSERT_EQ(functions.size(), 4);
    // The function ids go up in tens, so a row's position is not its id: row 2 carries id 20.
    const std::pair<int, const char*> expected_functions[] = {
        {0, "No change"}, {10, "Add urgency"}, {20, "Subtract urgency"}, {30, "Set urgency"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(functions.get_row_id(i), OmId(expected_functions[i].first, -1, -1));
        EXPECT_EQ(functions.get_row_name(i), expected_functions[i].second);
    }
    const OmIdString& options = OmDPrayerShortcut::get_manual_options();
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options.get_row_name(0), "Leave Automatic");
    EXPECT_EQ(options.get_row_name(1), "Pray Today");
    EXPECT_EQ(options.get_row_name(2), "Don't Pray Today");
    // Repeated calls return the same object, so callers may keep the reference. The size check
    // after it shows that a second call does not append the rows again.
    EXPECT_EQ(&OmDPrayerShortcut::get_manual_options(), &options) << "one table";
    EXPECT_EQ(OmDPrayerShortcut::get_modfunctions().size(), 4);
}

// The parameter is the name of the time zone in which the whole test runs.
class TypeZoneTest : public TypesTest, public ::testing::WithParamInterface<const char*>
{
};

// A review lasts until the next local midnight, also on the days the
// clocks change; reminder times read and show as the time of day typed.
TEST_P(TypeZoneTest, ReviewDayAndReminderTimesOnClockChangeDays)
{
    const omdatetest::TzScope tz(GetParam());
    const int zone = omlocale()->get_timezone();
    // The locale's zone is shared by the whole process. It follows the zone set above for this
    // test and is put back at the end.
    omlocale()->set_timezone(OmDate::C_LocalTime);
    OmDPrayerType* t = type("Family");
    t->set_reviewcount(1);
    struct Step {
        int month, day, hour, minute;
        bool review; // mark a review at this moment
        // The steps share one type and build on each other, so they must run in this order. In
        // Berlin the marked days last 23 and 25 hours, and a review made at 01:30 must hold until
        // midnight in both cases.
        bool needs;  // needs review afterwards
    } const steps[] = {
        {3, 28, 1, 30, true, false},    {3, 28, 3, 30, false, false}, {3, 28, 23, 59, false, false},
        {3, 29, 0, 0, false, true},     {10, 31, 1, 30, true, false}, {10, 31, 2, 30, false, false},
        {10, 31, 23, 59, false, false}, {11, 1, 0, 0, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.month) + "-" + std::to_string(s.day) + " " +
                     std::to_string(s.hour) + ":" + std::to_string(s.minute));
        set_now(omdatetest::local_clock(2027, s.month, s.day, s.hour, s.minute));
        if (s.review) {
            t->mark_review();
            // The review keeps the exact moment, not just the day.
            EXPECT_EQ(t->get_lastreview(), OmDateUtils::now());
        }
        EXPECT_EQ(t->needs_review(), s.needs);
    }
    for (const auto& day : {std::make_pair(3, 28), std::make_pair(10, 31)}) {
        set_now(omdatetest::local_clock(2027, day.first, day.second, 12, 0));
        // In Berlin 23:15 lies after the change, so counting elapsed time from midnight would give
        // 80100 seconds in March and 87300 in October. The expected 83700 is the plain reading, 23
        // × 3600 + 15 × 60.
        const struct {
            const char* typed;
            std::int64_t seconds;
            const char* shown;
        } reminders[] = {
            {"8:30", 30600, "08:30:00"}, {"23:15", 83700, "23:15:00"}, {"00:05", 300, "00:05:00"}};
        for (const auto& r : reminders) {
            SCOPED_TRACE(r.typed);
            t->set_sreminder(r.typed);
            EXPECT_EQ(t->get_reminder(), OmDuration(r.seconds));
            EXPECT_EQ(t->get_sreminder(), r.shown);
        }
    }
    // This line is reached even when a check fails, because EXPECT does not leave the function. An
    // ASSERT added above would skip it and leave the changed zone to later tests.
    omlocale()->set_timezone(zone);
}

// UTC has no clock changes and serves as the control for the same steps.
INSTANTIATE_TEST_SUITE_P(Zones, TypeZoneTest, ::testing::Values("UTC", "Europe/Berlin"));

// Copies take every field and comparisons look at every field; the debug
// listing names each field under the class's heading.
TEST_F(TypesTest, CopiesComparisonsAndListingsOfTypesAndShortcuts)
{
    // The fields get values other than their defaults, so a copy that leaves one out would differ
    // from the original.
    OmDPrayerType t;
    t.set_name("Family");
    t.set_reviewcount(2);
    t.set_prayercount(3);
    t.set_maxscore(12.5);
    t.set_prayperday(-2);
    t.set_focus(true);
    t.add_shortcut(7);
    t.set_reminder(OmDuration(std::int64_t(28800)));
    t.edit_schedule().set_urgency(4.0);
    const OmDPrayerType copy(t);
    EXPECT_TRUE(copy == t);
    // One change per field, each to a value that differs from the one set above, if only by a
    // second for the reminder. A new field needs an entry here, or its absence from the comparison
    // goes unnoticed.
    const std::function<void(OmDPrayerType&)> type_changes[] = {
        [](OmDPrayerType& x) { x.set_name("Friends"); },
        [](OmDPrayerType& x) { x.edit_schedule().set_urgency(5.0); },
        [](OmDPrayerType& x) { x.set_reviewcount(3); },
        [](OmDPrayerType& x) { x.mark_review(); },
        [](OmDPrayerType& x) { x.set_prayercount(4); },
        [](OmDPrayerType& x) { x.set_maxscore(12.25); },
        [](OmDPrayerType& x) { x.set_prayperday(1); },
        [](OmDPrayerType& x) { x.set_focus(false); },
        [](OmDPrayerType& x) { x.add_shortcut(8); },
        [](OmDPrayerType& x) { x.set_reminder(OmDuration(std::int64_t(28801))); },
    };
    for (std::size_t i = 0; i < std::size(type_changes); ++i) {
        // A fresh copy each round keeps the changes apart, so a failure points to the single field
        // at that index.
        OmDPrayerType other(t);
        type_changes[i](other);
        EXPECT_FALSE(other == t) << "field " << i;
        OmDPrayerType assigned;
        // The target starts with defaults. A few changes happen to equal a default and prove
        // nothing about assignment in their own round, but the other rounds carry a different
        // value for that field.
        assigned = other;
        EXPECT_TRUE(assigned == other) << "field " << i;
    }
    std::ostringstream listing;
    listing << t;
    // This position hides the at() date helper for the rest of the test.
    std::size_t at = listing.str().find("PrayerType");
    ASSERT_NE(at, std::string::npos) << listing.str();
    // The listing shows each member by its name without the "m_".
    for (const char* field :
         {" name:", " schedule:", " reviewCount:", " lastReview:", " prayerCount:", " maxScore:",
          " prayPerDay:", " focus:", " shortcut", " reminder:", "Base Class"}) {
        // Each search starts where the last field was found, so the fields must appear in this
        // order. The leading space and the colon keep a name from matching part of a longer one.
        const std::size_t next = listing.str().find(field, at);
        EXPECT_NE(next, std::string::npos) << field << " in order:\n" << listing.str();
        // A missing field leaves the position where it was, so the fields after it are still
        // checked.
        at = next == std::string::npos ? at : next;
    }

    OmDPrayerShortcut s;
    s.set_name("Later");
    s.set_newtype(3);
    s.set_modfunction(10);
    s.set_manualprayer(1);
    s.set_description("Soon");
    const OmDPrayerShortcut scopy(s);
    EXPECT_TRUE(scopy == s);
    const std::function<void(OmDPrayerShortcut&)> shortcut_changes[] = {
        [](OmDPrayerShortcut& x) { x.set_name("Now"); },
        [](OmDPrayerShortcut& x) { x.set_newtype(4); },
        [](OmDPrayerShortcut& x) { x.set_modfunction(20); },
        [](OmDPrayerShortcut& x) { x.edit_schedule().set_urgency(2.0); },
        [](OmDPrayerShortcut& x) { x.set_manualprayer(2); },
        [](OmDPrayerShortcut& x) { x.set_editdetails(true); },
        [](OmDPrayerShortcut& x) { x.set_addupdate(true); },
        [](OmDPrayerShortcut& x) { x.set_gonext(true); },
        [](OmDPrayerShortcut& x) { x.set_prayercount(2); },
        [](OmDPrayerShortcut& x) { x.set_focus(true); },
        [](OmDPrayerShortcut& x) { x.set_focusdays(400); },
        [](OmDPrayerShortcut& x) { x.set_contact(true); },
        [](OmDPrayerShortcut& x) { x.set_contactonce(true); },
        [](OmDPrayerShortcut& x) { x.set_description("Later on"); },
    };
    for (std::size_t i = 0; i < std::size(shortcut_changes); ++i) {
        OmDPrayerShortcut other(s);
        // The stamp is read after the copy is made, so just the setter can account for the change.
        const long before = stamp();
        shortcut_changes[i](other);
        EXPECT_TRUE(other.has_changed_since(before)) << "field " << i;
        EXPECT_FALSE(other == s) << "field " << i;
        OmDPrayerShortcut assigned;
        assigned = other;
        EXPECT_TRUE(assigned == other) << "field " << i;
    }
    std::ostringstream shortcut_listing;
    shortcut_listing << s;
    // The search starts over at the heading of the second listing, as positions from the first
    // mean nothing in this text.
    at = shortcut_listing.str().find("PrayerShortcut");
    ASSERT_NE(at, std::string::npos) << shortcut_listing.str();
    for (const char* field :
         {" name:", " newType:", " modFunction:", " schedule:", " manualPrayer:", " editDetails:",
          " addUpdate:", " goNext:", " prayerCount:", " focus:", " focusDays:", " contact:",
          " contactOnce:", " description:", "Base Class"}) {
        const std::size_t next = shortcut_listing.str().find(field, at);
        EXPECT_NE(next, std::string::npos) << field << " in order:\n" << shortcut_listing.str();
        at = next == std::string::npos ? at : next;
    }
}

} // namespace
