// The food and exercise editor: its transaction, the values table with
// recipe totals, serving and units changes, merging, and the chooser's add
// and web buttons that open it.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/omnumbereditqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"
#include "RovOzazo/qt/cal/omdservesizeqt.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omdinputlink.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace caltest
{
namespace
{

using ririztest::ResultRecorder;

// Fixture for driving the editor without a user. Tests either build a dialog through open() and
// call its handlers directly, or queue an answer with answer_dialog or answer_message before the
// call that brings the dialog up. The editor works on the item itself inside a transaction that
// edit_object starts, so a test that opens one has to finish it with ok_pressed, cancel_pressed,
// revert_object or an accepting Enter. Values are compared in the stored unit, which is why
// kilocalories go through in_base first.
class CalInputEdit : public CalMainFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already work on cal() and
        // m_ririz.
        CalMainFixture::SetUp();
        // This target is looked up, not created, so the assertion stops here instead of letting
        // food() and in_base() follow a null pointer later.
        m_foodEnergy = cal().get_target_value(145);
        ASSERT_NE(m_foodEnergy, nullptr);
        m_protein = ensure_target(8, "Protein", true, false);
        ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
        // Completed as an operation of its own, so the set-up is not still pending when a test
        // starts editing an item.
        ASSERT_EQ(m_ririz->complete_operation("Protein"), OmErrC_ok) << last_error();
    }
    void TearDown() override
    {
        // A test may leave an open_url hook that captures one of its local variables by reference.
        // Those locals are gone by now, so the hook has to go before anything else runs.
        om_reset_screen_hooks();
        CalMainFixture::TearDown();
    }
    // The table row of a target, -1 when it has none.
    static int row_of_target(const OmTableWidgetQt& t, int id)
    {
        // Rows 0 and 1 hold the serving amount and its units, so the targets start at row 2.
        for (int r = 2; r < t.rowCount(); ++r) {
            if (t.get_id(r, 0).m_id == id) {
                return r;
            }
        }
        return -1;
    }
    static std::string cell(const OmTableWidgetQt& t, int row, int column)
    {
        return t.get_value(row, column);
    }
    // Opens the editor on an item in its transaction; the test ends it.
    std::unique_ptr<OmDInputEditQt> open(OmDInput& item)
    {
        // A function that returns a value cannot use ASSERT, so a failure here is recorded and the
        // dialog is still built. The dialog keeps working on the caller's item, so tests can look
        // at the item directly while the editor is open.
        EXPECT_EQ(m_ririz->edit_object(item.get_id(), false, -1), OmErrC_ok) << last_error();
        auto dialog = std::make_unique<OmDInputEditQt>(*m_ririz, item, item.is_food(), false, false,
                                                       false, false, nullptr);
        EXPECT_EQ(dialog->update_display(), OmErrC_ok) << last_error();
        return dialog;
    }
    // Makes a food whose energy belongs to one serving: 50 with a size of 100 g means 50 kcal per
    // 100 g. Callers pass -1 for a dish with no energy of its own, and 0 for one known to have
    // none. The change is left open, so the caller completes the operation before opening an
    // editor.
    OmDInput* food(const std::string& name, double size, const std::string& units, double kcal)
    {
        OmDInput* item = make_input(name, true, -1);
        item->set_servingsize(size, false);
        item->set_servingunits(units);
        item->set_input_target(m_foodEnergy->get_id(), in_base(kcal), cal(), false);
        return item;
    }
    // A food energy in the stored unit.
    double in_base(double kcal) const
    {
        return OmUnits::from_unit(kcal, m_foodEnergy->get_units());
    }
    int count_inputs() const { return m_ririz->calC().get_ninputs(); }

    // Both pointers are borrowed: SetUp fills them in and the fixture does not delete them.
    const OmDCalTarget* m_foodEnergy = nullptr;
    OmDCalTarget* m_protein = nullptr;
};

// --- Transaction and answers ---------------------------------------------------

