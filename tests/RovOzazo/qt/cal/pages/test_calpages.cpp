// The entry editor's calorie pages: a record's slot, time, quantity and
// item read back; a measurement typed in another unit and at a time of day;
// and the add-record flow's measurement meal through the real editor.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omdmeasurementeditqt.h"
#include "RovOzazo/qt/cal/omdrecordeditqt.h"
#include "RovOzazo/qt/cal/omdrecordmgr.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/cal/omcaldata.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

namespace caltest
{
namespace
{

using ririztest::ResultRecorder;

// Puts scripted answers to the entry editor in place and checks what they leave in the data. A
// test gives its answer with answer_dialog or answer_message first and then calls a start function
// of the editor, because the answer runs inside that call. The lambdas therefore copy what the
// page shows into locals, which are compared afterwards. The locale is shared state: a test may
// change its separators, and the fixture puts them back.
class CalPages : public CalMainFixture
{
protected:
    // This also runs when an ASSERT ended the test early, so a decimal comma set by one case does
    // not reach the next test.
    void TearDown() override
    {
        omlocale()->set_decimal(m_decimal);
        omlocale()->set_groupsep(m_group);
        CalMainFixture::TearDown();
    }
    static std::vector<std::string> combo_texts(const QComboBox& combo)
    {
        std::vector<std::string> out;
        for (int i = 0; i < combo.count(); ++i) {
            out.push_back(combo.itemText(i).toStdString());
        }
        return out;
    }
    // The measurement calls take the target's id and not the value number 100, so the number is
    // looked up first.
    int weight_target() { return cal().get_target_id_from_value(100); }
    // Callers compare the count before and after a step, so it does not matter how many weighings
    // the fixture starts with.
    std::vector<OmDMeasurement*> weighings()
    {
        std::vector<OmDMeasurement*> out;
        for (OmDMeasurement* m : cal().query_measurements(OmDateSlot(), weight_target())) {
            out.push_back(m);
        }
        return out;
    }

