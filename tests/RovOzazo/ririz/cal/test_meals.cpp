// Meals and exercise sessions: their order, removal, and the rules for
// entries that are missing, with a fixed clock.
#include "caltest.h"

#include "LibGui/base/omnotifyitem.h"

namespace
{

// Checks how the calorie manager orders meals, replaces a removed one, finds missing or incomplete
// entries and creates records. The fixture loads a ririz from a temporary directory with a single
// food, Toast, and its helpers use that food for the records they make. Tests then move the fixed
// clock and ask about the same meals again, since whether an entry is missing depends on the time
// now as well as on the records. Meal kinds -2 and -3 are food and exercise; a measurement session
// carries its target's id instead.
class CalMeals : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = create_ririz(m_files);
        m_food = add_input(*m_ririz, true, "Toast");
    }
    void TearDown() override
    {
        // Unloading comes before the object is destroyed, and both happen while the temporary
        // directory still exists.
        m_ririz->unload();
        m_ririz.reset();
        CalFixture::TearDown();
    }
    OmCalMgr& cal() { return m_ririz->cal(); }
    OmDMeal* meal(const std::string& name, int kind, int hour, int minute = 0)
    {
        return make_meal(*m_ririz, name, kind, hour, minute);
    }
    OmDRecord* record(const OmDate& when, const OmDMeal& m, bool planned = false)
    {
        return make_record(*m_ririz, when, m, *m_food, 1, planned);
    }
    static std::vector<std::string> names(const OmPtrArray<OmDMeal>& list)
    {
        std::vector<std::string> out;
        for (const OmDMeal* m : list) {
            out.push_back(m->get_name());
        }
        return out;
    }

    // Declared before m_ririz so that it is destroyed after it, because members go in reverse
    // order and the directory is removed with this object.
    QTemporaryDir m_files;
    std::unique_ptr<ZaZorad> m_ririz;
    OmDInput* m_food = nullptr;
};

