// The calorie window's food and exercise lists: the Details command opens
// the history of what is selected on the tab in front, and the five rating
// boxes of the bar let through only the items of their ratings.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/maths/omrecentset.h"
#include "LibCore/textstr/number.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "RovOzazo/qt/cal/omdinputhistoryqt.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace caltest
{
namespace
{

// Helpers for tests that fill a list and compare it with what the items answer, or with a second
// fill of the same data. Some tests drive the whole window; others call the display functions on
// trees of their own, where the tree and the list of selected ids are passed in separately and
// must agree afterwards.
class CalLists : public CalMainFixture
{
protected:
    // Stands in for a click by writing the id list alone: the rows highlighted in the tree do not
    // change, and the id need not belong to a row at all. The tests use that to select ids that
    // are gone.
    static void select(OmIdList& list, int id)
    {
        list.clear();
        list.add(OmId(id, -1, -1));
    }
    // A fibre target of 100 to 1,000 a day, nothing eaten of it yet: one
    // serving of 50 helps, 150 reaches the minimum, 500 is large against
    // the room left and 1,500 goes over the maximum.
    OmDCalTarget* make_fibre()
    {
        // The tests' amounts are tuned to these limits, so that 0, 50, 500, 150 and 1500 give the
        // ratings 0, 1, 2, 3 and 4 in that order. Move a limit and the amounts arrays have to move
        // with it.
        OmDCalTarget* fibre = ensure_target(7, "Fibre", true, false);
        fibre->set_calculated(false);
        fibre->set_minimum(100);
        fibre->set_maximum(1000);
        return fibre;
    }
    // Reads the first column of the rows one level down, so category rows are left out. The result
    // is a set: two foods of one name count once, and count() answers 0 or 1.
    static std::set<std::string> shown(const OmTreeWidgetQt& tree)
    {
        std::set<std::string> names;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* group = tree.topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                names.insert(group->child(j)->text(0).toStdString());
            }
        }
        return names;
    }
};