    // Both copies are taken while the fixture is constructed, which is before a test body can
    // change the locale.
    std::string m_decimal = omlocale()->get_decimal();
    std::string m_group = omlocale()->get_groupsep();
};

TEST_F(CalPages, RecordPageShowsTheSameKindOfSlotAndReadsBackThroughTheLocale)
{
    struct Case {
        const char* decimal;
        const char* typed;
        double quantity;
    };
    // The decimal sign and the typed text belong together: "2,5" gives 2.5 only with "," as the
    // decimal sign. The last case has no separator at all.
    const Case cases[] = {{".", "1.5", 1.5}, {",", "2,5", 2.5}, {".", "3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        omlocale()->set_decimal(c.decimal);
        // The two separators must differ, so "," as the decimal sign makes "." the group sign, and
        // the reverse. The std::string makes this a comparison of text and not of two pointers.
        omlocale()->set_groupsep(std::string(c.decimal) == "," ? "." : ",");
        std::vector<std::string> listed;
        std::string current;
        std::string shownQuantity;
        // An ASSERT in here leaves only the lambda. The test itself goes on with the locals as
        // they were filled so far.
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Record");
            OmDRecordEditQt* page = d.get_record();
            ASSERT_NE(page, nullptr);
            // The page's first state is copied before the edits below change it.
            listed = combo_texts(*page->mealCombo);
            current = page->mealCombo->currentText().toStdString();
            shownQuantity = page->quantityField->text().toStdString();
            EXPECT_EQ(page->foodField->text().toStdString(), "Toast");
            page->quantityField->setText(c.typed);
            page->mealCombo->setCurrentIndex(page->mealCombo->findText("Lunch"));
            page->plannedCheckBox->setChecked(true);
        });
        // This one call opens the editor, runs the answer above and stores the record, so the
        // record can be checked as soon as it returns.
        ASSERT_EQ(OmDEntryEditQt::start_record(*m_ririz, m_toastToday->get_id(), false, OmSlotQt(),
                                               nullptr),
                  OmErrC_ok)
            << last_error();
        EXPECT_EQ(listed, (std::vector<std::string>{"Breakfast", "Lunch"}));
        EXPECT_EQ(m_toastToday->get_quantity(), c.quantity);
        EXPECT_EQ(m_toastToday->get_meal(), m_lunch->get_id());
        EXPECT_TRUE(m_toastToday->get_planned());
        EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Record");
        // Put back for the next case.
        m_toastToday->set_meal(m_breakfast->get_id());
        m_toastToday->set_quantity(2);
        m_toastToday->set_planned(false);
        // Ending the restore as an operation of its own replaces the undo name. The next case's
        // check for "Edit Record" can then not pass on the name left by this one.
        ASSERT_EQ(m_ririz->complete_operation("Back"), OmErrC_ok);
        // Each case starts from the restored record, so the same slot and quantity are expected
        // every time. "2" holds no separator and reads alike in each locale.
        EXPECT_EQ(current, "Breakfast");
        EXPECT_EQ(shownQuantity, "2");
    }
    // A meal's id is not a record's id, so the start fails. No answer is prepared because no
    // dialog is expected.
    EXPECT_NE(
        OmDEntryEditQt::start_record(*m_ririz, m_breakfast->get_id(), false, OmSlotQt(), nullptr),
        OmErrC_ok);
}

TEST_F(CalPages, RecordPageRefusesAnUnreadableTimeAndTakesAChosenItem)
{
    const OmDateSlot before = m_toastToday->get_time();
    // Two answers are needed: this one for the message that the unreadable time raises, the next
    // for the editor itself.
    answer_message(OmMessageBox::C_Ok);
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& d) {
        d.get_record()->timeField->setText("not a time at all");
    });
    ResultRecorder recorder;
    // The start succeeds even though OK is refused; how the editor ends is reported later through
    // the slot.
    ASSERT_EQ(OmDEntryEditQt::start_record(*m_ririz, m_toastToday->get_id(), false,
                                           OmSlotQt(&recorder, "1finished(int)"), nullptr),
              OmErrC_ok);
    // Still open: the refused OK did not close it.
    EXPECT_TRUE(recorder.m_results.empty());
    // The start function hands back no pointer, so the open editor is searched for among the
    // top-level widgets. One that is already closing is passed over.
    OmDEntryEditQt* open = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* e = qobject_cast<OmDEntryEditQt*>(w); e != nullptr && !e->is_closing()) {
            open = e;
        }
    }
    ASSERT_NE(open, nullptr);
    OmDRecordEditQt* page = open->get_record();
    // An item is passed as its negated id, and the record holds the positive one: with id 12, -12
    // comes in and 12 is stored. The record changes at once, before any OK.
    page->input_selected(-m_apple->get_id());
    EXPECT_EQ(m_toastToday->get_input(), m_apple->get_id());
    EXPECT_EQ(page->foodField->text().toStdString(), "Apple");
    // Zero names no item and leaves the chosen one in place.
    page->input_selected(0);
    EXPECT_EQ(m_toastToday->get_input(), m_apple->get_id());
    // Cancel has to undo the item that was already written to the record, and it must report
    // exactly one result.
    page->cancel_pressed();
    ASSERT_EQ(recorder.m_results, std::vector<int>{OmErrC_okCancel});
    EXPECT_EQ(m_toastToday->get_input(), m_toast->get_id());
    EXPECT_EQ(m_toastToday->get_time(), before);
}

