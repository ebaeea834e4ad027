// Stored forms of the calorie classes: exact texts of the current and older
// forms, and reading back to equal objects. Each class writes under the
// last of its two registered names and reads both.
#include "RovOzazo/ririz/cal/omdinputlink.h"
#include "RovOzazo/ririz/cal/omdinputtarget.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omdtracker.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"
#include "caltest.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace
{

// Exercises the text form of the calorie objects in both directions. A test sets an object up,
// turns it into text with text_of for a version number, compares that with a literal, then reads
// it with read_as or object_from_string and checks what arrived. The version goes in as an
// argument beside the text, so the same block can be read under several versions. Besides the
// round trips, the tests pin down what a missing field does to an object that already holds
// values: some fields are kept and others fall back to a default.
class CalStored : public CalFixture
{
};

TEST_F(CalStored, DefaultObjectsWriteTheirFixedFields)
{
    struct Case {
        const char* name;
        std::function<OmObject*()> make;
        const char* text;
    };
    // The record writes an empty block because none of its values differs from the defaults, while
    // the other classes write sentinels such as -1 for an unset id. The goal's two rates are 500/7
    // and 1000/7, and their digits show how many places the text must carry for such values to
    // survive.
    const Case cases[] = {
        {"target", [] { return new OmDCalTarget(); },
         "{OmDCalTarget\n!n!\n!v!-1\n!u!-1\n!c!1\n!f!1\n!e!0\n!x!0\n!p!0\n!o!-1\n}\n"},
        {"food", [] { return new OmDInput(true); }, "{OmDInput\n!n!\n!c!\n!u!serve\n}\n"},
        {"exercise", [] { return new OmDInput(false); },
         "{OmDInput\n!n!\n!c!\n!f!0\n!u!session\n}\n"},
        {"amount", [] { return new OmDInputTarget(); }, "{OmDInputTarget\n!t!0\n!a!-1\n}\n"},
        {"link", [] { return new OmDInputLink(); }, "{OmDInputLink\n!i!-1\n!a!1\n!u!\n}\n"},
        {"record",
         [] { return new OmDRecord(OmDateUtils::blank_date(), -1, -1, 1, nullptr, false); },
         "{Record\n}\n"},
        {"measurement", [] { return new OmDMeasurement(); }, "{OmDMeasurement\n!i!-1\n!v!0\n}\n"},
        {"tracker", [] { return new OmDTracker(); }, "{OmDTracker\n!n!\n}\n"},
        {"goal", [] { return new OmDWeightGoal(); },
         "{OmDWeightGoal\n!e!0\n!u!-1\n!t!71.42857142857143\n!m!142.85714285714286\n!f!0\n!r!3\n}"
         "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OmObject> object(c.make());
        EXPECT_EQ(text_of(*object, 15), c.text);
        // Writing the object that was read catches a field that reading drops or changes, without
        // needing a comparison operator on the class.
        auto back = read_as(c.text, 15);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(text_of(*back, 15), c.text);
    }
}

TEST_F(CalStored, EveryClassReadsBothNamesAndWritesTheLast)
{
    // The left name stands in the text that is read and the right name is the one expected on
    // writing. The record runs against the pattern of the others: its long name is read, but the
    // short one is written.
    const std::pair<const char*, const char*> names[] = {
        {"Target", "OmDCalTarget"},
        {"OmDCalTarget", "OmDCalTarget"},
        {"Input", "OmDInput"},
        {"OmDInput", "OmDInput"},
        {"InputTarget", "OmDInputTarget"},
        {"OmDInputTarget", "OmDInputTarget"},
        {"InputLink", "OmDInputLink"},
        {"OmDInputLink", "OmDInputLink"},
        {"Meal", "OmDMeal"},
        {"OmDMeal", "OmDMeal"},
        {"OmDRecord", "Record"},
        {"Record", "Record"},
        {"Measurement", "OmDMeasurement"},
        {"OmDMeasurement", "OmDMeasurement"},
        {"Tracker", "OmDTracker"},
        {"OmDTracker", "OmDTracker"},
        {"WeightGoal", "OmDWeightGoal"},
        {"OmDWeightGoal", "OmDWeightGoal"},
    };
    for (const auto& [stored, written] : names) {
        // The block has no fields at all, so this also shows that reading any of these classes
        // succeeds when everything is absent.
        auto made = read_as(std::string("{") + stored + "\n}\n", 15);
        ASSERT_NE(made, nullptr) << stored;
        EXPECT_EQ(made->get_class_name(), written) << stored;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The newline in the prefix makes the whole class name count, not just its
        // beginning.
        EXPECT_EQ(text_of(*made, 15).rfind(std::string("{") + written + "\n", 0), 0u) << stored;
    }
}

TEST_F(CalStored, TargetFields)
{
    OmDCalTarget t;
    t.set_name("Energy");
    t.set_value(0);
    t.set_units(1);
    // The limits set next reach the text only because the target is not calculated; a calculated
    // target leaves both out.
    t.set_calculated(false);
    t.set_minimum(2000);
    t.set_maximum(8368.5);
    t.set_combined_food(3);
    t.set_related(12);
    // A category list is written as one "ca" line per entry, in order. The comma in the second
    // entry is ordinary text and must not split it.
    t.set_category({"Daily", "Lunch, light"});
    t.set_period(10);
    t.set_order(4);
    t.set_showhome(true);
    t.set_showgraph(true);
    t.set_dismiss(at(2027, 1, 5, 12));
    const std::string text = stamp_free(text_of(t, 15));
    // The expected date goes through the same stream operator as any other date, so the test does
    // not fix the date format itself.
    std::ostringstream date;
    date << at(2027, 1, 5, 12);
    EXPECT_EQ(text, "{OmDCalTarget\n!n!Energy\n!v!0\n!u!1\n!c!0\n!min!2000.000000000000000\n"
                    "!max!8368.500000000000000\n!f!1\n!e!1\n!r!12\n!ca!Daily\n!ca!Lunch, light\n"
                    "!x!0\n!p!10\n!o!4\n!sh!1\n!sg!1\n!sg!1\n!di!" +
                        date.str() + "\n}\n");
    auto back = read_as<OmDCalTarget>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, t);

    // A calculated target writes no limits and keeps the ones it had.
    OmDCalTarget calc;
    calc.set_minimum(5);
    EXPECT_EQ(text_of(calc, 15).find("!min!"), std::string::npos);
    OmDCalTarget into;
    into.set_minimum(7);
    // The related id behaves differently from the limits. Neither is in the text being read, yet
    // the minimum stays 7 while the related id goes from 3 back to -1.
    into.set_related(3);
    ASSERT_EQ(into.object_from_string(text_of(calc, 15), 15), OmErrC_ok);
    EXPECT_EQ(into.get_minimum(), 7);
    EXPECT_EQ(into.get_related(), -1);
}

TEST_F(CalStored, TargetShowGraphNeedsTheSecondLine)
{
    // The block is left open after the order field so that one or two "sg" lines can be appended.
    // At version 15 a single line reads as off and the pair reads as on, which is why the writer
    // puts out the line twice.
    const std::string head =
        "{OmDCalTarget\n!n!\n!v!-1\n!u!-1\n!c!1\n!f!1\n!e!0\n!x!0\n!p!0\n!o!-1\n";
    auto two = read_as<OmDCalTarget>(head + "!sg!1\n!sg!1\n}\n", 15);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->get_showgraph());
    auto one = read_as<OmDCalTarget>(head + "!sg!1\n}\n", 15);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->get_showgraph());
}