// Each case brings a tab to the front, plants a selection, triggers the command and compares the
// id the dialog reports with the expected one. Cases that open nothing mostly plant an id that
// would open something elsewhere, so a wrong source shows up.
TEST_F(CalLists, DetailsOpensTheHistoryOfWhatIsSelectedOnTheTabInFront)
{
    OmCalMainQt& w = open_window();
    Ui_OmCalMainQt& ui = w.form();
    OmCalMainQtImpl& p = w.get_impl();
    const OmDCalTarget* weight = cal().get_target_value(100);
    ASSERT_NE(weight, nullptr);
    const auto weighings = cal().query_measurements(OmDateSlot(), weight->get_id());
    // The fixture's single weighing; the size is asserted first because the next line indexes the
    // result.
    ASSERT_EQ(weighings.size(), 1U);
    const int weighing = weighings[0]->get_id();
    // An id far enough from the apple's to name nothing. The two cases that use it expect the
    // command to do nothing rather than fail.
    const int gone = m_apple->get_id() + 100000;

    // tab: home, day, my foods, food table, exercise, summary; opened: the
    // id the history shows, -1 when nothing opens.
    const struct {
        const char* what;
        int tab;
        // Run after the tab switch and the refresh, so that filling the lists cannot overwrite the
        // planted selection. The lambdas capture locals by reference and are called only inside
        // this test.
        std::function<void()> choose;
        int opened;
    } cases[] = {
        {"a record of the day", 1,
         [&] {
             // The day tab holds two lists, and m_lastList decides which of them the command
             // reads.
             p.m_lastList = ui.dayTable;
             select(ui.dayTable->m_selected, m_toastToday->get_id());
         },
         m_toastToday->get_id()},
        {"a record from the home page", 0,
         [&] {
             // The home page answers for the day table's selection too, so the same record must
             // open from there.
             p.m_lastList = ui.dayTable;
             select(ui.dayTable->m_selected, m_toastToday->get_id());
         },
         m_toastToday->get_id()},
        {"the weighing", 1,
         [&] {
             p.m_lastList = ui.measurementList;
             // A record stays selected beside the weighing on purpose: if the command ignored
             // m_lastList, the record's id would come back instead.
             select(ui.dayTable->m_selected, m_toastToday->get_id());
             select(ui.measurementList->m_selected, weighing);
         },
         weighing},
        {"a food", 2, [&] { select(ui.foodList->m_selected, m_apple->get_id()); },
         m_apple->get_id()},
        {"an exercise", 4, [&] { select(ui.exerciseList->m_selected, m_run->get_id()); },
         m_run->get_id()},
        {"a category row", 2, [&] { select(ui.foodList->m_selected, -1); }, -1},
        {"a food that is gone", 2, [&] { select(ui.foodList->m_selected, gone); }, -1},
        {"no record", 1,
         [&] {
             p.m_lastList = ui.dayTable;
             ui.dayTable->m_selected.clear();
         },
         -1},
        {"a weighing that is gone", 1,
         [&] {
             p.m_lastList = ui.measurementList;
             // The record selected here is a real one, so the case also shows that a missing
             // weighing does not fall back to the day table.
             select(ui.dayTable->m_selected, m_toastToday->get_id());
             select(ui.measurementList->m_selected, gone);
         },
         -1},
        {"the food table", 3, [&] { select(ui.foodDBList->m_selected, m_apple->get_id()); }, -1},
        {"the summary", 5, [&] { select(ui.foodList->m_selected, m_apple->get_id()); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.tabWidget->setCurrentIndex(c.tab);
        // Refreshed before choose() runs; the other way round the refill could replace the
        // selection the case has just planted.
        ASSERT_EQ(w.update_display(), OmErrC_ok) << last_error();
        c.choose();
        const std::size_t runs = OmWidgetMgrQt::test_log().size();
        // Starts at the value that stands for "nothing opens", so one comparison after the trigger
        // covers both kinds of case.
        int opened = -1;
        if (c.opened >= 0) {
            // The answer has to be queued before the trigger, since the result is checked as soon
            // as trigger() returns. Nothing is queued for a case that should stay closed: the
            // log's length then shows whether a dialog came up regardless.
            answer_dialog<OmDInputHistory>(OmErrC_ok, [&](OmDInputHistory& h) {
                opened = h.get_id();
                // What the dialog shows is the subject itself, not only its id.
                if (c.opened == weighing) {
                    EXPECT_NE(h.get_measurement(), nullptr);
                } else if (c.opened == m_toastToday->get_id()) {
                    EXPECT_EQ(h.get_record(), m_toastToday);
                } else {
                    // A failed ASSERT leaves only this lambda; the checks after the trigger still
                    // run.
                    ASSERT_NE(h.get_input(), nullptr);
                    EXPECT_EQ(h.get_input()->get_id(), c.opened);
                }
            });
        }
        ui.actionDetails->trigger();
        EXPECT_EQ(opened, c.opened);
        // One more run in the log when a dialog was due and none otherwise. The pending count
        // below then proves that the queued answer was used up in this round and cannot leak into
        // the next.
        EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs + (c.opened >= 0 ? 1 : 0));
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    }
}

TEST_F(CalLists, EachRatingBoxLetsThroughTheItemsOfItsRating)
{
    const OmDCalTarget* fibre = make_fibre();
    // Ordered so that the index is the rating the amount earns: "Rated 3" gets 150, which reaches
    // the minimum of 100 and has rating 3.
    const double amounts[] = {0, 50, 500, 150, 1500};
    std::vector<OmDInput*> rated;
    for (int r = 0; r < 5; ++r) {
        OmDInput* item = make_input("Rated " + std::to_string(r), true, 0);
        item->set_input_target(fibre->get_id(), amounts[r], cal(), false);
        rated.push_back(item);
    }
    // Targets are resolved before the window opens, so its first fill already works from the
    // ratings asserted below.
    ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
    OmCalMainQt& w = open_window(2);
    Ui_OmCalMainQt& ui = w.form();
    OmCalMainQtImpl& p = w.get_impl();
    for (int r = 0; r < 5; ++r) {
        // Checks the premise of the whole test. If the limits or the rating rules move, it stops
        // here and not in a puzzling list comparison further down.
        ASSERT_EQ(rated[r]->get_rating(-1), r);
    }
    // All five boxes ticked: 1 + 2 + 4 + 8 + 16 = 31.
    EXPECT_EQ(w.get_rating_flags(), 31U);
    // The full list, kept as the baseline that ticking a box again has to restore.
    const std::set<std::string> all = shown(*ui.foodList);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(all.count("Rated " + std::to_string(r)), 1U) << r;
    }

    // The boxes stand in the bar from very good to very bad; the flags
    // count rating k as bit k.
    const struct {
        QCheckBox* box;
        int rating;
        unsigned flag;
    } boxes[] = {
        {p.m_showVeryGood, 3, 8}, {p.m_showGood, 1, 2},     {p.m_showNormal, 0, 1},
        {p.m_showBad, 2, 4},      {p.m_showVeryBad, 4, 16},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        // A check box signals only a real change, so it must be ticked now for the next line to
        // have an effect.
        ASSERT_TRUE(b.box->isChecked());
        b.box->setChecked(false);
        // For the very good box, rating 3, the flag is 8 and 31 - 8 = 23 remains.
        EXPECT_EQ(w.get_rating_flags(), 31U - b.flag);
        // Read without a call to update_display(): the click on the box has to refill the list by
        // itself.
        const std::set<std::string> now = shown(*ui.foodList);
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(now.count("Rated " + std::to_string(r)), r == b.rating ? 0U : 1U) << r;
        }
        // Toast comes from the fixture and its rating is not set here, so the expected count is
        // worked out from the rating it has.
        EXPECT_EQ(now.count("Toast"), m_toast->get_rating(-1) == b.rating ? 0U : 1U);
        if (b.rating == 2) {
            ui.foodList->show();
            grab(w, "lists_bad_unticked");
        }
        b.box->setChecked(true);
        // Compares the whole set and not just the five foods, so the fixture's own foods must come
        // back as well.
        EXPECT_EQ(shown(*ui.foodList), all);
    }

    // The exercise list answers to the same boxes.
    ui.tabWidget->setCurrentIndex(4);
    // The exercise list is checked only after its tab is in front and the window has been
    // refreshed.
    ASSERT_EQ(w.update_display(), OmErrC_ok) << last_error();
    EXPECT_EQ(shown(*ui.exerciseList).count("Evening Run"), 1U);
    QCheckBox* run_box = nullptr;
    // Finds the box that governs the run from the run's own rating, so the test does not depend on
    // which one it is. Should no box match, the assertion below stops the test before the null
    // pointer is used.
    for (const auto& b : boxes) {
        if (b.rating == m_run->get_rating(-1)) {
            run_box = b.box;
        }
    }
    ASSERT_NE(run_box, nullptr);
    run_box->setChecked(false);
    EXPECT_EQ(shown(*ui.exerciseList).count("Evening Run"), 0U);

    // With no box ticked both lists are empty.
    for (const auto& b : boxes) {
        // The run's box is already unticked and simply stays so; the other four change.
        b.box->setChecked(false);
    }
    EXPECT_EQ(w.get_rating_flags(), 0U);
    // No top-level rows at all, so a category whose items are all filtered out must not leave its
    // heading behind. The food list gets the same check once its tab is in front.
    EXPECT_EQ(ui.exerciseList->topLevelItemCount(), 0);
    ui.tabWidget->setCurrentIndex(2);
    ASSERT_EQ(w.update_display(), OmErrC_ok) << last_error();
    EXPECT_EQ(ui.foodList->topLevelItemCount(), 0);
}

