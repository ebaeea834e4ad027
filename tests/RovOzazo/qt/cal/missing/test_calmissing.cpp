// The missing-values chain of the calorie window: a one-off record's
// values typed in its editor are kept, and the chain always ends; a picked
// notification starts the check, or the recording of a missing meal.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"

#include <QLineEdit>

#include <algorithm>

namespace caltest
{
namespace
{

// The fixture leaves one record with a missing value, and each test then runs the chain or picks a
// notification against it. Dialog answers are scripted before the call that opens the dialog.
// Comparing unscripted_count() before and after a call shows whether a dialog opened that had no
// answer waiting, which is how a chain that loops would be noticed.
class CalMissing : public CalMainFixture
{
protected:
    void SetUp() override
    {
        CalMainFixture::SetUp();
        // Only the one-off record below misses a value.
        ASSERT_EQ(cal().fix_missing_inputs(), OmErrC_ok) << last_error();
        m_foodEnergy = cal().get_target_value(145);
        ASSERT_NE(m_foodEnergy, nullptr);
        // The energy value starts at -1, which counts as missing, whereas 0 is a known value. The
        // one-off item belongs to this record alone, so the check reports it under records and
        // leaves inputs empty.
        auto* item = new OmDInput(*m_toast);
        item->set_input_target(m_foodEnergy->get_id(), -1, cal(), false);
        m_record =
            new OmDRecord(local(2027, 3, 15, 8, 0, 0), m_breakfast->get_id(), -1, 1, item, false);
        OmDBObject* added = m_record;
        ASSERT_EQ(m_ririz->add_object(added, m_ririz.get(), ZaZorad::C_RecordTag, "", -1, "", -1),
                  OmErrC_ok);
        ASSERT_EQ(m_ririz->complete_operation("One-off"), OmErrC_ok);
        // Guards the starting state: with another missing input or record, the chain would have
        // more to offer than the single answer the tests script.
        std::vector<int> inputs;
        std::vector<int> records;
        ASSERT_EQ(cal().get_missing_inputs(inputs, records), OmErrC_ok);
        ASSERT_TRUE(inputs.empty());
        ASSERT_EQ(records, std::vector<int>{m_record->get_id()});
    }
    // Finds the cell carrying the target's id and types into it as a user would, either through
    // its line edit or, failing that, through its plain table item. A matching cell with neither
    // does not end the search.
    static void type_energy(OmDInputEditQt& d, int target, const std::string& text)
    {
        std::string ids;
        for (int r = 0; r < d.table->rowCount(); ++r) {
            for (int c = 0; c < d.table->columnCount(); ++c) {
                ids += std::to_string(d.table->get_id(r, c).m_id) + " ";
                if (d.table->get_id(r, c).m_id != target) {
                    continue;
                }
                if (auto* field = qobject_cast<QLineEdit*>(d.table->cellWidget(r, c))) {
                    field->setText(QString::fromStdString(text));
                    return;
                }
                if (d.table->item(r, c) != nullptr) {
                    d.table->item(r, c)->setText(QString::fromStdString(text));
                    return;
                }
            }
        }
        // Reached only after the whole table was scanned, so ids lists every cell's id for the
        // failure text.
        ADD_FAILURE() << "no row for the target " << target << ": " << ids;
    }

    const OmDCalTarget* m_foodEnergy = nullptr;
    // Read again after the chain has run, so the tests rely on the chain changing this very
    // object.
    OmDRecord* m_record = nullptr;
};

TEST_F(CalMissing, OneOffValuesTypedAreKeptAndTheChainEnds)
{
    OmCalMainQt& w = open_window(1);
    const int target = m_foodEnergy->get_id();
    answer_dialog<OmDInputEditQt>(OmErrC_ok,
                                  [&](OmDInputEditQt& d) { type_energy(d, target, "250"); });
    // Only the difference counts, so dialogs opened earlier in the run do not matter.
    const int unscripted = OmWidgetMgrQt::unscripted_count();
    w.complete_fix_missing(OmMessageBox::C_No);
    ASSERT_NE(m_record->get_one_off(), nullptr);
    // Both the initial -1 and the 0 that the Yes answer stores would fail here.
    EXPECT_GT(m_record->get_one_off()->get_input_target(target), 0) << "the typed value stays";
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), unscripted) << "no editor opened again";
    // Setup completed "One-off" last, so this name shows that the chain finished an undoable
    // operation of its own.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Missing Values");
}