TEST_F(CalStored, TargetOlderForms)
{
    // Version 0: long tags, limits whatever the calculated flag, one "sg".
    const std::string v0 = "{Target\n!Name!Fat\n!value!1\n!units!100\n!calculated!1\n"
                           "!Minimum!10\n!Maximum!20\n!food!1\n!exercise!0\n!category!Snack\n"
                           "!x!1\n!period!100\n!order!2\n!sh!1\n!sg!1\n!OmDBObject+C!T\n}\n";
    // At version 0 the limits 10 and 20 are taken although the calculated flag is 1, and the
    // single "sg" line is enough to switch the graph on.
    auto old = read_as<OmDCalTarget>(v0, 0);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->get_name(), "Fat");
    EXPECT_EQ(old->get_minimum(), 10);
    EXPECT_EQ(old->get_maximum(), 20);
    EXPECT_EQ(old->get_category(), std::vector<std::string>{"Snack"});
    EXPECT_TRUE(old->get_exclude());
    EXPECT_EQ(old->get_period(), 100);
    EXPECT_TRUE(old->get_showgraph());
    EXPECT_EQ(text_of(*old, 0).find("!r!"), std::string::npos);

    // The container tag came in as "T" under the old long field name and was converted while
    // reading.
    EXPECT_EQ(old->get_container_tag(), "q");

    // Up to version 9 a container tag "T" becomes "q"; from 10 it stays.
    const std::string placed = "{OmDCalTarget\n!n!\n!v!-1\n!u!-1\n!c!1\n!f!1\n!e!0\n!x!0\n!p!0\n"
                               "!o!-1\n!D+C!T\n}\n";
    // The same text is read twice and only the version argument differs, so the conversion hangs
    // on that number and not on anything in the block. Versions 9 and 10 are the two sides of the
    // boundary.
    auto v9 = read_as<OmDCalTarget>(placed, 9);
    ASSERT_NE(v9, nullptr);
    EXPECT_EQ(v9->get_container_tag(), "q");
    auto v10 = read_as<OmDCalTarget>(placed, 10);
    ASSERT_NE(v10, nullptr);
    EXPECT_EQ(v10->get_container_tag(), "T");
}

