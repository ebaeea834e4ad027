// The calorie data block's stored form and copies, the fasting plan, the
// achievements and the manager's settings and module hooks.
#include "RovOzazo/ririz/cal/omdcalachievement.h"
#include "RovOzazo/ririz/cal/omdcalfast.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "caltest.h"

#include <functional>
#include <sstream>

namespace
{

// Checks the calorie settings of a ririz from three sides: their stored text, what copying,
// comparing and pulling carry over, and what the manager's setters and upkeep calls change. Tests
// write a block or a whole ririz to text, read it into another ririz and compare fields as well as
// text. get_data() hands the block out as const, so several tests cast that away to set up a state
// without going through a setter. Changes are detected by taking stamp() first and asking
// has_changed_since afterwards.
class CalData : public CalFixture
{
protected:
    // Writes the block alone, outside a ririz record, and returns the text. The tag is passed on
    // to serialise as a prefix for the field names; the default empty tag leaves them bare.
    static std::string block_text(ZaZorad& ririz, OmCalData& data, const std::string& tag = "")
    {
        std::ostringstream out;
        EXPECT_EQ(data.serialise(ririz, nullptr, &out, tag, ZaZorad::C_AppFileVersion), OmErrC_ok)
            << last_raised().text;
        return out.str();
    }
    // The record of the ririz around its calorie fields.
    static std::string calorie_part(const std::string& record)
    {
        const std::size_t from = record.find("!metric!");
        const std::size_t to = record.find("!suggestCount!");
        EXPECT_NE(from, std::string::npos) << record;
        EXPECT_NE(to, std::string::npos) << record;
        const std::size_t end = record.find('\n', to);
        return record.substr(from, end + 1 - from);
    }
};

TEST_F(CalData, FreshBlockWritesEveryFieldInOrder)
{
    auto ririz = open_ririz();
    OmCalData data;
    // The blank date is streamed here rather than spelled out, so the expected text follows
    // whatever form the date class prints.
    std::ostringstream blank_text;
    blank_text << OmDateUtils::blank_date();
    const std::string blank = blank_text.str();
    const std::string expected = "!metric!1\n!name!\n!male!1\n!birthDate!" + blank +
                                 "\n!pregnantDue!" + blank +
                                 "\n!activity!0\n!bmrMethod!0\n"
                                 "@Tracker\n{OmDTracker\n!n!\n}\n"
                                 "@Goal\n{OmDWeightGoal\n";
    // Only the start and the end of the text are fixed here. The fields inside the goal record lie
    // between the two and are not compared, so a change there does not break this test.
    const std::string text = block_text(*ririz, data);
    EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
    const std::string tail = "@Fast\n{OmDCalFast\n}\n!setUp!0\n!dailyMeal!-1\n!dailyInput!-1\n"
                             "!dayMeal!-1\n!dayInput!-1\n!zeroFood!-1\n!homeDays!7\n"
                             "!mainHome!-1\n!targetGoals!1\n!suggestCount!1\n";
    EXPECT_NE(text.find(tail), std::string::npos) << text;
    // Comparing the last tail.size() characters proves that nothing follows suggestCount, which
    // the find above would not notice.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // An empty achievement list leaves no trace in the text, not even a tag.
    EXPECT_EQ(text.find("Achievement"), std::string::npos);
    // The ririz writes its own block's fields inside its record.
    EXPECT_EQ(calorie_part(text_of(*ririz, ZaZorad::C_AppFileVersion)),
              block_text(*ririz, const_cast<OmCalData&>(ririz->calC().get_data())));
}

TEST_F(CalData, RoundTripThroughTheRirizRecord)
{
    auto source = open_ririz();
    OmCalMgr& cal = source->cal();
    // The name holds quotes, a piece that looks like a field marker and a line break. If writing
    // did not escape them, the reader would take "!x!" or the second line for a new field.
    cal.set_name("Ann \"A\" !x!\nLine");
    cal.set_male(false);
    cal.set_birthdate(at(1990, 1, 1));
    cal.set_pregnancydue(at(2027, 3, 1));
    cal.set_activity(3);
    cal.set_bmrmethod(4);
    cal.edit_tracker().set_calc(2);
    // These arguments choose days 1 and 4, which are checked after reading back.
    cal.edit_fast().set_fast(true, false);
    cal.edit_fast().set_doreview(true);
    cal.edit_fast().mark_review();
    cal.set_achievement(11, 3, 1);
    cal.set_achievement(12, 3, 2);
    cal.set_achievement(13, 4, 1);
    cal.set_homedays(30);
    cal.set_mainhome(42);
    cal.set_targetgoals(false);
    cal.set_suggectcount(4);
    const std::string record = text_of(*source, ZaZorad::C_AppFileVersion);

    auto back = open_ririz();
    // Reading replaces the achievements the block held.
    for (int i = 0; i < 5; ++i) {
        // Five achievements go in first. Were reading to append, the block would end with eight
        // instead of the three in the record.
        back->cal().set_achievement(100 + i, 1, 1);
    }
    ASSERT_EQ(back->object_from_string(record, ZaZorad::C_AppFileVersion), OmErrC_ok)
        << last_raised().text;
    const OmCalData& got = back->calC().get_data();
    // Equality does not look at achievements, the set-up flag or targetGoals, as
    // AssignmentAndComparisonLeaveTheRirizOwnParts shows. That is why achievements and targetGoals
    // are checked one by one below, and the text is compared at the end.
    EXPECT_TRUE(got == source->calC().get_data());
    EXPECT_EQ(got.m_name, "Ann \"A\" !x!\nLine");
    ASSERT_EQ(got.m_achievements.size(), 3);
    EXPECT_EQ(got.m_achievements[0]->m_inputId, 11);
    EXPECT_EQ(got.m_achievements[1]->m_ranking, 2);
    EXPECT_EQ(got.m_achievements[2]->m_targetId, 4);
    EXPECT_FALSE(got.m_targetGoals);
    EXPECT_EQ(got.m_fast.get_days(), (std::vector<int>{1, 4}));
    EXPECT_EQ(calorie_part(text_of(*back, ZaZorad::C_AppFileVersion)), calorie_part(record));
}

// Reading is an overlay: a field that the record lacks keeps the value it had in memory. A caller
// who wants defaults for absent fields has to set them before reading.
TEST_F(CalData, ReadingKeepsWhatIsAbsentAndNeverRebuildsTheKinds)
{
    auto ririz = open_ririz();
    ririz->cal().edit_tracker().set_calc(3);
    ririz->cal().set_name("kept");
    // The block reads from the lines the ririz has taken for its record.
    ASSERT_EQ(ririz->object_from_string("{ZaZorad\n!metric!0\n!activity!2\n}\n",
                                        ZaZorad::C_AppFileVersion),
              OmErrC_ok);
    const OmCalData& got = ririz->calC().get_data();
    EXPECT_FALSE(got.m_metric);
    EXPECT_EQ(got.m_activity, 2);
    // 7 is the default of a fresh block, untouched because the record has no homeDays line.
    EXPECT_EQ(got.m_homeDays, 7);
    EXPECT_EQ(got.m_name, "kept");
    EXPECT_EQ(got.m_tracker.get_calc(), 3);
    // Metric was switched off, yet the kinds keep their metric units.
    EXPECT_EQ(got.m_value.size(), OmCalData().m_value.size());
    const OmDCalValue* weight = ririz->calC().get_value_by_id(100);
    ASSERT_NE(weight, nullptr);
    // The same default unit, 103, remains after metric went to 0, so reading the flag does not by
    // itself convert the list of values.
    EXPECT_EQ(weight->get_default_unit(), 103);
}

// With the tag "C" a field is named "C+metric" instead of "metric", and nested records such as
// Tracker get the prefix on their tag line too.
TEST_F(CalData, OuterTagPrefixesEveryField)
{
    auto ririz = open_ririz();
    OmCalData data;
    const std::string text = block_text(*ririz, data, "C");
    EXPECT_EQ(text.rfind("!C+metric!1\n!C+name!\n", 0), 0u) << text;
    EXPECT_NE(text.find("@C+Tracker\n"), std::string::npos);
    EXPECT_NE(text.find("!C+suggestCount!1\n"), std::string::npos);
}

TEST_F(CalData, AssignmentAndComparisonLeaveTheRirizOwnParts)
{
    OmCalData a;
    a.m_name = "A";
    // The constructor takes the target first and the input second, the reverse of set_achievement
    // and get_achievement. This one is for target 1 and input 2.
    a.m_achievements += new OmDCalAchievement(1, 2, 1);
    a.m_setUp = true;
    a.m_targetGoals = false;
    a.m_dailyMeal = 5;
    // The copy constructor takes over plain settings but leaves achievements, setUp and
    // targetGoals at their defaults, which is why targetGoals is true in the copy although the
    // source holds false.
    OmCalData copy(a);
    EXPECT_EQ(copy.m_name, "A");
    EXPECT_EQ(copy.m_dailyMeal, 5);
    EXPECT_TRUE(copy.m_achievements.empty());
    EXPECT_FALSE(copy.m_setUp);
    EXPECT_TRUE(copy.m_targetGoals);
    // The two differ in three members here and still compare equal. Code that asks whether a block
    // changed must not rely on this operator for those members.
    EXPECT_TRUE(copy == a);
    copy.m_suggestCount = 3;
    EXPECT_FALSE(copy == a);
    // set_defaults resets whatever its flag.
    copy.set_defaults(false);
    EXPECT_TRUE(copy == OmCalData());
}

TEST_F(CalData, DayPageCopiesNeverPointIntoAnotherDatabase)
{
    OmDCalPage page;
    // A new page stands at noon of the current day, the same moment the date reader gives for
    // "12PM" alone.
    EXPECT_EQ(page.get_date(), OmDateUtils::read_date("12PM", nullptr, nullptr));
    // Declared outside the inner block so that it outlives the other ririz, whose objects its
    // source page points to.
    OmDCalPage copy;
    {
        auto other = open_ririz();
        OmDCalTarget* weight = add_target(*other, 100, 103, false, false);
        const OmDMeasurement* m = add_measurement(*other, weight->get_id(), at(2027, 1, 4), 70000);
        OmDCalPage live;
        // The measurement belongs to the other ririz, so the page's list is made unmanaged before
        // it takes the pointer. Otherwise two owners would each delete it.
        ASSERT_EQ(live.m_measurement.set_managed(false), OmErrC_ok);
        live.m_measurement += m;
        auto* group = new OmDCalPageGroup();
        group->m_entry += new OmDCalPageEntry();
        group->m_entry[0]->m_name = "Toast";
        live.m_food += group;
        copy = live;
        // Different addresses show that copying clones the measurement even though the source list
        // merely refers to it. The same must hold for the food groups and for the copy
        // constructor.
        EXPECT_NE(copy.m_measurement[0], m);
        EXPECT_NE(copy.m_food[0], group);
        OmDCalPage constructed(live);
        EXPECT_NE(constructed.m_measurement[0], m);
    }
    // The other ririz and its measurement are gone; the copy holds its own.
    ASSERT_EQ(copy.m_measurement.size(), 1);
    EXPECT_EQ(copy.m_measurement[0]->get_value(), 70000);
    EXPECT_EQ(copy.m_food[0]->m_entry[0]->m_name, "Toast");
}

TEST_F(CalData, FastingPlan)
{
    OmDCalFast fast;
    fast.set_fast(true, true);
    EXPECT_EQ(fast.get_days(), (std::vector<int>{1, 4}));
    EXPECT_NEAR(fast.get_energy(), 2511.48, 1e-9);
    // Repeating the call with the same arguments switches the plan off: the days are emptied and
    // the energy goes to 0. set_fast is therefore a toggle, not a plain setter.
    fast.set_fast(true, true);
    EXPECT_TRUE(fast.get_days().empty());
    EXPECT_EQ(fast.get_energy(), 0.0);
    fast.set_fast(true, false);
    EXPECT_NEAR(fast.get_energy(), 2092.9, 1e-9);

    // A daily energy target of at most 10000 kJ: the ratios of the plan.
    auto ririz = open_ririz();
    OmDCalTarget* energy = add_target(*ririz, 0, 1, true, true);
    // With calculation off, the target uses the minimum and maximum given here, which the ratios
    // below depend on.
    energy->set_calculated(false);
    energy->set_minimum(8000);
    energy->set_maximum(10000);
    OmDCalTarget* protein = add_target(*ririz, 8, 100, true, false);
    OmDCalTarget* weight = add_target(*ririz, 100, 103, false, false);
    ASSERT_EQ(fast.setup(ririz->calC(), at(2027, 1, 4)), OmErrC_ok);
    // The fast ratio is the cap over the daily maximum: 2092.9 / 10000 = 0.20929.
    EXPECT_NEAR(fast.get_fastratio(), 0.20929, 1e-9);
    // What the two fasting days save is spread over the other five. A week allows 7 * 10000 =
    // 70000, the fasts use 2 * 2092.9 = 4185.8, and the remaining 65814.2 over five days gives
    // 13162.84 a day, a ratio of 1.316284.
    EXPECT_NEAR(fast.get_fullratio(), (70000 - 4185.8) / 5 / 10000, 1e-12);

    struct Case {
        const OmDCalTarget* target;
        OmDate date;
        double min, max, wantMin, wantMax;
    };
    // On a fasting day an energy range above the cap is moved down with its width kept: the
    // maximum becomes 2092.9 and the minimum 2092.9 - 2000 = 92.9. Another food target is scaled
    // by the fast ratio, so 50 becomes 10.4645. On a full day both ends are multiplied by
    // 1.316284, so 8000 becomes 10530.272. The last row is a Thursday, also a fasting day, but its
    // maximum of 1000 already lies below the cap.
    const Case cases[] = {
        {energy, at(2027, 1, 4), 8000, 10000, 92.9, 2092.9},        // Monday: capped
        {energy, at(2027, 1, 5), 8000, 10000, 10530.272, 13162.84}, // Tuesday: full day
        {protein, at(2027, 1, 4), 50, 80, 10.4645, 16.7432},        // a food target
        {weight, at(2027, 1, 4), 50000, 80000, 50000, 80000},       // not a food target
        {energy, at(2027, 1, 7), 100, 1000, 100, 1000},             // under the cap
    };
    for (const Case& c : cases) {
        // adjust changes both bounds in place, so each case works on copies.
        double min = c.min;
        double max = c.max;
        fast.adjust(*c.target, min, max, c.date);
        EXPECT_NEAR(min, c.wantMin, 1e-6) << c.target->get_value() << " " << c.date;
        EXPECT_NEAR(max, c.wantMax, 1e-6) << c.target->get_value() << " " << c.date;
    }
    // A cap above the maximum changes nothing.
    fast.set_energy(20000);
    ASSERT_EQ(fast.setup(ririz->calC(), at(2027, 1, 4)), OmErrC_ok);
    EXPECT_EQ(fast.get_fastratio(), 1.0);
    EXPECT_EQ(fast.get_fullratio(), 1.0);
}

TEST_F(CalData, FastingStoredFormAndReview)
{
    OmDCalFast empty;
    EXPECT_EQ(text_of(empty, 15), "{OmDCalFast\n}\n");
    OmDCalFast fast;
    // The days are stored as given, neither sorted nor freed of duplicates; the text below repeats
    // the 4.
    fast.edit_days() = {4, 1, 4};
    fast.set_energy(2092.9);
    fast.set_doreview(true);
    EXPECT_TRUE(fast.needs_review());
    fast.mark_review();
    EXPECT_FALSE(fast.needs_review());
    const std::string text = text_of(fast, 15);
    EXPECT_EQ(text.rfind("{OmDCalFast\n!d!4\n!d!1\n!d!4\n!e!2092.9\n!m!1\n!r!", 0), 0u) << text;
    auto back = read_as<OmDCalFast>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == fast);
    // The ratios are not part of the record. After reading they are 1.0 until setup works them out
    // again.
    EXPECT_EQ(back->get_fullratio(), 1.0);
    // The next week (from half a day before its start, by the clock of the
    // computer's zone) wants a new review.
    set_now(OmDate(2027, 0, 9, 12, 30, 0, 0, OmDate::C_LocalTime).get_time_t() * 1000000LL);
    EXPECT_TRUE(fast.needs_review());
    OmObject* made = nullptr;
    OmDCalAchievement other;
    // Building from an object of another class fails with severity 3 and leaves the out pointer
    // null, so a caller has nothing to free.
    EXPECT_EQ(dbcore_severity(OmDCalFast::create_omobject(made, &other)), 3);
    EXPECT_EQ(made, nullptr);
}