TEST_F(CalLists, ValueCellsAreWhatTheItemsAnswerForTheirTargets)
{
    // Fibre in four amounts, blank, and a food without an amount for it;
    // energy shows beside it. Toast is a favourite.
    const OmDCalTarget* fibre = make_fibre();
    // The index numbers the food and -1 means that no amount is set, so "Fibre 5" stays without
    // one.
    const double amounts[] = {0, 50, 500, 150, 1500, -1};
    for (std::size_t i = 0; i < 6; ++i) {
        OmDInput* item = make_input("Fibre " + std::to_string(i), true, 120.5 * i);
        if (amounts[i] >= 0) {
            item->set_input_target(fibre->get_id(), amounts[i], cal(), false);
        }
    }
    // Marked before the window opens, so that the first fill already has a heart to draw.
    m_toast->set_favourite(true);
    OmCalMainQt& w = open_window(2);
    const OmTreeWidgetQt& tree = *w.form().foodList;
    std::vector<const OmDCalTarget*> columns;
    // The first four columns describe the food and its serving; the target columns start at 4.
    for (int c = 4; c < tree.columnCount(); ++c) {
        const std::string heading = tree.headerItem()->text(c).toStdString();
        for (const OmDCalTarget* target : cal().get_sorted_targets()) {
            // A test for "starts with". The comma belongs to the match, so a target whose name is
            // only the beginning of another's cannot claim the other's column.
            if (heading.rfind(target->get_name() + ", ", 0) == 0) {
                columns.push_back(target);
                break;
            }
        }
    }
    // A heading without a target would shift the later entries, and cells would be compared with
    // the wrong target. Equal counts rule that out.
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(tree.columnCount() - 4));
    // Indexed by rating. Entry 0 is an invalid colour that just fills the place, as rating 0 has
    // no background.
    const QColor colours[] = {QColor(), QColor(200, 255, 200), QColor(255, 200, 200),
                              QColor(100, 255, 100), QColor(255, 100, 100)};
    int rows = 0;
    int coloured = 0;
    for (int g = 0; g < tree.topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = tree.topLevelItem(g);
        for (int r = 0; r < group->childCount(); ++r, ++rows) {
            const QTreeWidgetItem* row = group->child(r);
            const OmDInput* item = cal().get_input_id(tree.get_item_id(row).m_id);
            ASSERT_NE(item, nullptr);
            // A favourite is marked by a heart that is there to be drawn.
            EXPECT_EQ(!row->icon(0).availableSizes().isEmpty(), item == m_toast)
                << item->get_name();
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const int c = 4 + static_cast<int>(k);
                const int target = columns[k]->get_id();
                // The item's own formatting is the yardstick, so the food without an amount goes
                // through the same check as the others.
                EXPECT_EQ(row->text(c).toStdString(),
                          item->format_total(target, columns[k]->get_units()))
                    << item->get_name() << " " << columns[k]->get_name();
                // The rating for this column's target, not the overall one that -1 asks for.
                const int rating = item->get_rating(target);
                const QBrush brush = row->background(c);
                // Checked both ways: a rated cell must have a brush, and a cell of rating 0 must
                // have none.
                EXPECT_EQ(brush.style() != Qt::NoBrush, rating > 0) << item->get_name();
                if (rating > 0) {
                    EXPECT_EQ(brush.color(), colours[rating]) << item->get_name();
                    ++coloured;
                }
            }
        }
    }
    // Guards against loops that pass because they saw nothing. Six foods were made above, and at
    // least three of the compared cells must have had a colour.
    EXPECT_GE(rows, 6);
    EXPECT_GE(coloured, 3);
}