TEST_F(CalStored, EnergyTargetExcludingNothingCountsAllButTheDailyItems)
{
    // Value kind 0 with the exclude flag set and no "ca" line is the combination that gets a list
    // filled in while reading.
    const std::string text =
        "{OmDCalTarget\n!n!Energy\n!v!0\n!u!1\n!c!1\n!f!1\n!e!1\n!x!1\n!p!0\n!o!1\n}\n";
    auto t = read_as<OmDCalTarget>(text, 15);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->get_exclude());
    EXPECT_EQ(t->get_category(), (std::vector<std::string>{"Daily", "Day so far"}));
    // Another value kind keeps its empty list: it counts nothing.
    std::string fat = text;
    // Swapping the four characters "!v!0" for "!v!1" changes the value kind and nothing else, so
    // the different result can come only from that field.
    fat.replace(fat.find("!v!0"), 4, "!v!1");
    auto f = read_as<OmDCalTarget>(fat, 15);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->get_category().empty());
}

TEST_F(CalStored, ItemWithAmountsAndLinks)
{
    OmDInput item(false);
    item.set_name("Cycling");
    item.set_extid("X1");
    item.set_category("Sport");
    item.set_servingname("Ride");
    item.set_servingsize(2.5, false);
    item.set_servingunits("hours");
    item.set_specificweight(1.25);
    item.set_mets(8);
    item.set_includebmr(false);
    item.set_editvalues(2);
    item.set_favourite(true);
    OmDInput linked;
    linked.set_servingsize(30, false);
    linked.set_servingunits("g");
    // The link takes its amount and unit from the serving of the linked item, hence "!a!30" and
    // "!u!g" in the nested block. The linked item has no id yet, so the link carries -1.
    item.add_link(linked);
    OmCalData data;
    const std::string v15 = stamp_free(text_of(item, 15));
    EXPECT_EQ(v15,
              "{OmDInput\n!n!Cycling\n!e!X1\n!c!Sport\n!f!0\n!s!Ride\n!z!2.5\n!u!hours\n"
              "!w!1.25\n!m!8\n!b!0\n@l\n{OmDInputLink\n!i!-1\n!a!30\n!u!g\n}\n!v!2\n!a!1\n}\n");
    auto back = read_as<OmDInput>(v15, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, item);

    // Versions 2 to 12 use the long tags, without the favourite flag.
    const std::string v12 = stamp_free(text_of(item, 12));
    // The mets and BMR fields keep their short tags "m" and "b" even in the long form, so a reader
    // of these versions has to accept a mixture.
    EXPECT_EQ(v12, "{OmDInput\n!Name!Cycling\n!extId!X1\n!Category!Sport\n!Food!0\n"
                   "!servingName!Ride\n!servingSize!2.5\n!servingUnits!hours\n"
                   "!specificWeight!1.25\n!m!8\n!b!0\n@Link\n{OmDInputLink\n!id!-1\n!amount!30\n"
                   "!units!g\n}\n!EditValues!2\n}\n");
    // Version 1 gives the same text as version 15. The long tags belong to a window of versions,
    // so a plain "older than" test on the number would choose the wrong form here.
    EXPECT_EQ(stamp_free(text_of(item, 1)), v15);
    auto old = read_as<OmDInput>(v12, 12);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->get_servingname(), "Ride");
    EXPECT_EQ(old->get_nlinked(), 1);
    // The item had the flag set, but the version 12 text has no place for it, so it comes back
    // cleared. Writing in such a version loses that information.
    EXPECT_FALSE(old->get_favourite());
    auto placed = read_as<OmDInput>("{OmDInput\n!Name!Tea\n!OmDBObject+C!I\n}\n", 9);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get_name(), "Tea");
    // An item's tag "I" turns into "i" here, whereas a target's "T" turns into "q": the conversion
    // is particular to the class and not a general lower-casing.
    EXPECT_EQ(placed->get_container_tag(), "i");
}