TEST_F(CalData, Achievements)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    struct Step {
        int input, target, ranking;
        int count, answer;
    };
    // Steps run on one ririz and build on each other. Rankings 0 and 3 add nothing, 1, 2 and 5 are
    // kept, a second ranking for the same pair replaces the first, and ranking 0 removes the
    // entry.
    const Step steps[] = {
        {7, 3, 0, 0, 0},                                   // no achievement made for none
        {7, 3, 3, 0, 0},                                   // nor for an unknown ranking
        {7, 3, 1, 1, 1}, {7, 3, 2, 1, 2}, {7, 3, 5, 1, 5}, // changed in place
        {8, 3, 1, 2, 1}, {7, 3, 0, 1, 0},
    };
    for (const Step& s : steps) {
        const long before = stamp();
        cal.set_achievement(s.input, s.target, s.ranking);
        // The ririz counts as changed even for the first two steps, which alter no achievement.
        EXPECT_TRUE(ririz->has_changed_since(before));
        EXPECT_EQ(cal.get_data().m_achievements.size(), s.count);
        EXPECT_EQ(cal.get_achievement(s.input, s.target), s.answer);
    }
    const std::string text = text_of(OmDCalAchievement(3, 8, 1), 15);
    EXPECT_EQ(text, "{OmDCalAchievement\n!T!3\n!I!8\n!Y!1\n}\n");
}