TEST_F(CalLists, PreselectionIsTheRecentSetsBestInput)
{
    // Random uses over two categories, with exact ties (inputs used at the
    // same moments), inputs never used, and planned uses ahead of today:
    // the list offers the input with the recent set's best score, and of
    // equal best scores the one listed later (the last input of a file
    // without records).
    const OmDate now = OmDateUtils::now();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded with the loop's number, so a failing round named in the trace can be run again
        // with the same draws. The record times still move with the current time.
        std::mt19937 random(seed);
        // Foods of earlier rounds stay in the file. Category names that contain the seed keep them
        // out of this round's list.
        const std::string a = "Seed" + std::to_string(seed) + "a";
        const std::string b = "Seed" + std::to_string(seed) + "b";
        std::vector<OmDInput*> items;
        for (int i = 0; i < 24; ++i) {
            OmDInput* item = make_input("Food " + std::to_string(i), true, 10);
            // Eight foods go to b and sixteen to a.
            item->set_category(i % 3 == 0 ? b : a);
            items.push_back(item);
        }
        std::uniform_int_distribution<int> pick(0, 23);
        // Uses reach back 960 hours, which is 40 days. For seeds 3, 6, 9 and 12 they may also lie
        // up to 72 hours ahead.
        std::uniform_int_distribution<int> hours(-24 * 40, seed % 3 == 0 ? 24 * 3 : 0);
        // 6, 12, 18 or 0 uses. Seeds 4, 8 and 12 make none, which leaves nothing but ties among
        // their foods.
        const int uses = static_cast<int>(seed % 4) * 6;
        for (int u = 0; u < uses; ++u) {
            const OmDate when = now + OmDuration(static_cast<long>(hours(random)) * 3600L);
            const int first = pick(random);
            make_record(when, *m_lunch, *items[static_cast<std::size_t>(first)], 1);
            // The index wraps, so food 23 is paired with food 0.
            if (u % 3 == 0) {
                // The same moment for the next input: an exact tie when
                // both are used only so.
                make_record(when, *m_lunch, *items[static_cast<std::size_t>((first + 1) % 24)], 1);
            }
        }
        // The same order, b before a, as in the loops below. Ties go to the later row, so a
        // different order here would change the expected winner.
        const std::string categories = b + "," + a;

        OmRecentSet<int> expected(true);
        for (const std::string& category : {b, a}) {
            for (const OmDInput* item : cal().get_inputs(category, true, "", 31)) {
                // Every listed input is entered before any use is counted. The lookup of scores
                // further down depends on it, as it uses the entry without a null check.
                expected.add_value(item->get_id());
            }
        }
        for (const OmDRecord* record : cal().query_records(OmDateSlot(), -1)) {
            expected.add_value_date_restricted(record->get_input_oneoff(),
                                               record->get_time().m_start);
        }
        // Has to run before the scores are read. Its own ranking serves only to show that the set
        // is not empty, because the tie rule needs the listing order.
        const std::vector<int> ranked = expected.calculate(100.0, 2.0);
        ASSERT_FALSE(ranked.empty());
        // The listing order and the scores, from the set's own entries.
        std::vector<int> listed;
        for (const std::string& category : {b, a}) {
            for (const OmDInput* item : cal().get_inputs(category, true, "", 31)) {
                listed.push_back(item->get_id());
            }
        }
        int want = -1;
        double best = -1.0;
        for (int id : listed) {
            const double score = expected.m_entry.get(id)->m_score;
            // With >= a later input of equal score replaces the earlier one: scores of 0, 0 and 0
            // leave the third. Starting from -1 lets a score of 0 win at all.
            if (score >= best) {
                best = score;
                want = id;
            }
        }

        OmTreeWidgetQt tree;
        OmIdList selection;
        ASSERT_EQ(
            OmDInputSelectQt::display_foods(tree, *m_ririz, "", categories, selection, 31, false),
            OmErrC_ok);
        // The choice is reported twice, in the id list and as the selected row of the tree, and
        // both must name the same input.
        EXPECT_EQ(selection.first_id(), want);
        ASSERT_EQ(tree.selectedItems().size(), 1);
        EXPECT_EQ(tree.get_item_id(tree.selectedItems().front()).m_id, want);
    }
}

// Every row of the tree as one line: id, flags, selection, current and
// expansion, and per column the text, the icon's picture, the background
// and the alignment.
std::vector<std::string> cells(const OmTreeWidgetQt& tree)
{
    std::vector<std::string> out;
    std::string header;
    for (int c = 0; c < tree.columnCount(); ++c) {
        // The headings form the first line, so two trees with different columns never compare
        // equal, even when both have no rows.
        header += tree.headerItem()->text(c).toStdString() + " | ";
    }
    out.push_back(header);
    for (const QTreeWidgetItem* item : tree.get_all_items()) {
        std::string row = std::to_string(tree.get_item_id(item).m_id) + " " +
                          std::to_string(static_cast<int>(item->flags())) +
                          (item->isSelected() ? " selected" : "") +
                          (item == tree.currentItem() ? " current" : "") +
                          (item->isExpanded() ? " expanded" : "") + " " +
                          std::to_string(item->columnCount());
        for (int c = 0; c < tree.columnCount(); ++c) {
            const QBrush background = item->background(c);
            // Icons are drawn at one size and compared by a hash of their pixels: two separate
            // icon objects with the same picture give the same text, and a missing picture gives
            // "-".
            const QImage picture = item->icon(c).pixmap(16, 16).toImage();
            row +=
                " | " + item->text(c).toStdString() + " " +
                (picture.isNull()
                     ? std::string("-")
                     : std::to_string(qHashBits(picture.constBits(),
                                                static_cast<std::size_t>(picture.sizeInBytes())))) +
                " " + std::to_string(static_cast<int>(background.style())) + " " +
                background.color().name().toStdString() + " " +
                std::to_string(item->textAlignment(c));
        }
        out.push_back(row);
    }
    return out;
}