TEST_F(CalStored, ReadingAnItemReplacesItsListsAndOptionalTexts)
{
    // The item starts with values in the fields that the text below leaves out, so anything
    // carried over from before the read would show.
    OmDInput item;
    item.set_extid("old");
    item.set_servingname("old");
    OmDInput linked;
    item.add_link(linked);
    ASSERT_EQ(item.object_from_string("{OmDInput\n!n!Bread\n!u!slice\n}\n", 15), OmErrC_ok);
    EXPECT_EQ(item.get_nlinked(), 0);
    EXPECT_EQ(item.get_ntargets(), 0);
    EXPECT_EQ(item.get_extid(), "");
    EXPECT_EQ(item.get_servingname(), "");
    EXPECT_EQ(item.get_category(), "");
}

TEST_F(CalStored, AmountRecordsByVersion)
{
    OmDInputTarget amount(5);
    amount.set_amount(12.5);
    // Versions 13 and 1 share the short tags and 12 uses the long ones, the same window as for the
    // items that hold these records.
    EXPECT_EQ(text_of(amount, 13), "{OmDInputTarget\n!t!5\n!a!12.5\n}\n");
    EXPECT_EQ(text_of(amount, 1), "{OmDInputTarget\n!t!5\n!a!12.5\n}\n");
    EXPECT_EQ(text_of(amount, 12), "{OmDInputTarget\n!Target!5\n!Amount!12.5\n}\n");
    // Working values are not stored: a record read back has total 0.
    amount.reset_total();
    auto back = read_as<OmDInputTarget>(text_of(amount, 15), 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_total(), 0);
    // Equality also covers working state, so two records with the same stored text can compare as
    // different.
    EXPECT_NE(*back, amount);
    OmDInputLink link;
    link.set_id(9);
    EXPECT_EQ(text_of(link, 12), "{OmDInputLink\n!id!9\n!amount!1\n!units!\n}\n");
}

TEST_F(CalStored, MealFormsAndKind)
{
    OmDMeal meal;
    const std::string text = text_of(meal, 15);
    std::ostringstream reminder;
    // 100000 is the reminder a new meal starts with. It is printed through the duration's own
    // operator so that the literal does not depend on its format.
    reminder << OmDuration(100000);
    EXPECT_EQ(text, "{OmDMeal\n!n!\n!r!" + reminder.str() + "\n!m!1\n!e!-1\n!c!0\n!w!0\n}\n");
    // Writing settles the kind of a new meal: a meal.
    EXPECT_EQ(meal.get_measurement(), OmDMeal::C_MealID);
    auto back = read_as<OmDMeal>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->get_meal());

    auto exercise = read_as<OmDMeal>("{Meal\n!Name!Run\n!Meal!0\n!Check!1\n}\n", 0);
    ASSERT_NE(exercise, nullptr);
    // The kind follows from the old meal flag: "!Meal!0" makes an exercise.
    EXPECT_EQ(exercise->get_measurement(), OmDMeal::C_ExerciseID);
    EXPECT_TRUE(exercise->get_check());
    EXPECT_EQ(exercise->get_name(), "Run");
    auto placed = read_as<OmDMeal>("{OmDMeal\n!n!Lunch\n!D+C!M\n}\n", 5);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get_container_tag(), "m");
    // The block names no kind, and it reads as a meal.
    EXPECT_TRUE(placed->get_meal());
    auto kept = read_as<OmDMeal>("{OmDMeal\n!n!Lunch\n!D+C!M\n}\n", 10);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->get_container_tag(), "M");

    // Here "!m!1" and "!e!4" appear together, and the measurement id wins: the result is neither a
    // meal nor an exercise.
    auto session = read_as<OmDMeal>("{OmDMeal\n!n!Weigh\n!m!1\n!e!4\n!c!0\n!w!1\n!a!Body\n}\n", 15);
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->get_meal());
    EXPECT_FALSE(session->get_exercise());
    EXPECT_TRUE(session->get_timenow());
    EXPECT_EQ(session->get_category(), "Body");
    // A missing "r" field sets the reminder to 0 and does not leave the 100000 of a new meal, so
    // the reader must assign it even when the field is absent.
    EXPECT_EQ(session->get_reminder(), OmDuration(0));
}