TEST_F(CalData, SettersMarkTheRirizAsSpecified)
{
    // Declared before the ririz so that the folder is removed after it: locals are destroyed in
    // reverse order.
    QTemporaryDir files;
    auto ririz = create_ririz(files);
    OmCalMgr& cal = ririz->cal();
    EXPECT_FALSE(cal.has_user_data());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool marks;
    };
    // set_name marks the ririz even for an equal value, while the four setters after it skip equal
    // values. The edit calls mark it when they hand out the object, whether or not the caller then
    // changes it. Rows run in order: homedays is still 7 when "same days" is tried.
    const Case cases[] = {
        {"same name", [&] { cal.set_name(cal.get_name()); }, true},
        {"same goals", [&] { cal.set_targetgoals(true); }, false},
        {"same suggestions", [&] { cal.set_suggectcount(1); }, false},
        {"same days", [&] { cal.set_homedays(7); }, false},
        {"same home", [&] { cal.set_mainhome(-1); }, false},
        {"new days", [&] { cal.set_homedays(14); }, true},
        {"edit tracker", [&] { cal.edit_tracker(); }, true},
        {"edit goal", [&] { cal.edit_goal(); }, true},
        {"edit fast", [&] { cal.edit_fast(); }, true},
    };
    for (const Case& c : cases) {
        const long before = stamp();
        c.change();
        EXPECT_EQ(ririz->has_changed_since(before), c.marks) << c.what;
    }
    cal.set_setup(true);
    EXPECT_TRUE(cal.has_user_data());
    EXPECT_EQ(ririz->get_undo_operation(), "Set User Details");
    ririz->unload();
    // The list of values is still available after unload. Its first row is a placeholder, so real
    // values start at row 1.
    const OmIdString values = cal.get_values();
    ASSERT_GT(values.size(), 2);
    EXPECT_EQ(values.get_row_name(0), "---");
    EXPECT_EQ(values.get_row_name(1), "Energy");
}

