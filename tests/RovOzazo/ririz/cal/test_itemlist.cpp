// The manager's item list: removing and merging items with what happens to
// their records, taking items over from another ririz, copying, the search,
// the editors' lists, related targets and ending a food-table load.
#include "RovOzazo/ririz/cal/omdcalvalue.h"
#include "RovOzazo/ririz/cal/omdinputlink.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "caltest.h"

#include <chrono>

namespace
{

// Fixture that gives each test a ririz of its own, cleared of calorie entries and then given one
// energy target, one fat target and one meal, so counts, ids and search results depend only on
// what the test adds. The raw pointers are borrowed: the fixture never deletes them.
class CalItemList : public CalFixture
{
protected:
    // The targets and the meal come after clear_calorie, so the clearing cannot take them away
    // again.
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = create_ririz(m_files);
        clear_calorie(*m_ririz);
        m_energy = add_target(*m_ririz, 0, 1, true, true, "Energy");
        m_fat = add_target(*m_ririz, 1, 100, true, false, "Fat");
        m_meal = make_meal(*m_ririz, "Lunch", -2, 12);
    }
    // Undoes SetUp in reverse: the ririz is unloaded and destroyed while the base fixture and the
    // directory in m_files still exist.
    void TearDown() override
    {
        m_ririz->unload();
        m_ririz.reset();
        CalFixture::TearDown();
    }
    OmCalMgr& cal() { return m_ririz->cal(); }
    // Both amounts are set with derive off, so each is stored exactly as given. A fat of 0 is a
    // real amount and differs from -1, which stands for a missing one.
    OmDInput* food(const std::string& name, double energy, double fat = 0,
                   const std::string& category = "")
    {
        OmDInput* item = add_input(*m_ririz, true, name);
        item->set_category(category);
        item->set_input_target(m_energy->get_id(), energy, cal(), false);
        item->set_input_target(m_fat->get_id(), fat, cal(), false);
        return item;
    }
    // Keeps the order of the list, so a comparison with the result checks the sorting as well as
    // the contents.
    static std::vector<std::string> names(const OmPtrArray<const OmDInput>& list)
    {
        std::vector<std::string> out;
        for (const OmDInput* item : list) {
            out.push_back(item->get_name());
        }
        return out;
    }

    // Declared before m_ririz: members are destroyed in reverse order, so the directory outlives
    // the ririz even if TearDown has not reset it.
    QTemporaryDir m_files;
    std::unique_ptr<ZaZorad> m_ririz;
    OmDCalTarget* m_energy = nullptr;
    OmDCalTarget* m_fat = nullptr;
    OmDMeal* m_meal = nullptr;
};