TEST_F(CalPages, MeasurementPageConvertsTheTypedUnitAndKeepsTheDay)
{
    const int target = weight_target();
    ASSERT_GE(target, 0);
    const size_t before = weighings().size();
    // The first round is cancelled, so the measurement created for the id -1 must be gone again
    // afterwards.
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [](OmDEntryEditQt&) {});
    ASSERT_EQ(OmDEntryEditQt::start_measurement(*m_ririz, -1, target, false, OmSlotQt(), nullptr),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(weighings().size(), before) << "Cancel drops the new measurement";

    std::string label;
    std::string shownTime;
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& d) {
        OmDMeasurementEditQt* page = d.get_measurement();
        ASSERT_NE(page, nullptr);
        label = page->valueLabel->text().toStdString();
        shownTime = page->timeField->text().toStdString();
        // The unit is found by its text, so its place in the list does not matter. findText gives
        // -1 for a missing entry, which the next line catches.
        const int pounds = page->unitsCombo->findText("lb");
        ASSERT_GE(pounds, 0);
        page->unitsCombo->setCurrentIndex(pounds);
        page->valueField->setText("200");
        // Only a time of day is typed; the day has to come from the slot the page already holds.
        page->timeField->setText("10PM");
    });
    ASSERT_EQ(OmDEntryEditQt::start_measurement(*m_ririz, -1, target, false, OmSlotQt(), nullptr),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(label, cal().get_target_id(target)->get_name());
    ASSERT_EQ(weighings().size(), before + 1);
    const OmDMeasurement* added = nullptr;
    for (const OmDMeasurement* m : weighings()) {
        // The new measurement is told from the others by its time, as 10PM reads back as 22:00.
        if (m->get_time().m_start.to_string("%H:%M") == "22:00") {
            added = m;
        }
    }
    ASSERT_NE(added, nullptr) << shownTime;
    EXPECT_EQ(added->get_time().m_start.to_string("%Y-%m-%d"), "2027-03-15");
    // The record holds the converted amount, so it is compared with what from_unit makes of 200
    // lb. The tolerance allows for floating-point rounding.
    EXPECT_NEAR(added->get_value(), OmUnits::from_unit(200, OmUnits::unit_code("lb")), 1e-6);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Measurement");
}

TEST_F(CalPages, MeasurementMealOfTheAddFlowOpensTheMeasurementEditor)
{
    const int weight = weight_target();
    OmDMeal* weighing = make_meal("Weigh-in", weight, 6);
    ASSERT_EQ(m_ririz->complete_operation("Weigh-in"), OmErrC_ok);
    const std::vector<int> related = cal().get_related_targets(weight);
    // With no related targets the loop would prepare no answers, and the comparison of title
    // counts would prove nothing.
    ASSERT_FALSE(related.empty());
    std::vector<std::string> titles;
    // The flow opens one editor for each related target, so each needs its own answer: two targets
    // need two answers and give two titles.
    for (size_t i = 0; i < related.size(); ++i) {
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&titles](OmDEntryEditQt& d) {
            titles.push_back(d.windowTitle().toStdString());
        });
    }
    const size_t before = weighings().size();
    OmDRecordMgr flow(*m_ririz);
    // The spy must exist before add_record, since the signal is sent during that call.
    QSignalSpy spy(&flow, &OmDRecordMgr::new_record);
    ASSERT_EQ(flow.add_record(-1, weighing->get_id(), false, false, 0, "", nullptr), OmErrC_ok);
    EXPECT_EQ(titles.size(), related.size());
    ASSERT_EQ(spy.count(), 1);
    // weighings() asks for the weight target alone, so the count rises by one however many related
    // targets were measured.
    EXPECT_EQ(weighings().size(), before + 1);
}

TEST_F(CalPages, ScreensAsPictures)
{
    // Both editors are cancelled after their picture, so neither the record nor the measurements
    // change.
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [this](OmDEntryEditQt& d) {
        d.resize(516, 400);
        grab(d, "record_page");
    });
    ASSERT_EQ(
        OmDEntryEditQt::start_record(*m_ririz, m_toastToday->get_id(), false, OmSlotQt(), nullptr),
        OmErrC_ok);
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [this](OmDEntryEditQt& d) {
        d.resize(400, 260);
        grab(d, "measurement_page");
    });
    ASSERT_EQ(OmDEntryEditQt::start_measurement(*m_ririz, -1, weight_target(), false, OmSlotQt(),
                                                nullptr),
              OmErrC_ok);
}

} // namespace
} // namespace caltest