TEST_F(CalData, PullCopiesSettingsButKeepsLocalIds)
{
    auto here = open_ririz();
    OmCalData& mine = const_cast<OmCalData&>(here->calC().get_data());
    // These three ids and the bmrMethod are what a pull must leave alone. dailyMeal is not among
    // them and is taken from the other side.
    mine.m_dayMeal = 10;
    mine.m_dayInput = 11;
    mine.m_zeroFood = 12;
    mine.m_bmrMethod = 3;
    auto other = open_ririz();
    OmCalData& theirs = const_cast<OmCalData&>(other->calC().get_data());
    theirs.m_name = "Bo";
    theirs.m_setUp = true;
    theirs.m_dailyMeal = 20;
    theirs.m_dayMeal = 21;
    theirs.m_zeroFood = 22;
    theirs.m_bmrMethod = 1;
    theirs.m_achievements += new OmDCalAchievement(1, 2, 2);
    OmDCalTarget* weight = add_target(*other, 100, 103, false, false);
    // As with the page copies, the measurement is owned by the other ririz and the day's list
    // merely refers to it.
    theirs.m_day.m_measurement.set_managed(false);
    theirs.m_day.m_measurement += add_measurement(*other, weight->get_id(), at(2027, 1, 4), 60000);
    ASSERT_EQ(here->cal().pull_db_data(*other), OmErrC_ok);
    // The source is destroyed before the checks, so a pointer left into it would show up as a
    // wrong or failing read below.
    other.reset();
    EXPECT_EQ(mine.m_name, "Bo");
    EXPECT_TRUE(mine.m_setUp);
    EXPECT_EQ(mine.m_dailyMeal, 20);
    EXPECT_EQ(mine.m_dayMeal, 10);
    EXPECT_EQ(mine.m_dayInput, 11);
    EXPECT_EQ(mine.m_zeroFood, 12);
    EXPECT_EQ(mine.m_bmrMethod, 3);
    // A pull brings the achievements along, unlike the copy constructor of the block.
    ASSERT_EQ(mine.m_achievements.size(), 1);
    ASSERT_EQ(mine.m_day.m_measurement.size(), 1);
    EXPECT_EQ(mine.m_day.m_measurement[0]->get_value(), 60000);
}

