// Column texts, images, colours and calendar groups of entries.
#include "LibDatabase/db/engine/omdbclipboard.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/dateset/omdateset.h"
#include "displaytest.h"

#include <functional>

namespace
{
// Checks the static functions of RirizDisplay that turn an entry into column text, an image, a
// colour or a calendar group. Most tests run through a table of cases: a new entry of the given
// type is added, a small setup function puts it into the wanted state, and the result is compared
// with the expected value. The setup functions complete and pending are shared between the tables.
// The image list and the cut list are static, so whatever a test changes there reaches beyond that
// test.
class DisplayTextTest : public DisplayFixture
{
};

// Full completion is what turns an entry into a "done" one in the tables. The signature fits the
// setup field of the cases, so the function can be listed there by name.
void complete(RirizEntry& e)
{
    e.edit_due().set_completion_orig(100);
}

// The cut list has no public setter; its owner marks ids when the user cuts.
struct CutList : OmDBClipboard {
    // Deriving from the clipboard gives access to m_cutID. As it is used without an object, it is
    // static, and a list set here stays until it is replaced.
    static void set(const OmIdList& ids) { m_cutID = ids; }
};

// A calculated start in February is enough for a task to be treated as pending in these tests.
void pending(RirizEntry& e)
{
    e.start_pair().calc = pdate(2027, 2, 1);
}
} // namespace

TEST_F(DisplayTextTest, ColumnTitles)
{
    const char* titles[] = {"Title", "Start",  "End",      "Completion", "Duration",
                            "Spent", "Remain", "Priority", "Due"};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(RirizDisplay::get_column_title(c), titles[c]);
    }
    // Columns run from 0 to 8; a number on either side gives an empty title instead of an error.
    EXPECT_EQ(RirizDisplay::get_column_title(9), "");
    EXPECT_EQ(RirizDisplay::get_column_title(-1), "");
}

TEST_F(DisplayTextTest, ColumnValuesPerKindOfEntry)
{
    auto project = open_project();
    const OmDateSlot slot(pdate(2027, 1, 5, 9), pdate(2027, 1, 6, 17));
    // Gives entries of any type the same data, so differences between the columns come from the
    // type alone.
    const auto fill = [&](RirizEntry& e) {
        e.edit_due().set_duration_orig(hours(8));
        // With 62.5% of eight hours done, 37.5% is left, which is the "03:00:00" expected in the
        // Remain column.
        e.edit_due().set_completion_orig(62.5);
        // The recalculation follows the duration and the completion because it works from both.
        e.edit_due().recalculate_duration(true);
        e.edit_plan().recalculate_isplanned(true);
        // The entered slot first: entering a slot also sets the calculated one.
        e.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 7, 10), pdate(2027, 1, 7, 11)));
        e.edit_etime().set_calc_date(slot);
        e.edit_due().set_due_calc(pdate(2027, 1, 20));
        e.edit_priority().set_priority(50);
        // The calculated priority equals the entered one, so the task's value shows without
        // brackets.
        e.priority_pair().calc = 50;
    };
    const std::string start = slot.m_start.to_string("%E");
    const std::string end = slot.m_end.to_string("%E");
    struct Case {
        const char* name;
        char type;
        std::vector<std::string> values;
    };
    // Start and End show the calculated slot for each type. Due differs: a task shows its due
    // date, the 20th, while an appointment shows the start of its entered slot, the 7th at 10:00.
    // Journals leave Priority and Due empty, and the last two types fill nothing after End.
    const Case cases[] = {
        {"task",
         'T',
         {"Entry", start, end, "62.5%", "08:00:00", "00:00:00", "03:00:00", "50",
          pdate(2027, 1, 20).to_string("%E")}},
        {"appointment",
         'A',
         {"Entry", start, end, "*", "*", "*", "*", "50", pdate(2027, 1, 7, 10).to_string("%E")}},
        {"journal", 'J', {"Entry", start, end, "*", "*", "*", "*", "", ""}},
        {"person", 'P', {"Entry", start, end, "", "", "", "", "", ""}},
        {"other", 'O', {"Entry", start, end, "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        fill(*e);
        // "*": the column is filled; its value is the entry's own business.
        for (int col = 0; col < 9; ++col) {
            const std::string value = RirizDisplay::get_column_value(col, *e);
            if (c.values[col] == "*") {
                EXPECT_FALSE(value.empty()) << "column " << col;
            } else {
                EXPECT_EQ(value, c.values[col]) << "column " << col;
            }
        }
        // Outside 0 to 8 the value is empty, matching the titles.
        EXPECT_EQ(RirizDisplay::get_column_value(9, *e), "");
        EXPECT_EQ(RirizDisplay::get_column_value(-1, *e), "");
    }
}

TEST_F(DisplayTextTest, ParentOfATaskIsTaskLike)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Parent");
    // The child is what matters here: with a task below it, an entry of type 'O' fills columns
    // that stay empty for a plain one.
    add_entry(*project, parent, 'T', "Child");
    parent->priority_pair().calc = 40;
    parent->edit_due().set_due_calc(pdate(2027, 1, 20));
    // Nothing is left to plan, so it counts as planned.
    EXPECT_EQ(RirizDisplay::get_completion_column(*parent), "0.0%+");
    EXPECT_EQ(RirizDisplay::get_duration_column(*parent), "00:00:00");
    // The brackets mark a calculated priority that differs from the entered one, which was not set
    // here.
    EXPECT_EQ(RirizDisplay::get_priority_column(*parent), "(40)");
    EXPECT_EQ(RirizDisplay::get_due_column(*parent), pdate(2027, 1, 20).to_string("%E"));
    // Its image, group and colour follow its own letter.
    EXPECT_EQ(RirizDisplay::get_image(*parent, -1, -1), img(1));
    EXPECT_EQ(RirizDisplay::get_group_number(*parent, -1), 200);
}