TEST_F(CalItemList, RemovingAnItemLeavesItsRecordsOneOffCopies)
{
    OmDInput* apple = food("Apple", 80, 1);
    OmDInput* pie = food("Pie", 300, 12);
    // Makes the apple part of a recipe too, to show that the removal touches records but not
    // links.
    pie->add_link(*apple);
    OmDRecord* first = make_record(*m_ririz, at(2027, 1, 3, 12), *m_meal, *apple, 2);
    OmDRecord* second = make_record(*m_ririz, at(2027, 1, 4, 12), *m_meal, *apple, 1);
    OmDRecord* other = make_record(*m_ririz, at(2027, 1, 4, 12), *m_meal, *pie, 1);
    // Saved now because the pointer must not be used once the item has been removed.
    const int id = apple->get_id();

    ASSERT_EQ(cal().remove_input(id), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Food");
    EXPECT_EQ(cal().get_input_id(id), nullptr);
    // An input of -1 means that the record no longer refers to a list item. The one-off holds the
    // amounts per serving, so the first record shows 80 although its quantity is 2.
    for (const OmDRecord* record : {first, second}) {
        EXPECT_EQ(record->get_input(), -1);
        ASSERT_NE(record->get_one_off(), nullptr);
        EXPECT_EQ(record->get_one_off()->get_name(), "Apple");
        EXPECT_EQ(record->get_one_off()->get_input_target(m_energy->get_id()), 80);
        EXPECT_EQ(record->get_one_off()->get_input_target(m_fat->get_id()), 1);
    }
    EXPECT_EQ(other->get_input(), pie->get_id());
    EXPECT_EQ(other->get_one_off(), nullptr);
    // The recipe keeps its link until its next recalculation.
    EXPECT_EQ(pie->get_nlinked(), 1);

    // Nothing of that id: the deletion's failure comes back.
    EXPECT_TRUE(isomwarn(cal().remove_input(987654)));
}

// The first argument of merge_inputs stays and the second is folded into it. The four records hold
// the merged item in different ways: as their input, as a one-off copied straight from it, as a
// one-off sharing only its name, and not at all.
TEST_F(CalItemList, MergingMovesRecordsAndKeepsRecordedAmounts)
{
    OmDInput* keep = food("Apple", 80, 1);
    OmDInput* merged = food("apple raw", 70, 2);
    OmDInput* stranger = food("Pear", 60, 0);
    OmDRecord* named = make_record(*m_ririz, at(2027, 1, 3, 12), *m_meal, *merged, 2);
    OmDRecord* same_id = make_record(*m_ririz, at(2027, 1, 3, 12), *m_meal, *stranger, 1);
    same_id->set_one_off(*merged);
    OmDRecord* same_name = make_record(*m_ririz, at(2027, 1, 3, 12), *m_meal, *stranger, 1);
    OmDInput loose(*merged);
    // With its id set to -1, the copy can be matched to the merged item by name alone.
    loose.set_id(-1, OmDate(), false);
    same_name->set_one_off(loose);
    // 65 differs from the merged item's 70 and the kept item's 80, so the check below can tell
    // which amount survived.
    same_name->get_one_off()->set_input_target(m_energy->get_id(), 65, cal(), false);
    OmDRecord* untouched = make_record(*m_ririz, at(2027, 1, 3, 12), *m_meal, *stranger, 1);
    untouched->set_one_off(*stranger);

    ASSERT_EQ(cal().merge_inputs(*keep, *merged), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_ririz->get_undo_operation(), "Merge inputs.");
    EXPECT_EQ(named->get_input(), keep->get_id());
    EXPECT_EQ(named->get_one_off(), nullptr);
    // The one-offs take the kept item's name but not its numbers: energy stays at 70 and 65 and
    // fat at 2, where the kept item has 80 and 1.
    for (const auto& c : {std::make_pair(same_id, 70.0), std::make_pair(same_name, 65.0)}) {
        const OmDInput* one_off = c.first->get_one_off();
        ASSERT_NE(one_off, nullptr);
        EXPECT_EQ(one_off->get_name(), "Apple");
        EXPECT_EQ(one_off->get_input_target(m_energy->get_id()), c.second);
        EXPECT_EQ(one_off->get_input_target(m_fat->get_id()), 2);
    }
    EXPECT_EQ(untouched->get_one_off()->get_name(), "Pear");
    EXPECT_EQ(keep->get_input_target(m_energy->get_id()), 80);
}

// The steps build on each other. One source is added, added again unchanged, changed and added
// once more, used to refresh an item and finally pasted, with the number of items compared to the
// starting count.
TEST_F(CalItemList, TakingOverItemsFromAnotherRiriz)
{
    auto other = open_ririz();
    clear_calorie(*other);
    // The other ririz tracks energy in kJ and a value this one lacks.
    OmDCalTarget* their_energy = add_target(*other, 0, 1, true, true);
    OmDCalTarget* their_sugar = add_target(*other, 6, 100, true, false);
    OmDInput* source = add_input(*other, true, "Oats");
    source->set_extid("N123");
    source->set_input_target(their_energy->get_id(), 389, other->cal(), false);
    source->set_input_target(their_sugar->get_id(), 1, other->cal(), false);

    const int before = cal().get_ninputs();
    int id = -1;
    ASSERT_EQ(cal().add_external_input(*source, other->cal(), id), OmErrC_ok) << last_raised().text;
    const OmDInput* taken = cal().get_input_id(id);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->get_extid(), "N123");
    // Amounts move over to this ririz's own target ids: the value was set under their_energy's id
    // and is read here under m_energy's.
    EXPECT_EQ(taken->get_input_target(m_energy->get_id()), 389);
    // Sugar is not tracked here: the item holds amounts of this ririz's
    // energy and fat only.
    EXPECT_EQ(taken->get_ntargets(), 2);
    EXPECT_EQ(cal().get_ninputs(), before + 1);

    int again = -1;
    // An unchanged source is recognised: the call returns the id of the item made before and adds
    // nothing.
    ASSERT_EQ(cal().add_external_input(*source, other->cal(), again), OmErrC_ok);
    EXPECT_EQ(again, id);
    EXPECT_EQ(cal().get_ninputs(), before + 1);

    // A changed source gives a second item; the look-up finds the older one.
    source->set_input_target(their_energy->get_id(), 400, other->cal(), false);
    int changed = -1;
    ASSERT_EQ(cal().add_external_input(*source, other->cal(), changed), OmErrC_ok);
    EXPECT_NE(changed, id);
    EXPECT_EQ(cal().get_ninputs(), before + 2);
    EXPECT_EQ(cal().get_input_ext_id("N123")->get_id(), id);

    // Refreshing keeps the name and the amounts the source has none for.
    OmDInput* mine = food("My oats", 350, 7);
    source->set_extid("N999");
    ASSERT_EQ(cal().update_external(*mine, *source, other->cal()), OmErrC_ok);
    EXPECT_EQ(mine->get_name(), "My oats");
    EXPECT_EQ(mine->get_extid(), "N999");
    EXPECT_EQ(mine->get_input_target(m_energy->get_id()), 400);
    // The other ririz has no fat target at all, so there is nothing to replace the 7 with, while
    // the energy goes from 350 to 400.
    EXPECT_EQ(mine->get_input_target(m_fat->get_id()), 7);

    // Pasting from the other ririz: items only, never records.
    int pasted = 0;
    // The second argument names the manager in which the id is looked up. Ids of two ririzes are
    // unrelated, so the id of the new item comes back separately.
    ASSERT_EQ(cal().copy_entry(source->get_id(), &other->cal(), pasted), OmErrC_ok);
    ASSERT_NE(cal().get_input_id(pasted), nullptr);
    EXPECT_EQ(cal().get_input_id(pasted)->get_name(), "Oats");
    EXPECT_EQ(cal().get_input_id(pasted)->get_input_target(m_energy->get_id()), 400);
    OmDMeal* their_meal = make_meal(*other, "Tea", -2, 16);
    const OmDRecord* their_record = make_record(*other, at(2027, 1, 3, 16), *their_meal, *source);
    // Starts at 0 so that the -1 below must have been written by the call. The return code is ok
    // even though nothing was pasted, so a caller has to test the id.
    int none = 0;
    EXPECT_EQ(cal().copy_entry(their_record->get_id(), &other->cal(), none), OmErrC_ok);
    EXPECT_EQ(none, -1);
}