TEST_F(CalData, InitialiseClearsStaleDueDateAndDailyPlans)
{
    auto ririz = open_ririz();
    OmCalData& data = const_cast<OmCalData&>(ririz->calC().get_data());
    // Taken once and used for both dates. The boundary case holds because the test clock stands
    // still: had it moved on before initialise, the first date would already be past the limit.
    const OmDate now = OmDateUtils::now();
    // Exactly 182 days overdue is still kept; the slightly longer duration below is the first to
    // be cleared.
    data.m_pregnantDue = now - OmDuration(182, 0, 0);
    ASSERT_EQ(ririz->cal().initialise(), OmErrC_ok);
    EXPECT_TRUE(data.m_pregnantDue.is_ok());
    data.m_pregnantDue = now - OmDuration(182, 1, 0);
    ASSERT_EQ(ririz->cal().initialise(), OmErrC_ok);
    EXPECT_FALSE(data.m_pregnantDue.is_ok());
}

// Recalculating counts one use per record of an existing item (2 days ago:
// a quarter; yesterday twice: one and the repeat mark) and none for a record
// of an item that is gone; initialising ends the planned mark of records of
// the daily meal only.
TEST_F(CalData, RecalculateCountsUsesAndInitialiseEndsDailyPlans)
{
    auto ririz = open_ririz();
    OmCalMgr& cal = ririz->cal();
    clear_calorie(*ririz);
    // Without items, records and targets recalculate still answers ok.
    EXPECT_EQ(cal.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);
    OmDCalTarget* energy = add_target(*ririz, 0, 0, true, true, "E");
    OmDInput* bread = add_input(*ririz, true, "Bread");
    OmDMeal* lunch = make_meal(*ririz, "Lunch", -2, 12);
    // now = 2027-01-04 09:00 UTC; uses 2 days and 1 day before.
    make_record(*ririz, at(2027, 1, 2, 9), *lunch, *bread, 1);
    make_record(*ririz, at(2027, 1, 3, 9), *lunch, *bread, 2);
    // A record naming no item: no use, no error.
    auto* stray = new OmDRecord(at(2027, 1, 3, 9), lunch->get_id(), 987654, 1, nullptr, false);
    OmDBObject* added = stray;
    ASSERT_EQ(ririz->add_object(added, ririz.get(), ZaZorad::C_RecordTag, "", -1, "", -1),
              OmErrC_ok);
    ASSERT_EQ(cal.set_date(at(2027, 1, 4, 12)), OmErrC_ok);
    EXPECT_EQ(cal.day().get_date(), at(2027, 1, 4, 12));
    // The explicit recalculate above ran before the item existed, so the rating has to come from
    // the later calls, of which set_date is the last. Yesterday's record of 2 adds 1.0, not 2.0;
    // the repetition shows in uses_repeats.
    EXPECT_NEAR(bread->recent_rating(), 0.25 + 1.0, 1e-9);
    EXPECT_TRUE(bread->uses_repeats());
    (void)energy;

    // initialise: planned records of the Daily meal lose the mark, others keep it.
    OmDMeal* daily = make_meal(*ririz, "Daily", -3, 23);
    // The block knows the daily meal by id, and initialise can tell its records from Lunch's by
    // that. Both plans below are alike apart from meal and day.
    const_cast<OmCalData&>(ririz->calC().get_data()).m_dailyMeal = daily->get_id();
    OmDRecord* dplan = make_record(*ririz, at(2027, 1, 4, 9), *daily, *bread, 1, true);
    OmDRecord* lplan = make_record(*ririz, at(2027, 1, 5, 9), *lunch, *bread, 1, true);
    ASSERT_EQ(cal.initialise(), OmErrC_ok);
    EXPECT_FALSE(dplan->get_planned());
    EXPECT_TRUE(lplan->get_planned());
}