TEST_F(CalStored, MeasurementForms)
{
    OmDMeasurement m;
    m.set_targetid(7);
    m.set_value(72.25);
    m.set_time(OmDateSlot(at(2027, 1, 3, 7)));
    const std::string v15 = text_of(m, 15);
    // Only the beginning is compared, because the time follows and its text is not spelled out
    // here.
    EXPECT_EQ(v15.rfind("{OmDMeasurement\n!i!7\n!v!72.25\n", 0), 0u) << v15;
    auto back = read_as<OmDMeasurement>(v15, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_value(), 72.25);
    EXPECT_EQ(back->get_time(), m.get_time());

    // Values read back exactly, however many digits they have.
    m.set_value(1234567.891);
    // Measurements keep all ten digits of this value, unlike a record's quantity, which is cut to
    // six.
    auto exact = read_as<OmDMeasurement>(text_of(m, 15), 15);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->get_value(), 1234567.891);

    std::ostringstream when;
    when << at(2020, 5, 6, 8);
    for (int version : {9, 0}) {
        SCOPED_TRACE(version);
        // Version 9 uses the short tags and version 0 the long ones. Both hold the time as a
        // single printed date, which must read as a slot made from that moment.
        const std::string text =
            version == 9 ? "{OmDMeasurement\n!i!3\n!v!80.5\n!t!" + when.str() + "\n!D+C!E\n}\n"
                         : "{Measurement\n!targetId!3\n!value!80.5\n!time!" + when.str() +
                               "\n!OmDBObject+C!E\n}\n";
        auto old = read_as<OmDMeasurement>(text, version);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->get_targetid(), 3);
        EXPECT_EQ(old->get_value(), 80.5);
        EXPECT_EQ(old->get_time(), OmDateSlot(at(2020, 5, 6, 8)));
        EXPECT_EQ(old->get_summary(), "");
        EXPECT_EQ(old->get_container_tag(), "v");
    }
    // Fields that are absent keep the defaults.
    auto bare = read_as<OmDMeasurement>("{OmDMeasurement\n}\n", 15);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->get_targetid(), -1);
    EXPECT_EQ(bare->get_value(), 0.0);
}

TEST_F(CalStored, RecordForms)
{
    // The test hands this item to the record and does not delete it afterwards. The second item is
    // not given to any record, so the test deletes that one itself.
    auto* one = new OmDInput();
    one->set_name("Soup");
    OmDRecord r(at(2027, 1, 4, 12), 3, -1, 2, one, true);
    r.set_quantity(2.5);
    auto* second = new OmDInput();
    second->set_name("Bread");
    OmDRecord copy(r);
    EXPECT_EQ(copy, r);
    const std::string v15 = stamp_free(text_of(r, 15));
    // The input id is -1 and is left out, so the quantity follows the meal directly. The one-off
    // item is nested under "@o" as a complete block of its own, and 2.5 has replaced the 2 given
    // to the constructor.
    EXPECT_EQ(
        v15.rfind("{Record\n!m!3\n!q!2.5\n@o\n{OmDInput\n!n!Soup\n!c!\n!u!serve\n}\n!p!1\n", 0), 0u)
        << v15;
    auto back = read_as<OmDRecord>(v15, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_quantity(), 2.5);
    ASSERT_NE(back->get_one_off(), nullptr);
    EXPECT_EQ(back->get_one_off()->get_name(), "Soup");
    EXPECT_TRUE(back->get_planned());
    EXPECT_EQ(back->get_time(), r.get_time());
    delete second;

    // Reading a block without "o" or "q" leaves no one-off item and quantity 1.
    ASSERT_EQ(back->object_from_string("{Record\n!m!3\n}\n", 15), OmErrC_ok);
    EXPECT_EQ(back->get_one_off(), nullptr);
    EXPECT_EQ(back->get_quantity(), 1.0);

    std::ostringstream when;
    when << at(2019, 3, 2, 13);
    const std::string v9 = "{OmDRecord\n!m!4\n!i!5\n!q!3\n!t!" + when.str() + "\n!D+C!R\n}\n";
    // The time comes first in this block and near the end in the other, so reading may not rely on
    // the order of the fields.
    const std::string v0 = "{OmDRecord\n!time!" + when.str() +
                           "\n!mealId!4\n!inputId!5\n!quantity!3\n!planned!0\n"
                           "!OmDBObject+C!R\n}\n";
    for (const auto& [text, version] : {std::make_pair(v9, 9), std::make_pair(v0, 0)}) {
        SCOPED_TRACE(version);
        auto old = read_as<OmDRecord>(text, version);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->get_meal(), 4);
        EXPECT_EQ(old->get_input(), 5);
        EXPECT_EQ(old->get_quantity(), 3);
        EXPECT_EQ(old->get_time(), OmDateSlot(at(2019, 3, 2, 13)));
        EXPECT_EQ(old->get_container_tag(), "x");
        EXPECT_EQ(text_of(*old, 15).rfind("{Record\n", 0), 0u);
    }
}