TEST_F(DisplayTextTest, PriorityText)
{
    auto project = open_project();
    struct Case {
        char type;
        double own;
        double calc;
        const char* text;
    };
    // For a task, 50.4 and 49.6 both print as 50 and count as the entered value, while 52.7 prints
    // as "(53)". The edge is 50.5: it prints as 50 but keeps its brackets, so comparing the
    // printed texts would not be enough. A calculated value of zero or less leaves the column
    // empty, even with 5 entered. Appointments are rounded in the same way but get no brackets.
    const Case cases[] = {
        {'T', 50, 50.4, "50"}, {'T', 50, 52.7, "(53)"}, {'T', 50, 50.5, "(50)"},
        {'T', 50, 49.6, "50"}, {'T', 0, 0, ""},         {'T', 5, -3, ""},
        {'A', 50, 52.7, "53"}, {'A', 0, 0, ""},         {'J', 50, 50, ""},
        {'P', 50, 50, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + std::to_string(c.calc));
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        e->edit_priority().set_priority(c.own);
        e->priority_pair().calc = c.calc;
        EXPECT_EQ(RirizDisplay::get_priority_column(*e), c.text);
    }
}

TEST_F(DisplayTextTest, CompletionMarksPlannedWork)
{
    auto project = open_project();
    RirizEntry* e = add_entry(*project, nullptr, 'T', "Entry");
    e->edit_due().set_duration_orig(hours(8));
    e->edit_due().set_completion_orig(62.5);
    e->edit_due().recalculate_duration(true);
    // Three hours are planned, exactly what remains of eight hours at 62.5%, so the entry counts
    // as planned and gets the "+".
    e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 12)), -1);
    e->edit_plan().recalculate_isplanned(true);
    // Asserted first, so that a missing "+" below points to the column text and not to the
    // planning data.
    ASSERT_TRUE(e->get_plan().is_planned());
    EXPECT_EQ(RirizDisplay::get_completion_column(*e), "62.5%+");
}

