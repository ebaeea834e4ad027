// The calorie reminders with a fixed clock: exact texts, schemes,
// priorities and schedules.
#include "LibGui/base/omnotifyitem.h"
#include "RovOzazo/ririz/cal/omdcalfast.h"
#include "caltest.h"

namespace
{

// Checks which reminders the calorie part raises at a given moment, and their exact text, priority
// and schedule. The fixture makes two checked food meals: Lunch at 12:00 and Dinner at 18:00 with
// a reminder at 17:30. Tests set the clock or change the data, generate the list anew and pick out
// the notices of interest with about(). A list is a snapshot, so it must be generated again after
// a change. Nothing is raised until set_setup(true) has been called.
class CalNotify : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = create_ririz(m_files);
        m_lunch = make_meal(*m_ririz, "Lunch", -2, 12);
        m_lunch->set_check(true);
        // 86400 seconds is the end of the day, so no lunch reminder is expected in these tests,
        // only the notice that its record is missing.
        m_lunch->set_reminder(OmDuration(86400));
        m_dinner = make_meal(*m_ririz, "Dinner", -2, 18);
        m_dinner->set_check(true);
        // 17 * 3600 + 1800 = 63000 seconds after midnight, which is 17:30.
        m_dinner->set_reminder(OmDuration(17 * 3600 + 1800));
    }
    void TearDown() override
    {
        m_ririz->unload();
        m_ririz.reset();
        CalFixture::TearDown();
    }
    // The notifications about one meal, or of one scheme when meal is null.
    std::vector<const OmNotifyItem*> about(const OmPtrArray<OmNotifyItem>& list,
                                           const OmDMeal* meal, int scheme = 800) const
    {
        // The result borrows pointers to the items in the list and owns nothing.
        std::vector<const OmNotifyItem*> out;
        for (const OmNotifyItem* item : list) {
            // Both the scheme and the whole id must match. A notice that is not about a meal has
            // -1 in the meal's place, which is why a null meal finds it.
            const OmId want(scheme, meal != nullptr ? meal->get_id() : -1, -1);
            if (item->get_scheme() == scheme && item->get_object_id() == want) {
                out.push_back(item);
            }
        }
        return out;
    }

    QTemporaryDir m_files;
    std::unique_ptr<ZaZorad> m_ririz;
    OmDMeal* m_lunch = nullptr;
    OmDMeal* m_dinner = nullptr;
};

TEST_F(CalNotify, NothingUntilSetUp)
{
    // Makes a notice due before set-up is finished, so the empty list below shows that set-up
    // holds it back and not a lack of things to report.
    m_ririz->cal().edit_fast().set_doreview(true);
    EXPECT_TRUE(m_ririz->calC().generate_notify().empty());
    m_ririz->cal().set_setup(true);
    const OmPtrArray<OmNotifyItem> list = m_ririz->calC().generate_notify();
    const auto fast = about(list, nullptr, 830);
    ASSERT_EQ(fast.size(), 1u);
    EXPECT_EQ(fast[0]->get_message(), "You need to review your fasting days.");
    EXPECT_EQ(fast[0]->get_priority(), 50);
}

TEST_F(CalNotify, MealsOfToday)
{
    m_ririz->cal().set_setup(true);
    // Lunch turns missing after 14:00 and Dinner after 20:00, two hours past their times. At 17:45
    // Dinner has passed its 17:30 reminder but is not yet missing, so nothing is raised for it.
    const struct {
        int hour, minute;
        const char* lunch;  // message about lunch, or empty for none
        const char* dinner; // message about dinner, or empty for none
    } cases[] = {
        {14, 0, "", "Reminder: Record Dinner."},
        {14, 1, "Missing Lunch record today.", "Reminder: Record Dinner."},
        {17, 45, "Missing Lunch record today.", ""},
        {20, 1, "Missing Lunch record today.", "Missing Dinner record today."},
    };
    // Wall-clock times of the computer's zone, as the meals' times are.
    const auto local = [](int hour, int minute) {
        // Days count from 0 in this constructor, so 3 is the 4th of January.
        return OmDate(2027, 0, 3, hour, minute, 0, 0, OmDate::C_LocalTime);
    };
    for (const auto& c : cases) {
        set_now(local(c.hour, c.minute).get_time_t() * 1000000LL);
        const OmPtrArray<OmNotifyItem> list = m_ririz->calC().generate_notify();
        for (const auto& [meal, text] :
             {std::make_pair(m_lunch, c.lunch), std::make_pair(m_dinner, c.dinner)}) {
            const auto found = about(list, meal);
            if (*text == '\0') {
                EXPECT_TRUE(found.empty()) << c.hour << ":" << c.minute << " " << meal->get_name();
                // Moves on to the other meal, since there is no item to look into.
                continue;
            }
            ASSERT_EQ(found.size(), 1u) << c.hour << ":" << c.minute << " " << meal->get_name();
            EXPECT_EQ(found[0]->get_message(), text);
            EXPECT_EQ(found[0]->get_priority(), 55);
            const bool reminder = std::string(text).rfind("Reminder", 0) == 0;
            // A reminder is raised ahead of time and carries the moment to show it, 17:30. A
            // missing record is already due, so its schedule is blank.
            EXPECT_EQ(found[0]->get_schedule(),
                      reminder ? local(17, 30) : OmDateUtils::blank_date());
        }
    }
}