// The quantity is written in the general form with six significant digits,
// and the record holds the value so written: what a reload, or the copy the
// recalculation builds from the text, reads is the value the record had. An
// older file's longer quantity reads as its six-digit value.
TEST_F(CalStored, RecordQuantityHasSixSignificantDigits)
{
    // Two rows show the rounding at work. 1234567 is written as "1.23457e+06", so the record holds
    // 1234570 from then on. 0.9999996 rounds to 1, which is the default, so no "q" line appears
    // and the quantity is exactly 1.
    const struct {
        double set;
        const char* written; // null: the default, not written
    } cases[] = {{2.5, "2.5"},
                 {1.23456789, "1.23457"},
                 {1.0 / 3, "0.333333"},
                 {1234567, "1.23457e+06"},
                 {1e-7, "1e-07"},
                 {0.1, "0.1"},
                 {-2, "-2"},
                 {0.9999996, nullptr},
                 {150, "150"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        OmDRecord r(at(2027, 1, 4, 12), 3, -1, 1, nullptr, false);
        r.set_quantity(c.set);
        const std::string text = text_of(r, 15);
        // From here to the end of the loop body this name hides the date helper of the same name,
        // so the record has to be built before it.
        const std::size_t at = text.find("!q!");
        if (c.written == nullptr) {
            EXPECT_EQ(at, std::string::npos) << text;
            EXPECT_EQ(r.get_quantity(), 1.0);
            continue;
        }
        ASSERT_NE(at, std::string::npos) << text;
        // The tag is three characters long. For "!q!2.5" the newline lies six places after the
        // start of the tag, which leaves a length of 3 for the number.
        EXPECT_EQ(text.substr(at + 3, text.find('\n', at) - at - 3), c.written);
        EXPECT_EQ(r.get_quantity(), std::stod(c.written));
        auto back = read_as<OmDRecord>(text, 15);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_quantity(), r.get_quantity());
    }

    // Random values: the text is what printf's "%g" makes of the value set,
    // and it reads back to exactly the value the record holds.
    std::mt19937_64 random(202);
    for (int i = 0; i < 2000; ++i) {
        // A fraction from 0.5 up to 1 scaled by a power of two from -30 to 40 gives values between
        // about 4.7e-10 and 1.1e12, so both the plain and the exponent notation of "%g" come up.
        const double value = std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                        std::uniform_int_distribution<int>(-30, 40)(random));
        OmDRecord r(at(2027, 1, 4, 12), 3, -1, 1, nullptr, false);
        r.set_quantity(value);
        char want[64];
        std::snprintf(want, sizeof want, "%g", value);
        // A value that prints as "1" is the default and has no "q" line to look for.
        if (std::strcmp(want, "1") == 0) {
            continue;
        }
        const std::string text = text_of(r, 15);
        ASSERT_NE(text.find(std::string("!q!") + want + "\n"), std::string::npos) << value << "\n"
                                                                                  << text;
        auto back = read_as<OmDRecord>(text, 15);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->get_quantity(), r.get_quantity()) << want;
        // Writing again must give the same text. Rounding an already rounded value changes
        // nothing, so repeated saving does not make the quantity drift.
        EXPECT_EQ(text_of(*back, 15), text);
    }

    // Files of every version with more digits than six.
    for (int version : {15, 9, 0}) {
        SCOPED_TRACE(version);
        // The tag has to match the version, since version 0 stores the quantity under its long
        // name.
        const std::string field = version <= 0 ? "!quantity!" : "!q!";
        const std::string text = "{OmDRecord\n" + field + "1.23456789\n}\n";
        auto old = read_as<OmDRecord>(text, version);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->get_quantity(), 1.23457);
        EXPECT_NE(text_of(*old, 15).find("!q!1.23457\n"), std::string::npos);
    }
}