TEST_F(CalInputEdit, NewItemCancelRemovesItAndOkDeliversItsId)
{
    // Taken before the editor starts, because a new item is already in the data while its dialog
    // is showing. Cancel has to bring the count back to this number.
    const int before = count_inputs();
    // Queued before start_edit, since the dialog has already been answered when that call returns.
    // The checks in the lambda run while the dialog is open.
    answer_dialog<OmDInputEditQt>(OmErrC_okCancel, [&](OmDInputEditQt& d) {
        EXPECT_EQ(count_inputs(), before + 1); // stored before the dialog shows
        EXPECT_EQ(d.windowTitle().toStdString(), "Edit Food");
        EXPECT_NE(d.table->cellWidget(1, 0), nullptr); // the units combo of a new item
        // A new item's amount can be typed straight into the cell. An existing item has the same
        // cell locked, with a button over it.
        EXPECT_TRUE(d.table->item(0, 0)->flags() & Qt::ItemIsEditable);
    });
    ResultRecorder recorder;
    // An id of -1 asks for a new item. The slot is given as text in the form Qt's SLOT macro
    // produces, where the leading 1 marks a slot.
    ASSERT_EQ(OmDInputEditQt::start_edit(*m_ririz, -1, false, true, false, false, false, &recorder,
                                         "1finished(int)", nullptr),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(count_inputs(), before);
    // A cancelled new item reports -1, as its id no longer leads to anything.
    ASSERT_EQ(recorder.m_results, std::vector<int>{-1});

    // The same call with the fourth argument false edits an exercise, which changes the title and
    // the serving label and brings up a check box that stays hidden for a food.
    answer_dialog<OmDInputEditQt>(OmErrC_ok, [](OmDInputEditQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Edit Exercise");
        EXPECT_EQ(d.servingNameLabel->text().toStdString(), "Session Name");
        EXPECT_FALSE(d.bmrCheckbox->isHidden());
        d.nameField->setText("Rowing");
    });
    ASSERT_EQ(OmDInputEditQt::start_edit(*m_ririz, -1, false, false, false, false, false, &recorder,
                                         "1finished(int)", nullptr),
              OmErrC_ok);
    // The recorder is shared by both runs, so the answer of the second one is at index 1.
    ASSERT_EQ(recorder.m_results.size(), 2U);
    const OmDInput* added = cal().get_input_id(recorder.m_results[1]);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->get_name(), "Rowing");
    // Creating the item and naming it end up under one undo step.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Input");

    // An id without an item has to come back as an error. No dialog answer is queued for this
    // call.
    EXPECT_NE(OmDInputEditQt::start_edit(*m_ririz, 987654, false, true, false, false, false,
                                         nullptr, "", nullptr),
              OmErrC_ok);
}