TEST_F(DisplayTextTest, ImagesOfEntries)
{
    auto project = open_project();
    struct Case {
        const char* name;
        char type;
        std::function<void(RirizEntry&)> setup;
        int resource;
        int index;
        int image;
    };
    // Only the numbers are compared, so no resources with the ids 4 and 7 have to exist. The
    // display resource is 4 or, for none, -1.
    const auto mine = [](RirizEntry& e) { e.person_pair().calc = 4; };
    const auto theirs = [](RirizEntry& e) { e.person_pair().calc = 7; };
    // For appointments and tasks, another person's entry has the image after one's own, such as 13
    // after 12. Without a display resource they count as one's own. An occurrence index above 0
    // gives an active task the pending images 10 and 11, while -1 works like the first occurrence.
    // The remaining types ignore the owner.
    const Case cases[] = {
        {"own appointment", 'A', mine, 4, 0, 12},
        {"other's appointment", 'A', theirs, 4, 0, 13},
        {"own done appointment", 'A',
         [&](RirizEntry& e) {
             mine(e);
             complete(e);
         },
         4, 0, 14},
        {"other's done appointment", 'A',
         [&](RirizEntry& e) {
             theirs(e);
             complete(e);
         },
         4, 0, 15},
        {"no display resource", 'A', theirs, -1, 0, 12},
        {"active task", 'T', mine, 4, 0, 6},
        {"active task later occurrence", 'T', mine, 4, 1, 10},
        {"active task no occurrence", 'T', mine, 4, -1, 6},
        {"other's active task", 'T', theirs, 4, 0, 7},
        {"other's later occurrence", 'T', theirs, 4, 2, 11},
        {"done task", 'T',
         [&](RirizEntry& e) {
             mine(e);
             complete(e);
         },
         4, 0, 8},
        {"other's done task", 'T',
         [&](RirizEntry& e) {
             theirs(e);
             complete(e);
         },
         4, 0, 9},
        {"pending task", 'T',
         [&](RirizEntry& e) {
             mine(e);
             pending(e);
         },
         4, 0, 10},
        {"other's pending task", 'T',
         [&](RirizEntry& e) {
             theirs(e);
             pending(e);
         },
         4, 0, 11},
        {"other's task, no display resource", 'T', theirs, -1, 0, 6},
        {"journal", 'J', theirs, 4, 0, 2},
        {"address", 'D', theirs, 4, 0, 4},
        {"place", 'L', theirs, 4, 0, 5},
        {"person", 'P', theirs, 4, 0, 3},
        {"other", 'O', theirs, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        c.setup(*e);
        EXPECT_EQ(RirizDisplay::get_image(*e, c.resource, c.index), img(c.image));
    }
    // Entries are counted from 0 in the order in which the loop added them, and the journal is the
    // sixteenth case. A case inserted before it means this index has to change too.
    const RirizEntry* journal = project->get_entry_index(15);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(RirizDisplay::get_image(*project, journal->get_id()), img(2));
    // An id without an entry gives an empty image name, not the default image.
    EXPECT_EQ(RirizDisplay::get_image(*project, 999999), "");
}

TEST_F(DisplayTextTest, ImagesOfKinds)
{
    // The letters are case-sensitive: 'A' is an appointment with image 12, while 'a' has 17. Type
    // 'O' and the unknown value -1 share image 1.
    const std::pair<int, int> cases[] = {{'A', 12}, {'D', 4},  {'J', 2},  {'L', 5},
                                         {'P', 3},  {'T', 6},  {'a', 17}, {'p', 18},
                                         {'r', 19}, {'s', 16}, {'O', 1},  {-1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RirizDisplay::get_image(c.first), img(c.second)) << c.first;
    }
    // A list of the wrong length changes nothing.
    RirizDisplay::set_images({"x"});
    // The image list is static, so a short list that was accepted would also disturb tests that
    // run later.
    EXPECT_EQ(RirizDisplay::get_image('T'), img(6));
}

TEST_F(DisplayTextTest, ColoursOfEntries)
{
    auto project = open_project();
    const OmDateSlot range(pdate(2027, 1, 4), pdate(2027, 1, 11));
    const OmDateSlot elsewhere(pdate(2027, 3, 1), pdate(2027, 3, 8));
    // A blank range stands for a plain list, where level 1 is coloured without any check of dates.
    const OmDateSlot blank = OmDateSlot::C_Blank;
    // Returns a setup function for one level. The level is captured by value because the inner
    // function is called after this one has returned.
    const auto alert = [](int level) {
        return [level](RirizEntry& e) { e.set_alert_state(level, false); };
    };
    // A prediction that runs past its due date, on a day of the first range.
    const auto overrun = [](RirizEntry& e) {
        OmDateSet allocated;
        // The allocated time ends on the 7th at noon, a day and a half after the start of the 6th,
        // the due date passed below.
        allocated.add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 7, 12)), -1);
        e.edit_plan().add_predicted(pdate(2027, 1, 5, 9), OmDate::C_Blank, allocated,
                                    OmDate::C_Blank, -1, pdate(2027, 1, 6), -1, OmDuration());
        e.set_alert_state(1, false);
    };
    struct Case {
        const char* name;
        char type;
        std::function<void(RirizEntry&)> setup;
        bool history;
        OmDateSlot range;
        OmColour colour;
    };
    // Alert level 1 depends on the range: normal outside it, and late instead of range colour when
    // the prediction overruns inside it. Levels 2 to 4 have fixed colours. With history on,
    // journals and completed entries turn to the history colour, even a journal at level 4, while
    // an open task keeps its alert colour.
    const Case cases[] = {
        {"plain", 'T', alert(0), false, blank, RirizDisplay::C_ColourNormal},
        {"level 1 in a list", 'T', alert(1), false, blank, RirizDisplay::C_ColourRange},
        {"level 1 outside the range", 'T', alert(1), true, elsewhere, RirizDisplay::C_ColourNormal},
        {"overrun inside the range", 'T', overrun, true, range, RirizDisplay::C_ColourLate},
        {"overrun outside the range", 'T', overrun, true, elsewhere, RirizDisplay::C_ColourNormal},
        {"level 2", 'T', alert(2), false, blank, RirizDisplay::C_ColourLate},
        {"level 3", 'T', alert(3), false, blank, RirizDisplay::C_ColourUrgent},
        {"level 4", 'T', alert(4), false, blank, RirizDisplay::C_ColourOverdue},
        {"journal with history", 'J', alert(4), true, blank, RirizDisplay::C_ColourHistory},
        {"journal without history", 'J', alert(4), false, blank, RirizDisplay::C_ColourOverdue},
        {"done task with history", 'T', complete, true, blank, RirizDisplay::C_ColourHistory},
        {"done appointment with history", 'A', complete, true, blank,
         RirizDisplay::C_ColourHistory},
        {"open task with history", 'T', alert(3), true, blank, RirizDisplay::C_ColourUrgent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        c.setup(*e);
        EXPECT_EQ(RirizDisplay::get_colour(*e, c.history, c.range), c.colour);
    }
    // This overload takes the bare level, without an entry or range. A level it does not know,
    // such as 9, gives the normal colour.
    const std::pair<int, OmColour> levels[] = {
        {0, RirizDisplay::C_ColourNormal},  {1, RirizDisplay::C_ColourRange},
        {2, RirizDisplay::C_ColourLate},    {3, RirizDisplay::C_ColourUrgent},
        {4, RirizDisplay::C_ColourOverdue}, {9, RirizDisplay::C_ColourNormal}};
    for (const auto& l : levels) {
        EXPECT_EQ(RirizDisplay::get_colour(l.first), l.second) << l.first;
    }
    EXPECT_EQ(RirizDisplay::C_ColourUrgent.to_string(), "#FFBF66");
}