TEST_F(CalMeals, SortedListsAndRemoval)
{
    OmDMeal* a = meal("A", -2, 12);
    // Same kind and hour as A, for two purposes: the tie in the sorted lists, where the later
    // stored B comes first, and the replacement when A is removed.
    OmDMeal* b = meal("B", -2, 12);
    meal("Breakfast", -2, 7);
    meal("Gym", -3, 18);
    OmDCalTarget* weight = add_target(*m_ririz, 100, 103, false, false);
    meal("Weigh", weight->get_id(), 6);
    // The flags add groups together. Special brings in "Day so far" and "Daily", which this test
    // did not create, at the two ends of the exercise list.
    const struct {
        bool food, exercise, special, measure;
        std::vector<std::string> want;
    } cases[] = {
        {true, false, false, false, {"Breakfast", "B", "A"}},
        {false, true, false, false, {"Gym"}},
        {false, true, true, false, {"Day so far", "Gym", "Daily"}},
        {false, false, false, true, {"Weigh"}},
        {true, false, false, true, {"Weigh", "Breakfast", "B", "A"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(cal().get_sorted_meals(c.food, c.exercise, c.special, c.measure)), c.want)
            << c.food << c.exercise << c.special << c.measure;
    }

    OmDRecord* eaten = record(at(2027, 1, 3, 12), *a);
    // The record is not deleted with its meal but moved to B, the food meal at the same hour,
    // rather than to Breakfast.
    ASSERT_EQ(cal().remove_meal(a->get_id()), OmErrC_ok);
    EXPECT_EQ(eaten->get_meal(), b->get_id());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Meal");
    EXPECT_EQ(cal().get_meal_id(a->get_id()), nullptr);

    // Weigh was added last, so it is the last in the container. No other session measures its
    // target, so there is nothing to move records to and the removal is refused.
    const int weigh_only = cal().get_meal_no(cal().get_nmeals() - 1)->get_id();
    EXPECT_EQ(dbcore_severity(cal().remove_meal(weigh_only)), 3);
    EXPECT_EQ(last_raised().text, "Assertion Failed: replacement >= 0");
    // An unknown id fails on an earlier check, with its own message, before a replacement is
    // looked for.
    EXPECT_EQ(dbcore_severity(cal().remove_meal(99999)), 3);
    EXPECT_EQ(last_raised().text, "Assertion Failed: meal != nullptr");
}

TEST_F(CalMeals, MissingInASlot)
{
    OmDMeal* lunch = meal("Lunch", -2, 12);
    lunch->set_check(true);
    OmDMeal* snack = meal("Snack", -2, 8);
    snack->set_check(false);
    const OmDateSlot today = OmDateUtils::day_slot(at(2027, 1, 4));
    // A checked meal becomes missing more than two hours after its time: for 12:00, 14:00 exactly
    // is still in time and 14:01 is not.
    const struct {
        int hour, minute;
        bool missing;
    } times[] = {{13, 30, false}, {14, 0, false}, {14, 1, true}};
    for (const auto& t : times) {
        set_now(ririz_clock_at(2027, 1, 4, t.hour, t.minute));
        EXPECT_EQ(cal().meal_missing_records(today, *lunch, false, false), t.missing)
            << t.hour << ":" << t.minute;
    }
    // The clock still stands at 14:01, so it is the record alone that clears the result.
    record(at(2027, 1, 4, 12), *lunch);
    EXPECT_FALSE(cal().meal_missing_records(today, *lunch, false, false));

    // Unchecked: only with the flag, and only when not brought up to date.
    EXPECT_FALSE(cal().meal_missing_records(today, *snack, false, false));
    // An update time inside today's slot counts as brought up to date. The value below is 23:59:59
    // on the 3rd, one second before the slot starts, and so does not count.
    snack->set_lastupdate(at(2027, 1, 4, 8));
    EXPECT_FALSE(cal().meal_missing_records(today, *snack, false, true));
    snack->set_lastupdate(at(2027, 1, 3, 23, 59) + OmDuration(59));
    EXPECT_TRUE(cal().meal_missing_records(today, *snack, false, true));

    // A measurement session is judged by its target's measurements.
    OmDCalTarget* weight = add_target(*m_ririz, 100, 103, false, false);
    OmDMeal* weigh = meal("Weigh", weight->get_id(), 6);
    weigh->set_check(true);
    EXPECT_TRUE(cal().meal_missing_records(today, *weigh, false, false));
    // Ten minutes after the session's 6:00, so any match is by day and not by exact time. No
    // record is made for the session itself.
    add_measurement(*m_ririz, weight->get_id(), at(2027, 1, 4, 6, 10), 70000);
    EXPECT_FALSE(cal().meal_missing_records(today, *weigh, false, false));
}

// Records made in the user's zone: the first missing day is that day's
// local midnight, named so in the reminder, on either side of Greenwich; a
// meal not yet due today is not missing.
TEST_F(CalMeals, FirstMissingDayInTheUsersZone)
{
    m_ririz->cal().set_setup(true);
    OmDMeal* lunch = meal("Lunch", -2, 12);
    lunch->set_check(true);
    // Day is an ordinary date here, while OmDate counts days from 0, hence the - 1. C_DefaultTime
    // leaves the zone to the one in force, so these dates must be built inside the TzScope below.
    const auto wall = [](int day, int hour) {
        return OmDate(2027, 0, day - 1, hour, 0, 0, 0, OmDate::C_DefaultTime);
    };
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Pacific/Auckland"}) {
        SCOPED_TRACE(zone);
        // Lasts for one pass of the loop, so the zone is put back before the next one is set.
        omdatetest::TzScope scope(zone);
        // The clock takes microseconds and get_time_t gives seconds. It is set after the zone so
        // that it reads 09:00 there, before lunch on the 8th is due.
        set_now(wall(8, 9).get_time_t() * 1000000LL);
        std::vector<OmDRecord*> made;
        // The 3rd is left out as the gap to be found.
        for (int day : {1, 2, 4, 5, 6, 7}) {
            made.push_back(record(wall(day, 12), *lunch));
        }
        int id = -1;
        const OmDate missing = cal().get_missing_meals(id);
        // The answer is the start of the day, not the meal's 12:00, and id is filled in with the
        // meal concerned.
        EXPECT_EQ(missing, wall(3, 0));
        EXPECT_EQ(id, lunch->get_id());
        EXPECT_EQ(cal().meal_missing(*lunch), wall(3, 0));
        std::vector<std::string> reminders;
        // The list can hold other reminders, so only those with this prefix are kept. Comparing
        // whole lists also proves that the gap is reported once.
        for (const OmNotifyItem* item : m_ririz->calC().generate_notify()) {
            if (item->get_message().rfind("Missing record", 0) == 0) {
                reminders.push_back(item->get_message());
            }
        }
        EXPECT_EQ(reminders,
                  std::vector<std::string>{"Missing record for Lunch on Sun 03-Jan-2027"});
        // With the gap filled, nothing is missing before today's lunch.
        made.push_back(record(wall(3, 12), *lunch));
        // The first call changed id to lunch's, so it is set back to -1 to ask about all meals
        // again.
        id = -1;
        EXPECT_FALSE(cal().get_missing_meals(id).is_ok())
            << omdatetest::write(cal().get_missing_meals(id));
        EXPECT_FALSE(cal().meal_missing(*lunch).is_ok())
            << omdatetest::write(cal().meal_missing(*lunch));
        // The same ririz serves all four zones, so the records must go, or the filled 3rd would
        // hide the gap in the next pass.
        for (OmDRecord* r : made) {
            ASSERT_EQ(m_ririz->delete_object(r->get_id(), "Delete"), OmErrC_ok);
        }
    }
}