// One tree lives through a series of searches, as under a user's typing, and after each of them is
// compared with the control list and with a new tree. Kept rows may save work but must never show.
TEST_F(CalLists, SearchKeystrokesShowWhatAFreshListShows)
{
    // Foods of every look: each rating, a favourite, two foods of one
    // name, a name that looks like an image name (shown as text), in three
    // categories, one given twice in the category list.
    const OmDCalTarget* fibre = make_fibre();
    const double amounts[] = {0, 50, 500, 150, 1500};
    std::vector<OmDInput*> foods;
    const char* const names[] = {
        "Brown bread", "Bran flakes", "Berry",  "Broad beans",
        "Bread roll",  "Bread roll",  "Brie",   ":/LibGui/images/32/Add.png",
        "Rye bread",   "Barley",      "Banana", "Beetroot"};
    const char* const groups[] = {"Bread", "Cereal", "Fruit"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        OmDInput* item = make_input(names[i], true, 100.0 * static_cast<double>(i));
        // Three categories against five amounts, so the twelve foods spread the ratings over the
        // categories.
        item->set_category(groups[i % 3]);
        item->set_input_target(fibre->get_id(), amounts[i % 5], cal(), false);
        foods.push_back(item);
    }
    foods[2]->set_favourite(true);
    // One of the two foods called "Bread roll". They also differ in category and rating, so a row
    // kept for the wrong one of the pair would show.
    foods[5]->set_favourite(true);
    const QColor colours[] = {QColor(), QColor(200, 255, 200), QColor(255, 200, 200),
                              QColor(100, 255, 100), QColor(255, 100, 100)};
    ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();

    // Between some keystrokes the foods change as an edit would change
    // them: a rating moves, a favourite goes, a name changes.
    const std::map<std::string, std::function<void()>> edits = {
        {"bre", [&] { foods[0]->set_input_target(fibre->get_id(), 1500, cal(), false); }},
        {"b ", [&] { foods[2]->set_favourite(false); }},
        {"r", [&] { foods[1]->set_name("Bran muffin"); }},
        {"be", [&] { foods[3]->set_input_target(fibre->get_id(), 0, cal(), false); }},
    };
    // The searches narrow and widen again, drop back to nothing, jump between unrelated texts,
    // find nothing at all, and come with a trailing blank or in capitals.
    const char* const keystrokes[] = {"",  "b",   "br", "bre", "bread", "brea", "b",
                                      "",  "xyz", "b ", "B",   "r",     "",     "be",
                                      "e", "",    "BR", "bre", "brea",  "b"};
    for (const bool keep : {false, true}) {
        for (const std::string& categories : {std::string(), std::string("Fruit, Bread,Fruit")}) {
            // The control list is emptied by someone else before each fill,
            // so it never keeps a row: it is refilled as every list was
            // before rows were kept.
            OmTreeWidgetQt tree;
            OmTreeWidgetQt control;
            for (OmTreeWidgetQt* list : {&tree, &control}) {
                list->resize(600, 300);
                list->show();
            }
            OmIdList selection;
            // With keep set, the fills start from a selected food and have to respect it;
            // otherwise they start from nothing and pick a row.
            if (keep) {
                selection.add(OmId(foods[4]->get_id(), -1, -1));
            }
            OmIdList control_selection = selection;
            for (const char* search : keystrokes) {
                SCOPED_TRACE(std::string(keep ? "kept, " : "ranked, ") + "[" + categories + "] " +
                             search);
                const auto edit = edits.find(search);
                if (edit != edits.end()) {
                    // Applied before any of the three fills, so that all of them read the same
                    // state of the foods.
                    edit->second();
                }
                // Copied now because the fill may change the selection, and the new tree has to
                // start from what this one started from.
                const OmIdList before = selection;
                ASSERT_EQ(OmDInputSelectQt::display_foods(tree, *m_ririz, search, categories,
                                                          selection, 31, keep),
                          OmErrC_ok);
                control.clear();
                ASSERT_EQ(OmDInputSelectQt::display_foods(control, *m_ririz, search, categories,
                                                          control_selection, 31, keep),
                          OmErrC_ok);
                EXPECT_EQ(cells(tree), cells(control));
                // The food column wears the colour of the item's overall
                // rating.
                for (const QTreeWidgetItem* row : tree.get_all_items()) {
                    if (row->parent() == nullptr) {
                        // Category rows have no item behind their id, so there is nothing to look
                        // up for them.
                        continue;
                    }
                    const OmDInput* item = cal().get_input_id(tree.get_item_id(row).m_id);
                    ASSERT_NE(item, nullptr);
                    const QBrush brush = row->background(0);
                    const int rating = item->get_rating(-1);
                    EXPECT_EQ(brush.style() != Qt::NoBrush, rating > 0) << item->get_name();
                    if (rating > 0) {
                        EXPECT_EQ(brush.color(), colours[rating]) << item->get_name();
                    }
                }
                EXPECT_EQ(selection.get_ids(), control_selection.get_ids());
                // A refilled list differs from a new one only in its current
                // row when the fill keeps the selection (the toolkit moves it
                // to the first row).
                OmTreeWidgetQt fresh;
                fresh.resize(600, 300);
                fresh.show();
                OmIdList fresh_selection = before;
                ASSERT_EQ(OmDInputSelectQt::display_foods(fresh, *m_ririz, search, categories,
                                                          fresh_selection, 31, keep),
                          OmErrC_ok);
                EXPECT_EQ(selection.get_ids(), fresh_selection.get_ids());
                // When the selection is not kept it is emptied after the comparison, so that the
                // next keystroke again makes the fill choose. With keep it is carried over from
                // search to search.
                if (!keep) {
                    EXPECT_EQ(cells(tree), cells(fresh));
                    selection.clear();
                    control_selection.clear();
                }
            }
        }
    }

    // Rows changed or removed by someone else between fills: the next fill
    // starts afresh and still shows what a fresh list shows.
    OmTreeWidgetQt tree;
    OmIdList selection;
    // Fills the long-lived tree and a new one from the same selection and expects equal rows.
    // Neither is shown, so focus gives neither a current row and whole lines can be compared even
    // though the selection is kept. A failed ASSERT leaves only the lambda.
    const auto fill = [&](const char* search) {
        ASSERT_EQ(OmDInputSelectQt::display_foods(tree, *m_ririz, search, "", selection, 31, true),
                  OmErrC_ok);
        OmTreeWidgetQt fresh;
        OmIdList fresh_selection = selection;
        ASSERT_EQ(
            OmDInputSelectQt::display_foods(fresh, *m_ririz, search, "", fresh_selection, 31, true),
            OmErrC_ok);
        EXPECT_EQ(cells(tree), cells(fresh));
    };
    fill("b");
    tree.clear();
    fill("br");
    tree.add(OmId(99999, -1, -1), false, {"Someone else's row"});
    fill("b");
    // Deleting a top-level item takes it and its children out of the tree, so anything still
    // remembered about those rows would point to freed memory.
    delete tree.topLevelItem(0);
    fill("");
    // A list of another kind in the same tree.
    ASSERT_EQ(OmDInputSelectQt::display_exercise(tree, *m_ririz, "", "", selection, 31, true),
              OmErrC_ok);
    EXPECT_EQ(shown(tree).count("Evening Run"), 1U);
    fill("b");

    // The image-like name is text, with no picture.
    fill(".png");
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem* image_like = tree.topLevelItem(0)->child(0);
    EXPECT_EQ(image_like->text(0).toStdString(), ":/LibGui/images/32/Add.png");
    EXPECT_TRUE(image_like->icon(0).isNull());
}