TEST_F(CalNotify, MissingDayValuesAndTargets)
{
    OmCalMgr& cal = m_ririz->cal();
    cal.set_setup(true);
    OmDInput* toast = add_input(*m_ririz, true, "Toast");
    // Records on the 1st and 3rd leave the 2nd as the gap that the notice for Lunch must name.
    for (int day : {1, 3}) {
        make_record(*m_ririz, at(2027, 1, day, 12), *m_lunch, *toast);
    }
    // Two foods lacking a value: one notice.
    OmDCalTarget* protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
    for (const char* name : {"Jam", "Tea"}) {
        // The value -1 marks an amount as not known, unlike 0, which is a real amount.
        add_input(*m_ririz, true, name)->set_input_target(protein->get_id(), -1, cal, false);
    }
    // An exercise target short by 20 m, dismissed until yesterday.
    OmDCalTarget* swim = add_target(*m_ririz, 110, 300, false, true, "Swim");
    swim->set_calculated(false);
    swim->set_minimum(30);
    swim->set_maximum(-1);
    // Counting the fixed daily items would make "Day so far" due as well.
    swim->exclude_category(OmDInput::C_DailyInput);
    swim->exclude_category(OmDInput::C_DayInput);
    OmDMeal* pool = make_meal(*m_ririz, "Pool", -3, 7);
    OmDInput* lap = add_input(*m_ririz, false, "Lap");
    // The new target is resolved before an amount is stored against it.
    ASSERT_EQ(cal.resolve_targets(), OmErrC_ok);
    // One lap gives 10 against the minimum of 30, which leaves the 20 m in the message.
    lap->set_input_target(swim->get_id(), 10, cal, false);
    make_record(*m_ririz, at(2027, 1, 4, 7), *pool, *lap);
    // Brings the figures up to date with the new record before notices are generated from them.
    ASSERT_EQ(cal.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);

    // Generates a new list on each call, so it shows the effect of the step just before it.
    const auto target_notes = [&] { return about(cal.generate_notify(), nullptr, 820); };
    EXPECT_TRUE(target_notes().empty()); // a blank dismiss date holds it back
    // Yesterday, as the clock stands on the 4th: a dismissal up to then no longer hides today's
    // notice.
    swim->set_dismiss(at(2027, 1, 3));
    const OmPtrArray<OmNotifyItem> list = cal.generate_notify();
    const auto day = about(list, m_lunch);
    ASSERT_FALSE(day.empty());
    EXPECT_EQ(day[0]->get_message(), "Missing record for Lunch on Sat 02-Jan-2027");
    EXPECT_EQ(day[0]->get_priority(), 60);
    const auto values = about(list, nullptr, 810);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]->get_message(), "Missing values for some foods/exercise.");
    const auto targets = about(list, nullptr, 820);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->get_message(), "You need 20 m more Swim today.");
    EXPECT_EQ(targets[0]->get_priority(), 20);

    // The user's "set them to 0" is one undo step and clears the notice.
    ASSERT_EQ(cal.fix_missing_inputs(), OmErrC_ok);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Missing Values");
    EXPECT_TRUE(about(cal.generate_notify(), nullptr, 810).empty());

    // Looking at an earlier day raises no target notice.
    ASSERT_EQ(cal.set_date(at(2027, 1, 2, 12)), OmErrC_ok);
    EXPECT_TRUE(target_notes().empty());
}

} // namespace