// Ticking the set-up flag is one undo step even when it stays as it was; an
// achievement read twice for one pair answers and changes from the first.
TEST_F(CalData, SetUpStepAndAchievementsReadTwice)
{
    {
        QTemporaryDir files;
        auto ririz = create_ririz(files);
        ririz->cal().set_setup(false);
        EXPECT_EQ(ririz->get_undo_operation(), "Set User Details");
        ririz->unload();
    }
    auto ririz = open_ririz();
    OmCalData& d = const_cast<OmCalData&>(ririz->calC().get_data());
    // The entries are added straight to the list because set_achievement would have changed the
    // first instead of making a second for the same pair.
    d.m_achievements += new OmDCalAchievement(3, 7, 1);
    d.m_achievements += new OmDCalAchievement(3, 7, 1);
    EXPECT_EQ(ririz->calC().get_achievement(7, 3), 1);
    ririz->cal().set_achievement(7, 3, 2);
    EXPECT_EQ(d.m_achievements[0]->m_ranking, 2);
    EXPECT_EQ(d.m_achievements[1]->m_ranking, 1);
    // Removing takes out just the first match, so the second entry, still at ranking 1, now
    // answers for the pair.
    ririz->cal().set_achievement(7, 3, 0);
    ASSERT_EQ(d.m_achievements.size(), 1);
    EXPECT_EQ(ririz->calC().get_achievement(7, 3), 1);
    OmDCalAchievement copy(*d.m_achievements[0]);
    EXPECT_EQ(copy.m_targetId, 3);
    EXPECT_EQ(copy.m_inputId, 7);
    EXPECT_EQ(copy.m_ranking, 1);
    OmObject* made = nullptr;
    OmDTracker other;
    EXPECT_EQ(OmDCalAchievement::create_omobject(made, &other) / 100000, 3);
    EXPECT_NE(last_raised().text.find("Dynamic cast to OmDCalAchievement failed."),
              std::string::npos);
}