TEST_F(DisplayTextTest, GroupsOfEntries)
{
    auto project = open_project();
    struct Case {
        const char* name;
        char type;
        std::function<void(RirizEntry&)> setup;
        const char* heading;
        int number;
        int priority;
        int viewtype;
    };
    // Does nothing, but is needed: the loop calls setup in each case, and calling an empty
    // std::function throws.
    const auto none = [](RirizEntry&) {};
    // State changes more than the heading. An active task has priority 30 and view type 3, a
    // pending one 5 and 1, and a completed one 4 and 0. A completed appointment drops from 40 to
    // 6.
    const Case cases[] = {
        {"appointment", 'A', none, "Appointments", 1, 40, 3},
        {"done appointment", 'A', complete, "Completed Appointments", 20, 6, 1},
        {"active task", 'T', none, "Tasks", 5, 30, 3},
        {"pending task", 'T', pending, "Pending Tasks", 10, 5, 1},
        {"done task", 'T', complete, "Completed Tasks", 30, 4, 0},
        {"journal", 'J', none, "Journal", 15, 20, 3},
        {"address", 'D', none, "Address", 100, 14, 3},
        {"place", 'L', none, "Place", 102, 13, 3},
        {"person", 'P', none, "Person", 101, 15, 3},
        {"other", 'O', none, "", 200, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        c.setup(*e);
        EXPECT_EQ(RirizDisplay::get_display_group(*e), c.heading);
        EXPECT_EQ(RirizDisplay::get_group_number(*e, -1), c.number);
        EXPECT_EQ(RirizDisplay::get_display_priority(*e), c.priority);
        EXPECT_EQ(RirizDisplay::get_viewtype(*e), c.viewtype);
        // A letter for the kind of time overrides the entry, so these three numbers are the same
        // for each type and state. The -1 above asks for the entry's own group.
        EXPECT_EQ(RirizDisplay::get_group_number(*e, 'p'), 7);
        EXPECT_EQ(RirizDisplay::get_group_number(*e, 'r'), 8);
        EXPECT_EQ(RirizDisplay::get_group_number(*e, 's'), 35);
    }
    RirizEntry* journal = add_entry(*project, nullptr, 'J', "Parent note");
    // Having a child changes the parent journal: its priority goes from 20 to 19 and its view type
    // from 3 to 0. The child therefore has to be added before the two checks.
    add_entry(*project, journal, 'J', "Child note");
    EXPECT_EQ(RirizDisplay::get_display_priority(*journal), 19);
    EXPECT_EQ(RirizDisplay::get_viewtype(*journal), 0);
}

TEST_F(DisplayTextTest, CutEntriesAndBaselines)
{
    auto project = open_project();
    RirizEntry* e = add_entry(*project, nullptr, 'T', "Entry");
    // Level 4 would normally give the overdue colour, so the check below shows that being cut
    // takes precedence over an alert.
    e->set_alert_state(4, false);
    OmIdList cut;
    cut.add(OmId(e->get_id(), -1, -1));
    CutList::set(cut);
    EXPECT_EQ(RirizDisplay::get_colour(*e, false, OmDateSlot::C_Blank), RirizDisplay::C_ColourCut);
    // The cut list is static and must be emptied here, or it would still be set for tests that
    // follow.
    CutList::set(OmIdList());
    EXPECT_EQ(RirizDisplay::baseline_image(*e), img(20));
    // The alert is still at level 4, yet the baseline keeps the normal colour.
    EXPECT_EQ(RirizDisplay::baseline_colour(*e), RirizDisplay::C_ColourNormal);
}

TEST_F(DisplayTextTest, ObjectBoundToItsProject)
{
    auto project = open_project();
    RirizDisplay display(*project);
    RirizDisplay copy(display);
    EXPECT_TRUE(copy == display);
    std::ostringstream os;
    os << display;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the output open.
    EXPECT_EQ(os.str().rfind("RirizDisplay", 0), 0U);
}
