// The target list and the target editor: the list's rows, order and
// deleting, and the editor's live writes inside its transaction.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/omunits.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdcaltargeteditqt.h"
#include "RovOzazo/qt/cal/omdcaltargetlistqt.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include <memory>

namespace caltest
{
namespace
{

// Runs the target list and the target editor against the live targets. The list keeps its
// selection by id and moves or deletes that target; the editor writes each change straight into
// the target, inside a transaction that Cancel or a revert undoes. Tests either open an editor
// themselves with open_editor or prepare an answer before start_edit or add_pressed runs one.
// order() reads the display order from the data, so it shows whether a list action really changed
// something.
class CalTargets : public CalMainFixture
{
protected:
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (const OmDCalTarget* t : m_ririz->calC().get_sorted_targets()) {
            ids.push_back(t->get_id());
        }
        return ids;
    }
    // The row must exist, since topLevelItem gives null outside the list.
    static std::string cell(const OmTreeWidgetQt& list, int row, int column)
    {
        return list.topLevelItem(row)->text(column).toStdString();
    }
    // The editor on a live target inside its transaction, as start_edit
    // leaves it for the user.
    std::unique_ptr<OmDCalTargetEditQt> open_editor(OmDCalTarget& target)
    {
        // The transaction has to start before the editor can write, or there would be no state for
        // a revert to go back to. EXPECT is used because an ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_EQ(m_ririz->edit_object(target.get_id(), false, -1), OmErrC_ok) << last_error();
        auto editor = std::make_unique<OmDCalTargetEditQt>(*m_ririz, target, nullptr);
        EXPECT_EQ(editor->update_display(), OmErrC_ok) << last_error();
        return editor;
    }
    // Picks the entry of the id as the user does, with the change signals.
    static void choose(OmComboBoxQt* combo, int id)
    {
        // The index has to be found without the page noticing, and then be set as a real change.
        // With entry 0 current and the wanted one at 3, the combo goes 0 to 3 to 0 silently, then
        // 0 to 3 with its signals.
        const int old = combo->currentIndex();
        int index = -1;
        {
            // The blocker ends with this inner block, so signals work again for the last line of
            // the method.
            const QSignalBlocker block(combo);
            combo->set_current_id(OmId(id, -1, -1));
            index = combo->currentIndex();
            combo->setCurrentIndex(old);
        }
        // Setting the index that is already current sends no change signal, so the page would not
        // react.
        ASSERT_NE(index, old) << "no other entry with the id " << id;
        combo->setCurrentIndex(index);
    }
};

TEST_F(CalTargets, ListShowsEveryTargetInDisplayOrder)
{
    m_energy->set_calculated(false);
    // -1 stands for no limit and must show as an empty cell, while the maximum shows as an amount.
    m_energy->set_minimum(-1);
    m_energy->set_maximum(8000);
    OmDCalTarget* weight = cal().get_target_value(100);
    ASSERT_NE(weight, nullptr);
    // Energy is not calculated and weight is, so the icon check in the loop meets both cases.
    weight->set_calculated(true);
    ASSERT_EQ(m_ririz->complete_operation("Ranges"), OmErrC_ok);
    OmDCalTargetListQt list(*m_ririz, nullptr);
    ASSERT_EQ(list.update_display(), OmErrC_ok) << last_error();
    const std::vector<int> ids = order();
    ASSERT_EQ(list.targetList->topLevelItemCount(), static_cast<int>(ids.size()));
    for (int r = 0; r < static_cast<int>(ids.size()); ++r) {
        const OmDCalTarget* t = cal().get_target_id(ids[r]);
        EXPECT_EQ(cell(*list.targetList, r, 0), t->get_name());
        EXPECT_EQ(cell(*list.targetList, r, 4), t->period_name());
        // The column holds an icon exactly when the target's range is calculated.
        EXPECT_EQ(list.targetList->topLevelItem(r)->icon(3).isNull(), !t->get_calculated())
            << t->get_name();
        if (t == m_energy) {
            EXPECT_EQ(cell(*list.targetList, r, 1), "") << "no minimum";
            EXPECT_EQ(cell(*list.targetList, r, 2),
                      OmUnits::to_text(8000, t->get_units(), -1, true, false));
        }
    }
}

TEST_F(CalTargets, ListMovesTheSelectedTargetAndStopsAtTheEnds)
{
    OmDCalTargetListQt list(*m_ririz, nullptr);
    ASSERT_EQ(list.update_display(), OmErrC_ok);
    const std::vector<int> before = order();
    // With three targets the second is neither first nor last, so it can move up and back down.
    ASSERT_GE(before.size(), 3U);
    // The old selection is cleared first, so exactly one target is selected.
    const auto select = [&](int id) {
        list.targetList->m_selected.clear();
        list.targetList->m_selected.add(OmId(id, -1, -1));
    };
    select(before.front());
    list.up_pressed();
    EXPECT_EQ(order(), before) << "up on the first row";
    select(before.back());
    list.down_pressed();
    EXPECT_EQ(order(), before) << "down on the last row";
    select(before[1]);
    list.up_pressed();
    // Up exchanges the target with the one above it: a, b, c becomes b, a, c.
    std::vector<int> swapped = before;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(order(), swapped);
    EXPECT_EQ(list.targetList->topLevelItem(0)->text(0).toStdString(),
              cal().get_target_id(before[1])->get_name());
    // Nothing is selected anew here. The selection is held by id and follows the target to its new
    // row, so down brings it back.
    list.down_pressed();
    EXPECT_EQ(order(), before);
    list.targetList->m_selected.clear();
    list.down_pressed();
    EXPECT_EQ(order(), before) << "no selection";
}

TEST_F(CalTargets, ListDeleteAsksAndDeletesOnlyOnYes)
{
    OmDCalTarget* protein = ensure_target(4, "Protein", true, false);
    ASSERT_NE(protein, nullptr);
    protein->set_name("Protein");
    ASSERT_EQ(m_ririz->complete_operation("Protein"), OmErrC_ok);
    // The id is kept apart because the target object must not be used once it is deleted.
    const int id = protein->get_id();
    OmDCalTargetListQt list(*m_ririz, nullptr);
    ASSERT_EQ(list.update_display(), OmErrC_ok);
    const int rows = list.targetList->topLevelItemCount();
    list.targetList->m_selected.clear();
    list.targetList->m_selected.add(OmId(id, -1, -1));
    // The log may already hold entries, so the wait below looks for growth and not for content.
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    answer_message(OmMessageBox::C_No);
    list.delete_pressed();
    ASSERT_TRUE(wait_until([&] { return OmWidgetMgrQt::test_log().size() > logged; }));
    // The answer is handled through the event loop. Without this step the target could still be
    // there merely because No had not been handled yet.
    QCoreApplication::processEvents();
    ASSERT_FALSE(om_messagebox_test_messages().empty());
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete Protein?");
    EXPECT_NE(cal().get_target_id(id), nullptr);
    answer_message(OmMessageBox::C_Yes);
    list.delete_pressed();
    // The deletion happens only after the answer arrives, so the test waits for it and does not
    // check at once.
    ASSERT_TRUE(wait_until([&] { return cal().get_target_id(id) == nullptr; }));
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Target");
    EXPECT_EQ(list.targetList->topLevelItemCount(), rows - 1);
    // An answer for a target gone meanwhile only refreshes.
    list.delete_completed(OmMessageBox::C_Yes, OmId(id, -1, -1));
    EXPECT_EQ(list.targetList->topLevelItemCount(), rows - 1);
}

TEST_F(CalTargets, ListAddRunsTheEditorAndCloseReloadsTheFoodTable)
{
    const std::size_t before = order().size();
    // The answers are used in this order: the first add is cancelled, the second is named "Zinc"
    // and confirmed.
    answer_dialog<OmDCalTargetEditQt>(OmErrC_okCancel, [](OmDCalTargetEditQt&) {});
    answer_dialog<OmDCalTargetEditQt>(
        OmErrC_ok, [](OmDCalTargetEditQt& d) { d.ui.labelField->setText("Zinc"); });
    // The list is on the heap because closing may delete it. QPointer turns null when that
    // happens, so both outcomes can be checked.
    OmDCalTargetListQt* list = new OmDCalTargetListQt(*m_ririz, nullptr);
    QPointer<OmDCalTargetListQt> guard(list);
    ASSERT_EQ(list->update_display(), OmErrC_ok);
    list->add_pressed();
    EXPECT_EQ(order().size(), before) << "cancelled";
    list->add_pressed();
    ASSERT_EQ(order().size(), before + 1);
    bool zinc = false;
    for (const OmDCalTarget* t : cal().get_sorted_targets()) {
        zinc = zinc || t->get_name() == "Zinc";
    }
    EXPECT_TRUE(zinc);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Target");
    list->show();
    list->close_pressed();
    EXPECT_TRUE(guard.isNull() || list->is_closing());
    // Closing starts a load of the food table, and the test must not end while that is still
    // running.
    EXPECT_TRUE(wait_until([] { return !OmCalMgr::get_altdb()->is_loading(); }));
    // If closing has already deleted the list, the guard holds null and this does nothing.
    delete guard.data();
}

TEST_F(CalTargets, EditorStartsOnANewTargetAndCancelDropsIt)
{
    const std::size_t before = order().size();
    answer_dialog<OmDCalTargetEditQt>(OmErrC_okCancel, [](OmDCalTargetEditQt& d) {
        // No value kind yet: every unit is offered, after "---".
        const OmIdString all = OmUnits::get_units(-1);
        ASSERT_EQ(d.ui.unitsCombo->count(), all.size());
        EXPECT_EQ(d.ui.unitsCombo->itemText(0).toStdString(), "---");
        EXPECT_EQ(d.ui.unitsCombo->itemText(all.size() - 1).toStdString(),
                  all.get_row_name(all.size() - 1));
        // The values are typed although the editor will be cancelled: the new target has to vanish
        // together with what was written into it.
        d.ui.labelField->setText("Iron");
        d.ui.minimumDailyField->setText("10");
    });
    ASSERT_EQ(OmDCalTargetEditQt::start_edit(*m_ririz, -1, nullptr), OmErrC_ok) << last_error();
    EXPECT_EQ(order().size(), before);
    // An id that belongs to no target is refused with an error, unlike -1, which asks for a new
    // target.
    EXPECT_NE(OmDCalTargetEditQt::start_edit(*m_ririz, 987654, nullptr), OmErrC_ok);
    EXPECT_NE(last_error().find("target != nullptr"), std::string::npos) << last_error();
}

TEST_F(CalTargets, EditorWritesFieldsAtOnceAndRefreshesTheOthers)
{
    // The range must not be calculated, or the amount fields would be locked. The period 100 is
    // the one whose totals are labelled "Weekly".
    m_energy->set_calculated(false);
    m_energy->set_period(100);
    ASSERT_EQ(m_ririz->complete_operation("Weekly"), OmErrC_ok);
    auto editor = open_editor(*m_energy);
    Ui_OmDCalTargetEditQt& ui = editor->ui;
    // The editor is never shown here, so isVisible would be false for each field. isHidden tells
    // whether the page itself hid it.
    EXPECT_FALSE(ui.minimumTotalField->isHidden());
    EXPECT_EQ(ui.minimumTotalLabel->text().toStdString(), "Weekly");
    const int unit = m_energy->get_units();
    ui.minimumDailyField->setText("1000");
    // The target holds the amount as from_text converts it from the energy unit, so the expected
    // value is made the same way.
    const double daily = OmUnits::from_text("1000", unit, true);
    EXPECT_DOUBLE_EQ(m_energy->get_minimum(), daily);
    EXPECT_EQ(ui.minimumDailyField->text().toStdString(), "1000") << "kept as typed";
    // The total follows the daily field at once: 1000 a day gives the text for 7 times that
    // amount. The field being typed in is not rewritten.
    EXPECT_EQ(ui.minimumTotalField->text().toStdString(),
              OmUnits::to_text(7 * daily, unit, -1, true, false));
    // Clearing the field stores -1. The total must become empty too, and not show 7 times -1.
    ui.minimumDailyField->setText("");
    EXPECT_DOUBLE_EQ(m_energy->get_minimum(), -1);
    EXPECT_EQ(ui.minimumDailyField->text().toStdString(), "");
    EXPECT_EQ(ui.minimumTotalField->text().toStdString(), "");
    // Monthly periods label the totals; a daily one hides them.
    choose(ui.periodCombo, 20);
    EXPECT_EQ(m_energy->get_period(), 20);
    EXPECT_EQ(ui.maximumTotalLabel->text().toStdString(), "Monthly");
    choose(ui.periodCombo, 0);
    EXPECT_TRUE(ui.minimumTotalField->isHidden());
    EXPECT_TRUE(ui.maximumTotalLabel->isHidden());
    // A calculated range locks the amount fields.
    ui.rdiCheckbox->setChecked(true);
    EXPECT_TRUE(m_energy->get_calculated());
    EXPECT_FALSE(ui.minimumDailyField->isEnabled());
    EXPECT_FALSE(ui.maximumTotalField->isEnabled());
    EXPECT_EQ(ui.maximumDailyField->text().toStdString(),
              OmUnits::to_text(m_energy->get_maximum(), unit, -1, true, false));
    // Choosing a value replaces the label typed before.
    ui.labelField->setText("My energy");
    EXPECT_EQ(m_energy->get_name(), "My energy");
    // Picks an entry other than the current one where there is one: from 0 it takes 1, from a
    // later entry it takes 0. A single entry leaves only 0.
    const int other = ui.valueCombo->count() > 1 ? (ui.valueCombo->currentIndex() == 0 ? 1 : 0) : 0;
    ui.valueCombo->setCurrentIndex(other);
    EXPECT_EQ(m_energy->get_name(), ui.valueCombo->itemText(other).toStdString());
    EXPECT_EQ(ui.labelField->text(), ui.valueCombo->itemText(other));
    // All the live writes of this test belong to the transaction opened by open_editor, so one
    // revert brings back the name from before.
    ASSERT_EQ(m_ririz->revert_object(m_energy->get_id()), OmErrC_ok);
    EXPECT_EQ(m_energy->get_name(), "Energy") << "the revert restores the target";
}

TEST_F(CalTargets, EditorCategoriesAndExclusion)
{
    auto editor = open_editor(*m_energy);
    Ui_OmDCalTargetEditQt& ui = editor->ui;
    // Names are split at commas and trimmed, and empty pieces are dropped, so the trailing comma
    // adds no third category.
    ui.categoryField->setText("  Fruit ,Bread,  ");
    EXPECT_EQ(m_energy->get_category(), (std::vector<std::string>{"Fruit", "Bread"}));
    ui.categoryField->setText("Fruit");
    // An added category goes after the existing text with ", " between, and the target is updated
    // as well.
    editor->category_added("Dairy");
    EXPECT_EQ(ui.categoryField->text().toStdString(), "Fruit, Dairy");
    EXPECT_EQ(m_energy->get_category(), (std::vector<std::string>{"Fruit", "Dairy"}));
    // An empty name must not leave a stray comma in the field.
    editor->category_added("");
    EXPECT_EQ(ui.categoryField->text().toStdString(), "Fruit, Dairy");
    // The starting value is read and then flipped, so the test holds whichever way the fixture
    // sets it.
    const bool excluded = m_energy->get_exclude();
    ui.excludeCheckbox->setChecked(!excluded);
    editor->cancel_pressed();
    EXPECT_EQ(m_energy->get_exclude(), excluded) << "Cancel leaves the exclusion";
    EXPECT_TRUE(m_energy->get_category().empty()) << "and the categories";

    answer_dialog<OmDCalTargetEditQt>(
        OmErrC_ok, [&](OmDCalTargetEditQt& d) { d.ui.excludeCheckbox->setChecked(!excluded); });
    // start_edit is used here in place of open_editor, because the test also needs the finished
    // operation and its undo name.
    ASSERT_EQ(OmDCalTargetEditQt::start_edit(*m_ririz, m_energy->get_id(), nullptr), OmErrC_ok);
    EXPECT_EQ(m_energy->get_exclude(), !excluded) << "OK stores it";
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Target");
}

TEST_F(CalTargets, EditorRelatedRowOnlyForMeasurements)
{
    OmDCalTarget* weight = cal().get_target_value(100);
    OmDCalTarget* height = cal().get_target_value(101);
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(height, nullptr);
    auto food = open_editor(*m_energy);
    EXPECT_TRUE(food->ui.relatedCombo->isHidden());
    // This ends the energy transaction before the one for weight is opened.
    food->cancel_pressed();

    auto editor = open_editor(*weight);
    Ui_OmDCalTargetEditQt& ui = editor->ui;
    EXPECT_FALSE(ui.relatedCombo->isHidden());
    ASSERT_GE(ui.relatedCombo->count(), 2);
    EXPECT_EQ(ui.relatedCombo->itemText(0).toStdString(), "<None>");
    // Entry 0 is "<None>". The rest must offer neither the target itself, which cannot relate to
    // itself, nor energy, which is not a measurement.
    for (int i = 1; i < ui.relatedCombo->count(); ++i) {
        EXPECT_NE(ui.relatedCombo->itemText(i).toStdString(), weight->get_name());
        EXPECT_NE(ui.relatedCombo->itemText(i).toStdString(), m_energy->get_name());
    }
    choose(ui.relatedCombo, height->get_id());
    // Checked both before and after OK: the choice is written at once, and OK must keep it.
    EXPECT_EQ(weight->get_related(), height->get_id());
    editor->ok_pressed();
    EXPECT_EQ(weight->get_related(), height->get_id());
}

TEST_F(CalTargets, ScreensGrab)
{
    OmDCalTargetListQt list(*m_ririz, nullptr);
    list.show();
    ASSERT_EQ(list.update_display(), OmErrC_ok);
    grab(list, "target_list");
    // A period longer than a day makes the editor show its total fields, so they appear in the
    // picture.
    m_energy->set_period(100);
    auto editor = open_editor(*m_energy);
    editor->show();
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    grab(*editor, "target_edit");
    // Each editor is cancelled after its picture, which ends its transaction before the next one
    // begins.
    editor->cancel_pressed();
    OmDCalTarget* weight = cal().get_target_value(100);
    auto measure = open_editor(*weight);
    measure->show();
    ASSERT_EQ(measure->update_display(), OmErrC_ok);
    grab(*measure, "target_edit_measurement");
    measure->cancel_pressed();
}

} // namespace
} // namespace caltest