TEST_F(CalInputEdit, ExistingItemShowsFixedServingAndValuesOnlyHidesTheDetails)
{
    // Changing the serving of an existing item raises the question of whether its values scale
    // along, so the amount is locked and grey.
    auto d = open(*m_toast);
    EXPECT_FALSE(d->table->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(d->table->item(0, 0)->background().color(), QColor(220, 220, 220));
    // The cell has two layers: the table item carries the flags and the colour, and the button is
    // the widget set on top of it.
    EXPECT_NE(qobject_cast<QPushButton*>(d->table->cellWidget(0, 0)), nullptr);
    EXPECT_EQ(d->table->verticalHeaderItem(0)->text().toStdString(), "Amount");
    EXPECT_EQ(d->table->verticalHeaderItem(1)->text().toStdString(), "Units");
    const int row = row_of_target(*d->table, m_protein->get_id());
    ASSERT_GE(row, 0);
    EXPECT_EQ(d->table->verticalHeaderItem(row)->text().toStdString(), "Protein (g)");
    EXPECT_TRUE(d->bmrCheckbox->isHidden());
    // Neither Ok nor Cancel was pressed, so the transaction from open() is ended by hand. The next
    // edit_object on the same item needs that.
    EXPECT_EQ(m_ririz->revert_object(m_toast->get_id()), OmErrC_ok);

    // Built by hand, because open() passes false for the flags that this reduced form needs.
    EXPECT_EQ(m_ririz->edit_object(m_toast->get_id(), false, -1), OmErrC_ok);
    OmDInputEditQt values(*m_ririz, *m_toast, true, false, true, false, true, nullptr);
    ASSERT_EQ(values.update_display(), OmErrC_ok);
    EXPECT_TRUE(values.categoryField->isHidden());
    EXPECT_TRUE(values.servingNameField->isHidden());
    EXPECT_TRUE(values.editCombo->isHidden());
    // The add button is not created at all in this form, while the fields above exist and are
    // hidden. Code that touches the button has to check the pointer.
    EXPECT_EQ(values.addButton, nullptr);
    EXPECT_NE(values.mergeButton, nullptr);
    EXPECT_NE(values.dbButton, nullptr);
    EXPECT_EQ(m_ririz->revert_object(m_toast->get_id()), OmErrC_ok);
}

// --- Recipe totals ----------------------------------------------------------------

TEST_F(CalInputEdit, RecipeTotalsScaleByTheComponentsServing)
{
    OmDInput* stock = food("Stock", 100, "g", 50);
    OmDInput* soup = food("Soup", 1, "bowl", -1);
    soup->set_input_target(m_foodEnergy->get_id(), -1, cal(), false);
    ASSERT_EQ(m_ririz->complete_operation("Foods"), OmErrC_ok);
    auto d = open(*soup);
    // A new component starts with its own serving as the amount, here 100 g, so it counts once
    // until the user types something else.
    d->recipe_added(stock->get_id());
    ASSERT_EQ(soup->get_nlinked(), 1);
    EXPECT_EQ(soup->get_linked_no(0)->get_amount(), 100); // one serving of it
    // Used at 200 g: factor 2.
    d->table->item(0, 1)->setText("200");
    const int row = row_of_target(*d->table, m_foodEnergy->get_id());
    ASSERT_GE(row, 0);
    // Column 0 holds the dish's own values, then comes one column for each component, and the
    // total is last: 1 + 1 + 1 = 3.
    ASSERT_EQ(d->table->columnCount(), 3);
    EXPECT_EQ(d->table->horizontalHeaderItem(1)->text().toStdString(), "Stock");
    EXPECT_EQ(d->table->horizontalHeaderItem(2)->text().toStdString(), "Total");
    // Stock has 50 kcal in 100 g, so 200 g give 200 / 100 * 50 = 100. The soup's own energy is
    // unset and adds nothing, so the total is 100 as well.
    EXPECT_EQ(cell(*d->table, row, 1), "100");
    EXPECT_EQ(cell(*d->table, row, 2), "100");
    EXPECT_EQ(d->table->item(row, 2)->background().color(), QColor(220, 255, 255));

    // A component in other units than its serving shows both, on red.
    stock->set_servingunits("cups");
    // The serving units were changed directly on the item, so the table is refilled by hand. The
    // link still holds g while the serving now says cups, and the factor between them can no
    // longer be taken for granted.
    ASSERT_EQ(d->fill_totals(), OmErrC_ok);
    EXPECT_EQ(cell(*d->table, 1, 1), "g/cups");
    EXPECT_EQ(d->table->item(1, 1)->background().color(), QColor(255, 0, 0));

    d->ok_pressed();
    // The amount typed into the table has reached the link and replaced the 100 that recipe_added
    // put there.
    EXPECT_EQ(soup->get_linked_no(0)->get_amount(), 200);
}

// A component's amount is shown and read through the locale: "250,5" typed
// where the decimal mark is a comma is 250.5, never 0.
TEST_F(CalInputEdit, ComponentAmountsReadBackThroughTheLocale)
{
    struct Case {
        const char* decimal;
        const char* typed;
        double amount;
        const char* shown;
    };
    const Case cases[] = {{".", "250.5", 250.5, "250.5"}, {",", "250,5", 250.5, "250,5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        omlocale()->set_decimal(c.decimal);
        // The group separator is switched together with the decimal mark, so that the two are
        // never the same character. With a decimal comma the group mark is a point.
        omlocale()->set_groupsep(std::string(c.decimal) == "," ? "." : ",");
        OmDInput* stock = food("Stock", 100, "g", 50);
        OmDInput* soup = food("Soup", 1, "bowl", -1);
        ASSERT_EQ(m_ririz->complete_operation("Foods"), OmErrC_ok);
        auto d = open(*soup);
        d->recipe_added(stock->get_id());
        ASSERT_EQ(soup->get_nlinked(), 1);
        d->table->item(0, 1)->setText(c.typed);
        d->ok_pressed();
        // An exact comparison works here because 250.5 has an exact binary form.
        EXPECT_EQ(soup->get_linked_no(0)->get_amount(), c.amount);
        // Opened a second time to see the other direction: the stored number is turned back into
        // text with the decimal mark of the case.
        auto again = open(*soup);
        EXPECT_EQ(again->table->item(0, 1)->text().toStdString(), c.shown);
        again->cancel_pressed();
    }
    // The locale object is shared with other code, so the marks go back to a decimal point and a
    // group comma.
    omlocale()->set_decimal(".");
    omlocale()->set_groupsep(",");
}

// Energy is summed through nested recipes, and the component columns stay in step with the links
// when one is removed. Salt is in stock, stock is in base, and all three are also put into the
// soup directly.
TEST_F(CalInputEdit, ThreeLevelRecipeAndDeletingTheMiddleComponentReindexes)
{
    OmDInput* salt = food("Salt", 1, "g", 0);
    OmDInput* stock = food("Stock", 100, "g", 50);
    OmDInput* base = food("Base", 100, "g", 10);
    OmDInput* soup = food("Soup", 1, "bowl", -1);
    // These links are made on the items themselves and completed as an operation before the editor
    // opens, so they are not part of the edit that is cancelled at the end.
    ASSERT_EQ(stock->add_link(*salt), OmErrC_ok);
    ASSERT_EQ(base->add_link(*stock), OmErrC_ok);
    ASSERT_EQ(m_ririz->complete_operation("Foods"), OmErrC_ok);
    auto d = open(*soup);
    // The order decides the columns: salt is in column 1, base in 2, stock in 3 and the total in
    // 4. Base is in the middle so that deleting it makes stock move.
    for (const OmDInput* part : {salt, base, stock}) {
        d->recipe_added(part->get_id());
    }
    ASSERT_EQ(soup->get_nlinked(), 3);
    const int row = row_of_target(*d->table, m_foodEnergy->get_id());
    // Base holds 10 of its own and 50 from one serving of stock.
    EXPECT_EQ(cell(*d->table, row, 2), "60");
    // Salt gives 0, base 60 and stock 50, which makes 110. Stock counts twice, once on its own and
    // once inside base.
    EXPECT_EQ(cell(*d->table, row, 4), "110");

    // Row 1 of a component column holds the button that removes it. Column 2 belongs to link index
    // 1, since column 0 is the dish itself.
    auto* middle = qobject_cast<QPushButton*>(d->table->cellWidget(1, 2));
    ASSERT_NE(middle, nullptr);
    middle->click();
    ASSERT_EQ(soup->get_nlinked(), 2);
    EXPECT_EQ(soup->get_linked_no(0)->get_id(), salt->get_id());
    EXPECT_EQ(soup->get_linked_no(1)->get_id(), stock->get_id());
    EXPECT_EQ(d->table->horizontalHeaderItem(2)->text().toStdString(), "Stock");
    // Each button finds its link through the linkIndex property. Stock was link 2 and is now link
    // 1; a button that kept the old number would point past the end of the list.
    auto* last = qobject_cast<QPushButton*>(d->table->cellWidget(1, 2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->property("linkIndex").toInt(), 1);
    // Cancel takes back the three additions as well as the deletion, so the soup is left with no
    // links, as it was when the editor opened.
    d->cancel_pressed();
    EXPECT_EQ(soup->get_nlinked(), 0);
}

// A recipe must not contain itself, directly or through another food, as its totals would then
// depend on themselves. Here A already holds B, so putting A into B would close the loop.
TEST_F(CalInputEdit, RecipeCyclesAreRefused)
{
    OmDInput* a = food("A", 100, "g", 10);
    OmDInput* b = food("B", 100, "g", 10);
    ASSERT_EQ(a->add_link(*b), OmErrC_ok);
    ASSERT_EQ(m_ririz->complete_operation("Foods"), OmErrC_ok);
    auto d = open(*b);
    // A refusal shows a message box, so an answer is queued ahead of each of the two refused
    // calls.
    answer_message(OmMessageBox::C_Ok);
    d->recipe_added(a->get_id()); // A holds B
    answer_message(OmMessageBox::C_Ok);
    d->recipe_added(b->get_id()); // itself
    EXPECT_EQ(b->get_nlinked(), 0);
    // A food outside the loop is still accepted after two refusals, and without a message.
    d->recipe_added(m_toast->get_id());
    EXPECT_EQ(b->get_nlinked(), 1);
    d->cancel_pressed();
}

// --- Values read back ------------------------------------------------------------

TEST_F(CalInputEdit, UntouchedValuesKeepTheirStoredPrecision)
{
    // This value, like the serving size below, has more digits than a table cell would normally
    // show. Writing the displayed text back would round it.
    const double exact = 12.3456789012;
    m_toast->set_input_target(m_protein->get_id(), exact, cal(), false);
    m_toast->set_servingsize(33.3333333, false);
    ASSERT_EQ(m_ririz->complete_operation("Exact"), OmErrC_ok);
    auto d = open(*m_toast);
    // Refresh, reread and Ok each get a chance to write the cells back. The checks after them
    // compare exactly, because even a tiny rounding would mean that an untouched cell was stored.
    d->refresh_pressed();
    d->reread();
    d->ok_pressed();
    EXPECT_EQ(m_toast->get_input_target(m_protein->get_id()), exact);
    EXPECT_EQ(m_toast->get_servingsize(), 33.3333333);

    // A typed value is stored, in another unit of the family too.
    d = open(*m_toast);
    const int row = row_of_target(*d->table, m_foodEnergy->get_id());
    auto* field = qobject_cast<OmLineEditQt*>(d->table->cellWidget(row, 0));
    ASSERT_NE(field, nullptr);
    // An emptied field means that there is no value, which is stored as a negative number and
    // differs from 0. The item changes at once, before Ok.
    field->setText("");
    EXPECT_LT(m_toast->get_input_target(m_foodEnergy->get_id()), 0);
    // A unit typed with the number takes the place of the one the row displays. The amount is
    // converted from kJ, so it comes to about 239 kcal and not 1000.
    field->setText("1000 kJ");
    EXPECT_NEAR(m_toast->get_input_target(m_foodEnergy->get_id()),
                OmUnits::from_unit(1000, OmUnits::unit_code("kJ")), 1e-6);
    d->cancel_pressed();
}

TEST_F(CalInputEdit, EnergyFromMetsIsNeverOverwrittenByTheTable)
{
    ensure_target(130, "Time", false, true);
    // METs work out the energy only where the overall energy counts exercise.
    m_energy->set_exercise(true);
    // Resolved again after the new target and the changed flag, before the targets are looked up
    // and used.
    ASSERT_EQ(cal().resolve_targets(), OmErrC_ok);
    const OmDCalTarget* time = cal().get_target_value(130);
    const OmDCalTarget* burn = cal().get_target_value(150);
    m_run->set_mets(8);
    ASSERT_EQ(m_ririz->complete_operation("Mets"), OmErrC_ok);
    // The test depends on this: if the energy were not worked out from the METs, the rest would
    // show nothing about derived values.
    ASSERT_TRUE(m_run->target_is_derived(burn->get_id(), cal()));
    auto d = open(*m_run);
    EXPECT_FALSE(d->metsField->isHidden());
    const int timeRow = row_of_target(*d->table, time->get_id());
    const int burnRow = row_of_target(*d->table, burn->get_id());
    ASSERT_GE(timeRow, 0);
    ASSERT_GE(burnRow, 0);
    auto* burnField = qobject_cast<OmLineEditQt*>(d->table->cellWidget(burnRow, 0));
    ASSERT_NE(burnField, nullptr);
    // Read-only stops the user from typing, but setText still works from code. That lets the test
    // plant a wrong number in the field.
    EXPECT_TRUE(burnField->isReadOnly());
    burnField->setText("1"); // a stale display text
    // Changing the time makes the editor take in the table while the energy field still says 1.
    // The stored energy has to follow the new time and not that text.
    qobject_cast<OmLineEditQt*>(d->table->cellWidget(timeRow, 0))->setText("1:00");
    const double derived = m_run->calories_for_time(m_run->get_input_target(time->get_id()), cal());
    // Without this check, a time that was not read could let the next comparison pass as 0 against
    // 0.
    EXPECT_GT(derived, 0);
    EXPECT_NEAR(m_run->get_input_target(burn->get_id()), derived, 1e-6);
    d->cancel_pressed();
}

// --- Serving and units ---------------------------------------------------------

TEST_F(CalInputEdit, ServingSizeChangeRescalesOnlyWhenAsked)
{
    struct Case {
        bool rescale;
        double size;
        double servingAfter;
        double energyFactor;
    };
    // Going from 1 to 2 with rescaling turns 80 kcal into 160. Without rescaling the size becomes
    // 2 and the energy stays at 80. A size of 0 is not taken, so both keep their old values.
    const Case cases[] = {{true, 2, 2, 2}, {false, 2, 2, 1}, {true, 0, 1, 1}};
    for (const Case& c : cases) {
        OmDInput* item = food("Egg", 1, "each", 80);
        ASSERT_EQ(m_ririz->complete_operation("Egg"), OmErrC_ok);
        auto d = open(*item);
        if (c.rescale) {
            d->change_size_all(c.size, true);
        } else {
            d->change_size_portion(c.size, true);
        }
        EXPECT_EQ(item->get_servingsize(), c.servingAfter);
        EXPECT_NEAR(item->get_input_target(m_foodEnergy->get_id()), in_base(80) * c.energyFactor,
                    1e-9);
        d->cancel_pressed();
    }
}

TEST_F(CalInputEdit, UnitsChangeProposesAConversion)
{
    struct Case {
        const char* from;
        double size;
        const char* to;
        double proposed;
        const char* prompt;
    };
    // Grams to kilograms is a true conversion, 250 / 1000 = 0.25. From ml to g the number is
    // carried over one to one. Cups to g has no known factor, so the old number is offered with a
    // prompt that asks for help.
    const Case cases[] = {
        {"g", 250, "kg", 0.25, "Just to confirm: 250.000000 g should convert to this number of kg"},
        {"ml", 200, "g", 200, "Just to confirm: 200.000000 ml should convert to this number of g"},
        {"cups", 2, "g", 2, "I might need some help here: 2.000000 cups converts to how many g?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        OmDInput* item = food("Rice", c.size, c.from, 100);
        ASSERT_EQ(m_ririz->complete_operation("Rice"), OmErrC_ok);
        auto d = open(*item);
        std::string prompt;
        // Starts at a value that no case proposes, so a number dialog that did not appear fails
        // the check below.
        double shown = -1;
        answer_dialog<OmNumberEditQt>(OmErrC_ok, [&](OmNumberEditQt& n) {
            prompt = n.numberLabel->text().toStdString();
            shown = n.numberField->text().toDouble();
        });
        // The number dialog is answered with Ok and its proposal left alone, so the new units and
        // the proposed size are both taken over.
        d->change_units_confirm(c.to);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_NEAR(shown, c.proposed, 1e-9);
        EXPECT_EQ(item->get_servingunits(), c.to);
        EXPECT_NEAR(item->get_servingsize(), c.proposed, 1e-9);
        d->cancel_pressed();
    }
}

// --- Merge ----------------------------------------------------------------------

TEST_F(CalInputEdit, MergeWaitsForOkAndNeverMergesAnItemIntoItself)
{
    const int appleId = m_apple->get_id();
    // Counts the diary records that refer to an item. A merge hands records from one item to the
    // other, so these counts show whether it has happened.
    auto records_of = [this](int id) {
        int n = 0;
        for (const OmDRecord* r : cal().get_data().m_records.get_objects()) {
            n += r->get_input() == id ? 1 : 0;
        }
        return n;
    };
    const int apples = records_of(appleId);
    const int toasts = records_of(m_toast->get_id());
    // With no apple records to begin with, the sums below could not tell a merge from no merge.
    ASSERT_GT(apples, 0);

    auto d = open(*m_toast);
    d->merge_selected(m_toast->get_id());
    answer_message(OmMessageBox::C_Ok);
    // The confirmation is passed in directly, with the item as its own partner. Even an Ok leaves
    // the pending merge at -1.
    d->merge_complete(OmMessageBox::C_Ok, OmId(m_toast->get_id(), -1, -1));
    EXPECT_EQ(d->get_pending_merge(), -1);
    // With another item, Ok merely notes its id as pending. No data moves until the editor itself
    // is accepted, so the cancel below leaves the apple and its records in place.
    d->merge_complete(OmMessageBox::C_Ok, OmId(appleId, -1, -1));
    EXPECT_EQ(d->get_pending_merge(), appleId);
    d->cancel_pressed();
    EXPECT_NE(cal().get_input_id(appleId), nullptr);
    EXPECT_EQ(records_of(appleId), apples);

    d = open(*m_toast);
    // Declining the confirmation leaves nothing pending.
    d->merge_complete(OmMessageBox::C_Cancel, OmId(appleId, -1, -1));
    EXPECT_EQ(d->get_pending_merge(), -1);
    d->merge_complete(OmMessageBox::C_Ok, OmId(appleId, -1, -1));
    d->ok_pressed();
    // Ok carries out the pending merge: the apple is gone and its records now count for the toast,
    // so the toast has the sum of both.
    EXPECT_EQ(cal().get_input_id(appleId), nullptr);
    EXPECT_EQ(records_of(m_toast->get_id()), toasts + apples);
}

TEST_F(CalInputEdit, ReturnInTheLastRowAcceptsAnExistingItemOnly)
{
    auto d = open(*m_toast);
    const int last = d->table->rowCount() - 1;
    // Enter in the row above the last leaves the editor open.
    d->enter_pressed(last - 1, 0);
    EXPECT_FALSE(d->is_closing());
    d->enter_pressed(last, 0);
    EXPECT_TRUE(d->is_closing());
    // Accepting with Enter has also ended the transaction, so there is nothing left to revert.
    EXPECT_FALSE(m_toast->is_edited());
}

// --- Chooser: add and web -------------------------------------------------------

TEST_F(CalInputEdit, ChooserAddOpensTheEditorAndChoosesTheNewItem)
{
    OmDInputSelectQt chooser(*m_ririz, false, false, false, "", "", nullptr, nullptr);
    ASSERT_NE(chooser.addButton, nullptr);
    EXPECT_EQ(chooser.addButton->toolTip().toStdString().rfind("Add a new exercise.", 0), 0U);
    ResultRecorder recorder;
    // The chooser is built here directly and not through a call that takes a receiver and a slot,
    // so its result is picked up from the closing signal.
    QObject::connect(&chooser, &OmDialogQt::finished_closing, &recorder, &ResultRecorder::finished);
    answer_dialog<OmDInputEditQt>(OmErrC_ok,
                                  [](OmDInputEditQt& d) { d.nameField->setText("Swim"); });
    // One call does both steps: it runs the editor for a new item, then closes the chooser with
    // that item's id as the result.
    chooser.add_pressed();
    ASSERT_EQ(recorder.m_results.size(), 1U);
    const OmDInput* swim = cal().get_input_id(recorder.m_results[0]);
    ASSERT_NE(swim, nullptr);
    EXPECT_EQ(swim->get_name(), "Swim");

    // With the fourth argument true and an item given, the add and web buttons are not created, so
    // both pointers stay null.
    OmDInputSelectQt refresh(*m_ririz, true, false, true, "", "", m_toast, nullptr);
    EXPECT_EQ(refresh.addButton, nullptr);
    EXPECT_EQ(refresh.webButton, nullptr);
}

TEST_F(CalInputEdit, WebButtonOpensOnlyWebAddresses)
{
    std::vector<std::string> opened;
    // Stands in for the real browser: it notes the address and reports success. It refers to a
    // local vector, which is why TearDown resets the hooks.
    om_screen_hooks().open_url = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    struct Case {
        const char* typed;
        bool stored;
    };
    const Case cases[] = {
        {"", false},
        {"file:///usr/share/applications/x.desktop", false},
        {"javascript:alert(1)", false},
        {"https://food.example/search?q=", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied on each pass, because web_pressed asks for an address when none is stored.
        omparam()->set_system_value(OmCalMgr::C_ParamWebSearch, "");
        OmDInputSelectQt chooser(*m_ririz, true, false, false, "", "", nullptr, nullptr);
        std::string placeholder;
        answer_dialog<OmDetailsEditQt>(OmErrC_ok, [&](OmDetailsEditQt& d) {
            placeholder = d.detailsField->placeholderText().toStdString();
            d.detailsField->setPlainText(QString::fromUtf8(c.typed));
        });
        // A refused address brings up a message that needs an answer. Leaving the text empty ends
        // without one, so nothing is queued for that case.
        if (*c.typed != '\0' && !c.stored) {
            answer_message(OmMessageBox::C_Ok);
        }
        // An accepted address leads on to the food editor, which is cancelled here as the address
        // is what counts.
        if (c.stored) {
            answer_dialog<OmDInputEditQt>(OmErrC_okCancel, [](OmDInputEditQt& d) {
                EXPECT_TRUE(d.webTextField->maximumWidth() > 1 || d.width() < 800);
            });
        }
        chooser.web_pressed();
        EXPECT_EQ(placeholder.rfind("You don't have a web search URL set up yet.\n1. Open", 0), 0U);
        EXPECT_EQ(omparam()->get_system_value(OmCalMgr::C_ParamWebSearch), c.stored ? c.typed : "");
        // The list is cleared after each pass, so this counts the openings of the current case
        // alone.
        EXPECT_EQ(opened.size(), c.stored ? 1U : 0U);
        opened.clear();
    }
    // An address stored some other way is not opened either.
    omparam()->set_system_value(OmCalMgr::C_ParamWebSearch, "file:///bin/sh");
    // The setting was written without going through the dialog, so the address has to be checked
    // again at the moment of opening. A message is the one thing expected here.
    OmDInputSelectQt chooser(*m_ririz, true, false, false, "", "", nullptr, nullptr);
    answer_message(OmMessageBox::C_Ok);
    chooser.web_pressed();
    EXPECT_TRUE(opened.empty());
}

TEST_F(CalInputEdit, TransferredFoodOpensTheEditorWhenAskedAndCancelRemovesIt)
{
    OmNuttab* nuttab = OmCalMgr::get_altdb();
    // The order matters: an earlier load has to be over before a new one starts, wait_load then
    // waits for the new one, and nuttab_loaded is called by hand to finish it before the table is
    // read.
    ASSERT_TRUE(wait_until([nuttab] { return !nuttab->is_loading(); }));
    ASSERT_EQ(nuttab->read_nuttab(*m_ririz, ""), OmErrC_ok) << last_error();
    nuttab->wait_load();
    nuttab->nuttab_loaded();
    const OmCalMgr& table = nuttab->calC();
    // Each of the three cases takes a different entry, so indexes 0 to 2 have to exist.
    ASSERT_GT(table.get_ninputs(), 2);
    struct Case {
        const char* setting;
        int editorAnswer; // -1: no editor expected
        bool kept;
    };
    const Case cases[] = {{"1", OmErrC_okCancel, false}, {"1", OmErrC_ok, true}, {"0", -1, true}};
    int next = 0;
    for (const Case& c : cases) {
        // A food not taken over before: one already taken is found again.
        const int entry = table.get_input_no(next++)->get_id();
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.editorAnswer));
        omparam()->set_system_value(OmCalMgr::C_ParamEditTransferredFood, c.setting);
        const int before = count_inputs();
        OmDInputSelectQt chooser(*m_ririz, true, false, false, "", "", nullptr, nullptr);
        ResultRecorder recorder;
        QObject::connect(&chooser, &OmDialogQt::finished_closing, &recorder,
                         &ResultRecorder::finished);
        chooser.inputList->m_selected.add(OmId(entry, -1, -1));
        // With no external name on the table, the serving size is asked for before the food is
        // taken over, so that dialog is answered first.
        if (table.get_external().empty()) {
            answer_dialog<OmDServeSizeQt>(OmErrC_ok, [](OmDServeSizeQt&) {});
        }
        bool edited = false;
        // When no editor is expected, no answer is queued and edited stays false.
        if (c.editorAnswer != -1) {
            answer_dialog<OmDInputEditQt>(c.editorAnswer,
                                          [&edited](OmDInputEditQt&) { edited = true; });
        }
        ASSERT_EQ(chooser.add_from_other(entry), OmErrC_ok) << last_error();
        EXPECT_EQ(edited, c.editorAnswer != -1);
        ASSERT_EQ(recorder.m_results.size(), 1U);
        EXPECT_EQ(count_inputs(), before + (c.kept ? 1 : 0));
        if (c.kept) {
            EXPECT_NE(cal().get_input_id(recorder.m_results[0]), nullptr);
        } else {
            // A cancelled transfer reports 0, unlike the -1 from cancelling a new item in
            // start_edit.
            EXPECT_EQ(recorder.m_results[0], 0);
        }
    }
}

TEST_F(CalInputEdit, ScreensAsPictures)
{
    OmDInput* stock = food("Chicken Stock", 100, "g", 50);
    OmDInput* soup = food("Chicken Soup", 1, "bowl", -1);
    ASSERT_EQ(m_ririz->complete_operation("Foods"), OmErrC_ok);
    auto d = open(*soup);
    d->recipe_added(stock->get_id());
    d->recipe_added(m_toast->get_id());
    // A fixed size keeps the picture's dimensions from depending on the layout's own choice.
    d->resize(856, 653);
    d->show();
    grab(*d, "inputedit_recipe");
    d->cancel_pressed();
    OmDInputSelectQt chooser(*m_ririz, true, false, false, "", "", nullptr, nullptr);
    ASSERT_EQ(chooser.update_display(), OmErrC_ok);
    chooser.show();
    grab(chooser, "inputselect");
}

// The serving-size dialog: liquids only for a food with a specific
// gravity, one click on a standard serve answers it, and a typed size is
// weighed in its unit.
TEST_F(CalInputEdit, ServingSizeDialogWeighsTheChosenServe)
{
    const int grams = OmUnits::unit_code("g");
    struct Case {
        const char* note;
        double gravity;
        const char* click; // a row's comment, or none to type
        const char* typedSize;
        const char* typedUnit;
        int rows;
        const char* name;
        double size;
        const char* unit;
        double weight;
    };
    // A size in ml is weighed with the specific gravity: 250 * 1.03 = 257.5 g. A size in kg is
    // plain conversion, 2 * 1000 = 2000 g. A gravity above 0 also adds the liquid serves, 20 rows
    // in place of 15.
    const Case cases[] = {
        {"solid, a fruit", 0.0, "Fruit (medium)", nullptr, nullptr, 15, "Piece", 150, "g", 150},
        {"liquid, a cup", 1.03, "Cup", nullptr, nullptr, 20, "Cup", 250, "ml", 257.5},
        {"typed in kg", 0.0, nullptr, "2", "kg", 15, "Serve", 2, "kg", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ResultRecorder recorder;
        int rows = -1;
        bool hasMl = true;
        answer_dialog<OmDServeSizeQt>(OmErrC_ok, [&](OmDServeSizeQt& d) {
            rows = d.serveList->topLevelItemCount();
            // Without a specific gravity a volume cannot be turned into a weight, so ml is not
            // offered for solids.
            hasMl = d.unitsCombo->findText("ml") >= 0;
            EXPECT_EQ(d.serveNameField->get_text(), "Serve") << "an empty name shows Serve";
            if (c.click != nullptr) {
                // The rows have no dependable position until the window is on screen, and the
                // click below needs real coordinates.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, omtest::C_EventWaitMs));
                for (int r = 0; r < d.serveList->topLevelItemCount(); ++r) {
                    QTreeWidgetItem* row = d.serveList->topLevelItem(r);
                    if (row->text(1) == c.click) {
                        // Scrolled into view first, because visualItemRect gives a place in the
                        // viewport and a row further down could lie outside the part that can be
                        // clicked.
                        d.serveList->scrollToItem(row);
                        const QRect cell = d.serveList->visualItemRect(row);
                        // Five pixels inside column 1, the column that holds the comment, with the
                        // height taken from the middle of the row.
                        const int x = d.serveList->header()->sectionViewportPosition(1) + 5;
                        QTest::mouseClick(d.serveList->viewport(), Qt::LeftButton, {},
                                          QPoint(x, cell.center().y()));
                        // The click has already answered the dialog, so the search stops here.
                        break;
                    }
                }
                EXPECT_TRUE(d.is_closing()) << "one click answers";
            } else {
                d.sizeField->set_text(c.typedSize, false);
                d.unitsCombo->setCurrentIndex(d.unitsCombo->findText(c.typedUnit));
            }
        });
        // The receiver gets just the answer code. The chosen name, size, units and weight are read
        // afterwards through the static getters, which hold the values of the latest call.
        ASSERT_EQ(OmDServeSizeQt::get_serving_size(1, "", grams, c.gravity, &recorder,
                                                   "1finished(int)", nullptr),
                  OmErrC_ok);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(hasMl, c.gravity > 0);
        EXPECT_EQ(recorder.m_results, std::vector<int>{OmErrC_ok});
        EXPECT_EQ(OmDServeSizeQt::get_serving_name(), c.name);
        EXPECT_DOUBLE_EQ(OmDServeSizeQt::get_serving_size(), c.size);
        EXPECT_EQ(OmDServeSizeQt::get_units(), OmUnits::unit_code(c.unit));
        EXPECT_NEAR(OmDServeSizeQt::get_weight(), c.weight, 1e-9);
    }
    // Cancel answers okCancel and leaves the values the dialog opened with.
    ResultRecorder recorder;
    answer_dialog<OmDServeSizeQt>(OmErrC_okCancel, [](OmDServeSizeQt& d) {
        // The %g format shows six significant digits, so 0.333333333 appears as 0.333333.
        EXPECT_EQ(d.sizeField->get_text(), omlocale()->to_string(0.333333, "%g"));
    });
    ASSERT_EQ(OmDServeSizeQt::get_serving_size(0.333333333, "Slice", grams, 0, &recorder,
                                               "1finished(int)", nullptr),
              OmErrC_ok);
    EXPECT_EQ(recorder.m_results, std::vector<int>{OmErrC_okCancel});
    // The weight is 1 and not the 2000 left by the last case, so opening the dialog has set the
    // shared values afresh and Cancel has kept them.
    EXPECT_DOUBLE_EQ(OmDServeSizeQt::get_weight(), 1.0);
    EXPECT_EQ(OmDServeSizeQt::get_serving_name(), "Slice");
}

} // namespace
} // namespace caltest