TEST_F(CalStored, RecordRefusesANestedBlockOfAnotherClass)
{
    OmDRecord r(at(2027, 1, 4, 12), 3, -1, 1, nullptr, false);
    // The nested class is one that can be read on its own, so the refusal concerns its type in
    // this place and not an unknown name.
    const int result = r.object_from_string("{Record\n@o\n{OmDMeal\n}\n}\n", 15);
    EXPECT_TRUE(isomerr(result));
    EXPECT_EQ(last_raised().text.find("Object read failed."), 0u) << last_raised().text;
}

TEST_F(CalStored, TrackerFields)
{
    OmDTracker t;
    // A default tracker writes just its name, so every flag and the calculation number must be set
    // to something else to appear in the text.
    t.set_usetracker(true);
    t.set_calc(3);
    t.set_name("Band");
    t.set_allday(true);
    t.set_recordsteps(true);
    t.set_recordtotal(true);
    t.set_recordactive(true);
    t.set_recordsleep(true);
    t.set_recordhr(true);
    t.set_recordfloors(true);
    t.set_recordatime(true);
    t.set_recordvo2max(true);
    t.set_recordbloodox(true);
    const std::string text = text_of(t, 15);
    EXPECT_EQ(text, "{OmDTracker\n!ut!1\n!c!3\n!n!Band\n!a!1\n!rs!1\n!rt!1\n!ra!1\n!rz!1\n!rh!1\n"
                    "!rf!1\n!rc!1\n!vo!1\n!bo!1\n}\n");
    auto back = read_as<OmDTracker>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, t);
    // Without "n" the name stays; without "ut" the flag clears.
    ASSERT_EQ(back->object_from_string("{Tracker\n!c!2\n}\n", 15), OmErrC_ok);
    EXPECT_EQ(back->get_name(), "Band");
    EXPECT_FALSE(back->get_usetracker());
    EXPECT_EQ(back->get_calc(), 2);
}

TEST_F(CalStored, WeightGoalFieldsReadBackExactly)
{
    OmDWeightGoal goal;
    goal.set_enabled(true);
    goal.set_unit(103);
    goal.set_finalweight(70000);
    // A goal without steps writes no date lines.
    const std::string empty = text_of(goal, 15);
    EXPECT_EQ(empty.find("!d!"), std::string::npos);
    auto back = read_as<OmDWeightGoal>(empty, 15);
    ASSERT_NE(back, nullptr);
    // The default rates are sevenths and still compare equal after reading.
    EXPECT_EQ(*back, goal);
    std::ostringstream d1;
    d1 << at(2027, 1, 4);
    // Steps are stored as two lists, first the dates and then the weights, matched by position.
    // Both steps share one date here and still count as two, so equal dates must not be merged.
    const std::string two = "{WeightGoal\n!e!1\n!d!" + d1.str() + "\n!d!" + d1.str() +
                            "\n!w!80000\n!w!79500.5\n!u!103\n!t!71.42857142857143\n"
                            "!m!142.85714285714286\n!f!70000\n!r!3\n}\n";
    auto steps = read_as<OmDWeightGoal>(two, 15);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->get_steps(), 2);
    EXPECT_EQ(steps->get_weight(1), 79500.5);
    // Everything after the first line must come back unchanged; just the older class name is
    // replaced by the current one.
    EXPECT_EQ(text_of(*steps, 15), "{OmDWeightGoal" + two.substr(two.find('\n')));
}

} // namespace