// The fill under test is set against a plain one written out below, first as text lines, then role
// by role through the model, and last as pictures.
TEST_F(CalLists, LongListsShowWhatARowByRowFillShows)
{
    // More foods than the fill's shared texts have room for, so texts are
    // shared by many rows, pushed out and made again: amounts that repeat
    // and amounts that never do, zero and negative zero, serving names,
    // sizes and units both shared and unique, blanks, favourites.
    OmDCalTarget* fibre = make_fibre();
    OmDCalTarget* salt = ensure_target(9, "Salt", true, false);
    salt->set_calculated(false);
    salt->set_minimum(1);
    salt->set_maximum(6);
    const char* const units[] = {"g", "ml", "", "slice"};
    // The features repeat at different, mostly prime intervals, so over 6,000 foods they meet in
    // many combinations instead of always falling on the same rows.
    for (int i = 0; i < 6000; ++i) {
        OmDInput* item = nullptr;
        ASSERT_EQ(cal().create_input(item, true), OmErrC_ok) << last_error();
        // The names of the first 1,500 foods come round again, so food 0 and food 4500 are both
        // "Food 0".
        item->set_name("Food " + std::to_string(i % 4500));
        item->set_input_target(m_energy->get_id(), 10.0 * (i % 97), cal(), false);
        item->set_category(i % 3 == 0 ? "Bread" : (i % 3 == 1 ? "Fruit" : "Dairy"));
        item->set_servingname(i % 5 == 0 ? "portion " + std::to_string(i) : "serving");
        // Every seventh size differs from the others as a number but is shown with one decimal: i
        // = 7 gives 2.59, shown as 2.6.
        item->set_servingsize(i % 7 == 0 ? 0.37 * i : 100.0, false);
        item->set_servingunits(i % 11 == 0 ? "unit " + std::to_string(i) : units[i % 4]);
        item->set_favourite(i % 13 == 0);
        // Every seventeenth food has no fibre amount. Even ones take one of 31 repeating amounts
        // from 0 to 1500; odd ones get an amount of their own, up to 77.987 for i = 5999.
        if (i % 17 != 0) {
            item->set_input_target(fibre->get_id(), i % 2 == 0 ? 50.0 * (i % 31) : 0.013 * i, cal(),
                                   false);
        }
        // Negative zero at every nineteenth food; plain zero comes up too, for instance at i = 23.
        // The two compare equal as numbers, so a text shared by value could mix them up.
        item->set_input_target(salt->get_id(), i % 19 == 0 ? -0.0 : 0.5 * (i % 23), cal(), false);
    }
    ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
    // Done before either fill, so both read the same settled values.
    cal().recalculate(OmDatabase::E_RecalcChanges);

    // Neither list is shown: the first shown would take the focus, and
    // with it a current row.
    OmTreeWidgetQt tree;
    OmIdList selection;
    ASSERT_EQ(OmDInputSelectQt::display_foods(tree, *m_ririz, "", "", selection, 31, true),
              OmErrC_ok);

    // The same list as each row was once filled: a cell at a time from
    // what each item answers, one category after another.
    OmTreeWidgetQt reference;
    QStringList headings;
    std::vector<const OmDCalTarget*> columns;
    for (int c = 0; c < tree.columnCount(); ++c) {
        headings << tree.headerItem()->text(c);
        for (const OmDCalTarget* target : cal().get_sorted_targets()) {
            // The four leading columns get a heading but never a target, so entry k of the list
            // belongs to column 4 + k.
            if (c >= 4 &&
                headings.back().startsWith(QString::fromStdString(target->get_name()) + ", ")) {
                columns.push_back(target);
                break;
            }
        }
    }
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(tree.columnCount() - 4));
    reference.setColumnCount(headings.size());
    reference.setHeaderLabels(headings);
    const QColor colours[] = {QColor(), QColor(200, 255, 200), QColor(255, 200, 200),
                              QColor(100, 255, 100), QColor(255, 100, 100)};
    const auto paint = [&](QTreeWidgetItem& row, int column, int rating) {
        // The bounds keep the index inside the five colours; a rating outside 1 to 4 leaves the
        // cell unpainted.
        if (rating > 0 && rating < 5) {
            row.setBackground(column, QBrush(colours[rating]));
        }
    };
    int rows = 0;
    for (const std::string& category : cal().get_input_categories(true)) {
        const OmPtrArray<const OmDInput> items = cal().get_inputs(category, true, "", 31);
        // A category with nothing to show gets no heading row, just as in the fill under test.
        if (items.size() == 0) {
            continue;
        }
        QTreeWidgetItem* group = reference.add(OmId(-1, -1, -1), false, {category});
        for (const OmDInput* item : items) {
            QTreeWidgetItem* row =
                reference.add(group, OmId(item->get_id(), -1, -1), false,
                              {item->get_name(), item->get_servingname(),
                               om_double_to_string(item->get_servingsize(), "%.1f",
                                                   std::numeric_limits<double>::max()),
                               item->get_servingunits()});
            if (item->get_favourite()) {
                row->setIcon(0, QIcon(":/LibGui/images/32/HeartFilled.png"));
            }
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const int c = 4 + static_cast<int>(k);
                row->setText(c, QString::fromStdString(item->format_total(
                                    columns[k]->get_id(), columns[k]->get_units())));
                paint(*row, c, item->get_rating(columns[k]->get_id()));
            }
            // The name column takes the overall rating, the target columns each their own.
            paint(*row, 0, item->get_rating(-1));
            ++rows;
        }
        group->setExpanded(true);
    }
    // The 6,000 foods made above and three that were there before.
    EXPECT_EQ(rows, 6003);
    EXPECT_EQ(cells(tree), cells(reference));
    const std::vector<std::string> lines = cells(tree);
    // Every rating's colour is among them.
    for (const char* colour : {"#c8ffc8", "#ffc8c8", "#64ff64", "#ff6464"}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(colour) != std::string::npos;
        })) << colour;
    }
    // Every role each cell holds, not only those a look shows.
    const auto roles = [](const OmTreeWidgetQt& list, QTreeWidgetItem& row, int column) {
        QTreeWidgetItem* group = row.parent();
        const QAbstractItemModel& model = *list.model();
        const QModelIndex index =
            group == nullptr ? model.index(list.indexOfTopLevelItem(&row), column)
                             : model.index(group->indexOfChild(&row), column,
                                           model.index(list.indexOfTopLevelItem(group), 0));
        return model.itemData(index);
    };
    const std::vector<QTreeWidgetItem*> filled = tree.get_all_items();
    const std::vector<QTreeWidgetItem*> expected = reference.get_all_items();
    // Both lists are walked by one index, so their lengths must agree first.
    ASSERT_EQ(filled.size(), expected.size());
    for (std::size_t i = 0; i < filled.size(); ++i) {
        ASSERT_EQ(filled[i]->columnCount(), expected[i]->columnCount());
        for (int c = 0; c < filled[i]->columnCount(); ++c) {
            const QMap<int, QVariant> got = roles(tree, *filled[i], c);
            const QMap<int, QVariant> want = roles(reference, *expected[i], c);
            ASSERT_EQ(got.keys(), want.keys()) << i << " " << c;
            for (const int role : got.keys()) {
                // Icons held in a variant cannot be compared with ==. Their presence is still
                // covered by the keys, and their pictures by the row lines above.
                if (role != Qt::DecorationRole) {
                    EXPECT_EQ(got[role], want[role]) << i << " " << c << " " << role;
                }
            }
        }
    }
    // And the two look the same, given the same column widths.
    for (OmTreeWidgetQt* list : {&tree, &reference}) {
        list->resize(900, 400);
    }
    for (int c = 0; c < tree.columnCount(); ++c) {
        // The widths are copied so that the pictures can differ only through the cells, not the
        // layout.
        reference.setColumnWidth(c, tree.columnWidth(c));
    }
    const QImage picture = tree.grab().toImage();
    EXPECT_EQ(picture, reference.grab().toImage());
    grab(tree, "long_food_list");
    grab(reference, "long_food_list_row_by_row");
}