TEST_F(CalItemList, CopyingItemsAndRecordsWithinTheRiriz)
{
    OmDInput* apple = food("Apple", 80, 1, "Fruit");
    apple->set_extid("X1");
    int copy = -1;
    ASSERT_EQ(cal().copy_entry(apple->get_id(), nullptr, copy), OmErrC_ok);
    const OmDInput* item = cal().get_input_id(copy);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(copy, apple->get_id());
    // compare_values ignores the name, which is why the name gets a check of its own.
    EXPECT_TRUE(item->compare_values(*apple));
    EXPECT_EQ(item->get_name(), "Apple");
    EXPECT_EQ(item->get_category(), "Fruit");

    OmDRecord* record = make_record(*m_ririz, at(2027, 1, 3, 12), *m_meal, *apple, 3);
    record->set_one_off(*apple);
    int record_copy = -1;
    ASSERT_EQ(cal().copy_entry(record->get_id(), nullptr, record_copy), OmErrC_ok);
    const OmDRecord* made = cal().get_record_id(record_copy);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_quantity(), 3);
    ASSERT_NE(made->get_one_off(), nullptr);
    // The copied record needs its own one-off. If the two shared one, a change made through either
    // record would show in the other.
    EXPECT_NE(made->get_one_off(), record->get_one_off());
    EXPECT_EQ(made->get_one_off()->get_name(), "Apple");

    int none = 0;
    // A target is an entry but neither an item nor a record. It is treated like an unknown id: ok,
    // with -1 as the new id.
    EXPECT_EQ(cal().copy_entry(m_energy->get_id(), nullptr, none), OmErrC_ok);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(cal().copy_entry(987654, nullptr, none), OmErrC_ok);
    EXPECT_EQ(none, -1);
}