TEST_F(CalMeals, FirstMissingDay)
{
    // Today is 2027-01-08, a week after the first record.
    set_now(ririz_clock_at(2027, 1, 8, 9, 0));
    OmDMeal* lunch = meal("Lunch", -2, 12);
    lunch->set_check(true);
    for (int day : {1, 2, 4, 5, 6, 7}) {
        record(at(2027, 1, day, 12), *lunch);
    }
    int id = -1;
    EXPECT_EQ(cal().get_missing_meals(id), at(2027, 1, 3));
    EXPECT_EQ(id, lunch->get_id());
    EXPECT_EQ(cal().meal_missing(*lunch), at(2027, 1, 3));

    // A plan that has come due is missing, even where every day has records.
    record(at(2027, 1, 3, 12), *lunch);
    EXPECT_FALSE(cal().meal_missing(*lunch).is_ok());
    // The 7th already has an ordinary record, so only the plan can cause this result. The answer
    // is the plan's own 12:30, not midnight as for an empty day.
    OmDRecord* plan = record(at(2027, 1, 7, 12, 30), *lunch, true);
    EXPECT_EQ(cal().meal_missing(*lunch), plan->get_time().m_start);

    // A meal whose first record is today has no missing day yet.
    OmDMeal* tea = meal("Tea", -2, 16);
    tea->set_check(true);
    record(at(2027, 1, 8, 8), *tea);
    // get_missing_meals takes the id by reference and may write to it, so it needs a variable.
    // Here the id passed in limits the search to Tea; lunch still has its overdue plan.
    int tea_id = tea->get_id();
    EXPECT_FALSE(cal().get_missing_meals(tea_id).is_ok());
}

TEST_F(CalMeals, IncompleteAndMarkedComplete)
{
    OmDMeal* snack = meal("Snack", -2, 20);
    snack->set_check(false);
    record(at(2027, 1, 2, 20), *snack);
    // The clock stands at 09:00 on the 4th, so the day reported is today, although the snack is
    // not until 20:00.
    EXPECT_EQ(cal().meal_incomplete(*snack), at(2027, 1, 4));
    ASSERT_EQ(cal().mark_meals_complete(), OmErrC_ok);
    // Marking complete sets the update time to the last second of yesterday, 23:59:59, and that is
    // enough for the snack to stop being reported.
    EXPECT_EQ(snack->get_lastupdate(), at(2027, 1, 3, 23, 59) + OmDuration(59));
    EXPECT_FALSE(cal().meal_incomplete(*snack).is_ok());
}

TEST_F(CalMeals, NewRecords)
{
    OmDMeal* lunch = meal("Lunch", -2, 12);
    OmDRecord* first = nullptr;
    ASSERT_EQ(cal().new_record(at(2027, 1, 4, 15), lunch->get_id(), m_food->get_id(), false,
                               nullptr, first),
              OmErrC_ok);
    ASSERT_NE(first, nullptr);
    // Only the day of the requested 15:00 is used; the time comes from the meal.
    EXPECT_EQ(first->get_time().m_start, at(2027, 1, 4, 12));
    EXPECT_EQ(first->get_quantity(), 1);
    // The update time moves to the last second before the record's day, not into the day itself.
    EXPECT_EQ(lunch->get_lastupdate(), at(2027, 1, 3, 23, 59) + OmDuration(59));
    // The same meal, item and day again: one more serving of that record.
    OmDRecord* again = nullptr;
    ASSERT_EQ(cal().new_record(at(2027, 1, 4, 9), lunch->get_id(), m_food->get_id(), false, nullptr,
                               again),
              OmErrC_ok);
    // The result points to the existing record, so a caller must not take a returned record for a
    // new one. The different hour, 9 instead of 15, does not matter.
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->get_quantity(), 2);
    // A new day's record takes the quantity usually recorded.
    OmDRecord* next = nullptr;
    ASSERT_EQ(cal().new_record(at(2027, 1, 5, 9), lunch->get_id(), m_food->get_id(), false, nullptr,
                               next),
              OmErrC_ok);
    EXPECT_NE(next, first);
    // The only earlier record of this item holds 2, so the new one starts at 2 rather than 1.
    EXPECT_EQ(next->get_quantity(), 2);

    OmDRecord* none = nullptr;
    EXPECT_EQ(dbcore_severity(
                  cal().new_record(at(2027, 1, 4), 99999, m_food->get_id(), false, nullptr, none)),
              3);
    EXPECT_EQ(last_raised().text, "Assertion Failed: meal != nullptr");
    // On failure the caller's pointer is left null.
    EXPECT_EQ(none, nullptr);
}

} // namespace