// The dump lists the block's settings in order under their member names,
// leaving out the user's name and dates (they can reach error reports); a
// nested achievement record of another class stops the reading with a
// clear error; the manager keeps its ids when the ririz remaps them.
TEST_F(CalData, DumpBadAchievementAndRemap)
{
    OmCalData data;
    data.m_name = "Private Person";
    std::ostringstream dumped;
    dumped << data;
    const std::string text = dumped.str();
    // Each search starts where the last label was found, so a label that moved ahead of its
    // predecessor is not found and the test fails with its name.
    std::size_t at = 0;
    // The dump names the members without their "m_".
    for (const char* label :
         {"OmCalData", "metric:", "value[0]:", "activity:", "bmrMethod:", "tracker", "goal", "fast",
          "setUp:", "dailyMeal:", "zeroFood:", "homeDays:", "mainHome:", "day",
          "suggestCount:", "external:"}) {
        const std::size_t found = text.find(label, at);
        ASSERT_NE(found, std::string::npos) << label << "\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("Private Person"), std::string::npos);

    auto ririz = open_ririz();
    // An achievement tag followed by a record of the fast class: the tag promises one type and the
    // record holds another. The same ririz goes on being used after the failed read.
    const int r = ririz->object_from_string("{ZaZorad\n@Achievement\n{OmDCalFast\n}\n}\n",
                                            ZaZorad::C_AppFileVersion);
    EXPECT_GE(dbcore_severity(r), 3);
    EXPECT_NE(last_raised().text.find("Object read failed."), std::string::npos)
        << last_raised().text;

    OmDCalTarget* weight = add_target(*ririz, 100, 103, false, false);
    const int id = weight->get_id();
    // The call concerns ids held by the manager's own settings; the target object must keep its
    // id.
    ririz->cal().remap_id(id, id + 1000);
    EXPECT_EQ(weight->get_id(), id);
    EXPECT_EQ(ririz->cal().upgrade_appfileversion(), OmErrC_ok);
}

} // namespace