TEST_F(CalMissing, DoneWithoutValuesDoesNotLoop)
{
    OmCalMainQt& w = open_window(1);
    answer_dialog<OmDInputEditQt>(OmErrC_ok, [](OmDInputEditQt&) {});
    const int unscripted = OmWidgetMgrQt::unscripted_count();
    w.complete_fix_missing(OmMessageBox::C_No);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), unscripted)
        << "the record still misses its value but is not offered again";
    // Cancel ends the chain at once; a later run offers the record again.
    answer_dialog<OmDInputEditQt>(OmErrC_okCancel, [](OmDInputEditQt&) {});
    // The record still misses its value here, so this run can end only because Cancel stops it.
    // The baseline count from before the first run covers both.
    w.complete_fix_missing(OmMessageBox::C_No);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), unscripted);
}

TEST_F(CalMissing, YesSetsEveryMissingValueToZero)
{
    OmCalMainQt& w = open_window(1);
    w.complete_fix_missing(OmMessageBox::C_Yes);
    std::vector<int> inputs;
    std::vector<int> records;
    ASSERT_EQ(cal().get_missing_inputs(inputs, records), OmErrC_ok);
    EXPECT_TRUE(records.empty());
    // The value went from -1 to 0, which is enough to take the record off the missing list.
    EXPECT_DOUBLE_EQ(m_record->get_one_off()->get_input_target(m_foodEnergy->get_id()), 0);
}

TEST_F(CalMissing, PickedNotificationsStartTheirWork)
{
    OmCalMainQt& w = open_window(1);
    const auto pick = [&](const OmId& id) {
        OmIdList ids;
        ids.add(id);
        return w.select_notify(ids);
    };
    // Searches the whole message log for a substring, so older messages match too unless the log
    // is cleared first.
    const auto told = [](const std::string& text) {
        const auto& m = om_messagebox_test_messages();
        return std::any_of(m.begin(), m.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    };
    // "Missing Quantity" runs the check: Yes sets the values at once.
    answer_message(OmMessageBox::C_Yes);
    ASSERT_EQ(pick(OmId(ZaZorad::C_NotifyInput, -1, -1)), OmErrC_ok);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << "the question was asked";
    std::vector<int> inputs;
    std::vector<int> records;
    // Polls because the values may be set only after select_notify() has returned.
    EXPECT_TRUE(wait_until(
        [&] { return cal().get_missing_inputs(inputs, records) == OmErrC_ok && records.empty(); }));
    // With the log emptied, the text found below must come from the second pick, which has nothing
    // left to fix.
    om_messagebox_test_messages().clear();
    ASSERT_EQ(pick(OmId(ZaZorad::C_NotifyInput, -1, -1)), OmErrC_ok);
    EXPECT_TRUE(told("There are no missing values."));

    // "Target Incomplete" changes nothing.
    const std::string before = page_day();
    ASSERT_EQ(pick(OmId(ZaZorad::C_NotifyTarget, -1, -1)), OmErrC_ok);
    EXPECT_EQ(page_day(), before);

    // "Missing Record" of a meal moves to the day it is missing and opens
    // the chooser for that meal.
    m_lunch->set_check(true);
    int meal = m_lunch->get_id();
    // Taken before the pick so that there is a day to compare with. The check of meal below
    // confirms that the date belongs to lunch.
    const OmDate missing = cal().get_missing_meals(meal);
    ASSERT_TRUE(missing.is_ok()) << "the fixture misses a lunch";
    ASSERT_EQ(meal, m_lunch->get_id());
    // Cancelling records no lunch, yet the page must stay on the day it moved to.
    answer_dialog<OmDInputSelectQt>(OmErrC_okCancel,
                                    [](OmDInputSelectQt& d) { d.cancel_pressed(); });
    ASSERT_EQ(pick(OmId(ZaZorad::C_NotifyRecord, m_lunch->get_id(), -1)), OmErrC_ok);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << "the chooser opened";
    // Both sides are cut to the start of their day, so a differing time of day does not matter.
    EXPECT_EQ(OmDateUtils::start_day(cal().day().get_date()), OmDateUtils::start_day(missing));
}

} // namespace
} // namespace caltest