TEST_F(CalLists, ChooserKeystrokesShowWhatAFreshListShows)
{
    for (int i = 0; i < 40; ++i) {
        // Thirteen names over forty foods, so each name comes up at least three times, in both
        // categories.
        OmDInput* item = make_input("Snack " + std::to_string(i % 13), true, 10.0 * i);
        item->set_category(i % 2 == 0 ? "Sweet" : "Savoury");
        item->set_favourite(i % 7 == 0);
        if (i % 5 == 0) {
            make_record(local(2027, 3, 10 + i % 5, 15, 0, 0), *m_lunch, *item, 1);
        }
    }
    ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
    OmDInputSelectQt chooser(*m_ririz, true, false, false, "", "", nullptr, nullptr);
    chooser.resize(613, 573);
    chooser.show();
    ASSERT_EQ(chooser.update_display(), OmErrC_ok);
    for (const char* text : {"s", "sn", "snack 1", "snack 12", "snack 1", "sn", "", "SWEET", "s"}) {
        SCOPED_TRACE(text);
        // Setting the text is all a keystroke does here: the chooser has to refill its list
        // without a call to update_display().
        chooser.searchField->setText(text);
        // The expected rows come from the user's own foods, so the comparison means something only
        // while the chooser lists those too.
        ASSERT_FALSE(chooser.uses_food_table());
        OmTreeWidgetQt fresh;
        fresh.resize(chooser.inputList->size());
        fresh.show();
        OmIdList selection;
        // Starts from an empty selection at each text, so the chooser has to rank afresh and not
        // hold on to the row picked for the previous one.
        ASSERT_EQ(OmDInputSelectQt::display_foods(fresh, *m_ririz, text, "", selection, 31, false),
                  OmErrC_ok);
        EXPECT_EQ(cells(*chooser.inputList), cells(fresh));
        EXPECT_EQ(chooser.inputList->m_selected.get_ids(), selection.get_ids());
    }
    grab(chooser, "chooser_after_keystrokes");
}