TEST_F(CalItemList, SearchByCategoryTextAndRating)
{
    food("Green Apple", 80, 0, "Fruit");
    food("APPLE", 90, 0, "Fruit");
    OmDInput* banana = food("Banana", 100, 0, "Fruit");
    food("Apple pie", 300, 10, "Baking");
    food("abc", 1, 0, "Fruit");
    food("ac", 1, 0, "Fruit");
    food("Plain", 1, 0, "");
    // Shares the category with the foods and matches "apple", so only the food flag keeps it out
    // of their results.
    add_input(*m_ririz, false, "Apple run")->set_category("Fruit");
    // 450 of the minimum of 500 is reached and the banana's 100 covers the missing 50, which gives
    // rating 3. The other items are never rated and stay at 0.
    banana->compute_rating(m_energy->get_id(), 500, 5, -1, 0, 450);
    ASSERT_EQ(banana->get_rating(-1), 3);

    const struct {
        // An empty category selects the items that have none; it does not mean all categories.
        std::string category;
        bool food;
        // Case is ignored and the text may stand anywhere, so "app" finds "Green Apple". The
        // category is searched as well: "fru" returns everything in "Fruit".
        std::string search;
        // A bit mask in which bit n lets rating n through: 8 is bit 3 and finds only the banana, 1
        // is bit 0 and finds the unrated items, 31 admits ratings 0 to 4 and 0 admits none.
        char ratings;
        // In the order returned, where capitals sort before small letters: "Green Apple" comes
        // ahead of "abc".
        std::vector<std::string> want;
    } cases[] = {
        {"Fruit", true, "", 31, {"APPLE", "Banana", "Green Apple", "abc", "ac"}},
        {"Fruit", true, "app", 31, {"APPLE", "Green Apple"}},
        {"Fruit", true, "fru", 31, {"APPLE", "Banana", "Green Apple", "abc", "ac"}},
        {"Fruit", true, "", 0, {}},
        {"Fruit", true, "", 8, {"Banana"}},
        {"Fruit", true, "", 1, {"APPLE", "Green Apple", "abc", "ac"}},
        {"Fruit", true, "a?c", 31, {"abc"}}, // the search is a wildcard pattern
        {"Fruit", true, "a*e", 31, {"APPLE", "Green Apple"}},
        {"Fruit", true, "[bg]", 31, {"Banana", "Green Apple", "abc"}},
        {"Fruit", true, "[", 31, {}}, // not a pattern: nothing matches
        {"", true, "", 31, {"Plain"}},
        {"Fruit", false, "apple", 31, {"Apple run"}},
    };
    for (const auto& c : cases) {
        // The mask is printed as an int, since as a char a value such as 8 would be written as a
        // control character.
        EXPECT_EQ(names(cal().get_inputs(c.category, c.food, c.search, c.ratings)), c.want)
            << c.category << " " << c.search << " " << int(c.ratings);
    }
}