// Takes the search of one category at a time as the yardstick. Whether "Bread" and "bread" count
// as one category is not decided here; the two ways only have to agree.
TEST_F(CalLists, OnePassFindsWhatEachCategorysSearchFinds)
{
    // Random foods and exercises in categories that differ in case and
    // blanks, with names repeated (ties in the order by name), random
    // ratings and favourites.
    const OmDCalTarget* fibre = make_fibre();
    const double amounts[] = {0, 50, 500, 150, 1500};
    const char* const groups[] = {"Bread", "bread", "Fruit", "Fruit ", "", "Drinks"};
    const char* const words[] = {"Oat", "oat", "Tea", "Pear", "[x]", "Oat cake", "Apple"};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 1000);
    for (int i = 0; i < 120; ++i) {
        // Every ninth item is an exercise: 14 of the 120.
        const bool food = i % 9 != 0;
        OmDInput* item = make_input(words[pick(random) % 7], food, pick(random));
        item->set_category(groups[pick(random) % 6]);
        item->set_input_target(fibre->get_id(), amounts[pick(random) % 5], cal(), false);
    }
    ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
    // The first list ends with a category none of the made items was given, the second names
    // "Fruit" twice, and the third is empty and must give an empty result.
    const std::vector<std::string> lists[] = {
        {"Bread", "bread", "Fruit", "Fruit ", "", "Drinks", "None"},
        {"Fruit", "Bread", "Fruit"},
        {},
    };
    for (const bool food : {true, false}) {
        for (const std::vector<std::string>& categories : lists) {
            // Besides plain words these try capitals with a blank, a bracket that would be special
            // in a pattern, a category's name that is no food's name, and a text that none of the
            // words contains.
            for (const char* search : {"", "oat", "OAT C", "a", "[", "bread", "zz"}) {
                // Bit k lets rating k through: 31 is all five, 1 only rating 0, 6 the ratings 1
                // and 2, 20 the ratings 2 and 4, and 0 none.
                for (const int mask : {31, 1, 6, 20, 0}) {
                    const char ratings = static_cast<char>(mask);
                    SCOPED_TRACE(std::string(search) + " " + std::to_string(mask) + " " +
                                 std::to_string(categories.size()) + (food ? " food" : ""));
                    const std::vector<std::vector<const OmDInput*>> found =
                        cal().get_inputs_by_category(categories, food, search, ratings);
                    // One result for each place in the list, also for empty or repeated
                    // categories; the loop below indexes by that place.
                    ASSERT_EQ(found.size(), categories.size());
                    for (std::size_t c = 0; c < categories.size(); ++c) {
                        const OmPtrArray<const OmDInput> one =
                            cal().get_inputs(categories[c], food, search, ratings);
                        // Compared as sequences, so the order within a category has to match as
                        // well, including that of foods with equal names.
                        EXPECT_EQ(found[c], std::vector<const OmDInput*>(one.begin(), one.end()))
                            << categories[c];
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace caltest