TEST_F(CalItemList, ServingUnitsAndCategories)
{
    // There are no items yet, so these units are offered whatever the list contains.
    const std::vector<std::string> fixed{"cups", "g", "kg", "l", "lb", "ml", "oz", "serve"};
    EXPECT_EQ(cal().get_serving_units(), fixed);
    EXPECT_TRUE(cal().get_input_categories(true).empty());

    food("Soup", 1, 0, "Soups")->set_servingunits("bowl");
    food("Broth", 1, 0, "Soups")->set_servingunits("g");
    food("Loose", 1, 0, "")->set_servingunits("");
    add_input(*m_ririz, false, "Run")->set_category("Calculated");
    add_input(*m_ririz, false, "Squat")->set_category("Gym");
    add_input(*m_ririz, false, "Row")->set_category("Gym");
    // The fixed units and those of the items are merged, sorted and freed of duplicates: "g"
    // appears once although the broth uses it too. The empty unit is kept and comes first, and
    // "session" is the default unit of the three exercises.
    const std::vector<std::string> units{"",   "bowl", "cups", "g",     "kg",     "l",
                                         "lb", "ml",   "oz",   "serve", "session"};
    EXPECT_EQ(cal().get_serving_units(), units);
    EXPECT_EQ(cal().get_input_categories(false), (std::vector<std::string>{"Calculated", "Gym"}));
    EXPECT_EQ(cal().get_input_categories(true), (std::vector<std::string>{"", "Soups"}));
}

TEST_F(CalItemList, ValueKindsAndRelatedTargets)
{
    const OmDCalValue* kind = cal().get_value_by_id(1);
    ASSERT_NE(kind, nullptr);
    OmDCalTarget* target = add_target(*m_ririz, 0, 1, true, false);
    // For a known value kind, the target takes over the kind's default unit along with the number.
    cal().set_value_for_target(*target, 1);
    EXPECT_EQ(target->get_value(), 1);
    EXPECT_EQ(target->get_units(), kind->get_default_unit());
    target->set_units(103);
    // The number is stored as given, but the unit 103 set just before is left alone.
    cal().set_value_for_target(*target, 4242);
    EXPECT_EQ(target->get_value(), 4242);
    EXPECT_EQ(target->get_units(), 103);

    const int a = m_energy->get_id();
    const int b = m_fat->get_id();
    EXPECT_EQ(cal().get_related_targets(a), std::vector<int>{a});
    m_fat->set_related(a);
    target->set_related(a);
    EXPECT_EQ(cal().get_related_targets(a), (std::vector<int>{a, b, target->get_id()}));
    m_energy->set_related(b);
    // The asked id comes first. Relations count in both directions, so b is listed twice: a points
    // to it and it points to a. Callers must expect duplicates. Only one step is followed, which
    // is why the list for b below lacks the third target.
    EXPECT_EQ(cal().get_related_targets(a), (std::vector<int>{a, b, b, target->get_id()}));
    EXPECT_EQ(cal().get_related_targets(b), (std::vector<int>{b, a, a}));
}

TEST_F(CalItemList, EndingATableLoadThatNeverStartedReturnsAtOnce)
{
    OmNuttab* table = OmCalMgr::get_altdb();
    EXPECT_EQ(OmCalMgr::get_altdb(), table);
    // The table comes from a static function that returns the same object each time, so a load
    // begun elsewhere in the process would be visible here. The timing below means something only
    // if none was.
    ASSERT_FALSE(table->load_started());
    const auto start = std::chrono::steady_clock::now();
    OmCalMgr::end_altdb_load();
    table->stop_load();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Stopping does not make the table count as loaded.
    EXPECT_EQ(table->nuttab_loaded(), OmErrC_okNotFinished);
}

// An external id looks up the first item that has it; the empty one, the
// first item without one.
TEST_F(CalItemList, ExternalIdFindsTheFirstItemWithIt)
{
    // The order of creation matters: the look-up returns the first match, so "Coded" must win over
    // "Again", which gets the same id.
    OmDInput* plain = food("Plain", 1);
    OmDInput* coded = food("Coded", 1);
    OmDInput* again = food("Again", 1);
    coded->set_extid("C1");
    again->set_extid("C1");
    EXPECT_EQ(cal().get_input_ext_id(""), plain);
    EXPECT_EQ(cal().get_input_ext_id("C1"), coded);
    EXPECT_EQ(cal().get_input_ext_id("C2"), nullptr);
}

} // namespace
