// The record details and history dialog: what it shows for a record, a food
// never recorded and a measurement, its ranks, medals and achievement
// markers, stepping through the history, and the value editor opening it.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdinputhistoryqt.h"
#include "RovOzazo/qt/cal/omdvalueeditqt.h"

#include <QGraphicsItem>
#include <QGraphicsLineItem>

namespace caltest
{
namespace
{

using ririztest::ResultRecorder;

// Runs the history dialog against a real calorie manager. A test stores records, measurements or
// achievement markers first, builds the dialog with the id of a food, record or measurement, and
// calls update_display, which fills the tree, graph and medals that are then read back. Clicks are
// imitated by putting a row id into the tree's m_selected and calling the dialog's slot, which
// acts on that selection. Achievement markers are kept in the manager under the food's id, so they
// outlast the dialog that sets them.
class CalHistory : public CalMainFixture
{
protected:
    // A soup recorded three times, each record with its own copy of the
    // soup, at the given quantities on three days.
    std::vector<OmDRecord*> soup_records(const std::vector<double>& quantities)
    {
        m_soup = make_input("Soup", true, 200);
        // Must be set before the records are made: with it new_record gives the record a one-off
        // copy of the food, and without such copies the dialog hides its rank column.
        m_soup->set_editvalues(1);
        std::vector<OmDRecord*> made;
        // Dates rise with the index, so {1, 3, 3} falls on the 10th, 11th and 12th at noon and
        // made[0] is the oldest record.
        int day = 10;
        for (double q : quantities) {
            OmDRecord* record = nullptr;
            // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
            // method returns a vector.
            EXPECT_EQ(cal().new_record(local(2027, 3, day++, 12, 0, 0), m_lunch->get_id(),
                                       m_soup->get_id(), false, nullptr, record),
                      OmErrC_ok)
                << last_error();
            record->set_quantity(q);
            made.push_back(record);
        }
        EXPECT_EQ(m_ririz->complete_operation("Soup"), OmErrC_ok) << last_error();
        return made;
    }
    static QTreeWidgetItem* row(OmDInputHistory& d, int id)
    {
        // Rows carry their id in the first part, with -1 in the other two. It is a target's id, or
        // C_TimeRow or C_QuantityRow for the two rows that are not targets.
        return d.valuesTree->get_item(OmId(id, -1, -1));
    }
    static std::string cell(OmDInputHistory& d, int id, int column)
    {
        QTreeWidgetItem* r = row(d, id);
        // A missing row gives a text of its own, since some tests expect a cell that exists and is
        // empty.
        return r != nullptr ? r->text(column).toStdString() : "(no row)";
    }
    static int markers(const OmDInputHistory& d)
    {
        int n = 0;
        for (const QGraphicsItem* item : d.get_graph().items()) {
            // The graph's other items are told apart by the tag in data slot 0; an item that never
            // had one set gives an empty string there.
            n += item->data(0).toString() == OmDInputHistory::C_MarkerTag ? 1 : 0;
        }
        return n;
    }
    // Null until soup_records has run, so a test must call that before using it.
    OmDInput* m_soup = nullptr;
};

TEST_F(CalHistory, AFoodOpensOnItsLastRecordWithItsUseCount)
{
    OmDInputHistory d(*m_ririz, m_toast->get_id(), nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    // Toast was had on the 13th and today; the dialog shows the last record
    // of the manager's list and counts from its first.
    const OmPtrArray<OmDRecord> toasts = cal().query_records(m_toast->get_id());
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(d.get_record(), toasts[1]);
    EXPECT_EQ(d.get_index(), 1);
    const std::string details = d.detailsField->toPlainText().toStdString();
    EXPECT_NE(details.find("Toast"), std::string::npos) << details;
    EXPECT_NE(details.find("Recorded 2 times since " + toasts[0]->get_time().to_string("%F") + "."),
              std::string::npos)
        << details;
    EXPECT_EQ(cell(d, OmDInputHistory::C_TimeRow, 0), "Time");
    // The two quantities are 2 and 3, and the expected text follows whichever record the manager
    // lists last.
    EXPECT_EQ(cell(d, OmDInputHistory::C_QuantityRow, 1),
              toasts[1]->get_quantity() == 2 ? "2" : "3");
    EXPECT_EQ(cell(d, OmDInputHistory::C_QuantityRow, 3), "2");
    // Columns 3 to 5 hold the lowest, the average and the highest value: 2, (2 + 3) / 2 = 2.5, and
    // 3.
    EXPECT_EQ(cell(d, OmDInputHistory::C_QuantityRow, 4), "2.5");
    EXPECT_EQ(cell(d, OmDInputHistory::C_QuantityRow, 5), "3");
    // Records without their own copy rank nothing.
    EXPECT_EQ(d.get_achieve_column(), -1);
    EXPECT_TRUE(d.valuesTree->isColumnHidden(2));
    // The first target is selected and graphed, marked at the shown record.
    EXPECT_NE(cal().get_target_id(d.valuesTree->m_selected.first_id()), nullptr);
    EXPECT_EQ(markers(d), 1);
}

TEST_F(CalHistory, RanksShareTiesAndEarnMedals)
{
    const std::vector<OmDRecord*> soups = soup_records({1, 3, 3});
    struct Case {
        // The marker kind: 0 is none, 1 ranks the lowest value first, 2 the highest.
        int kind;
        int shown; // index of the record shown
        const char* rank;
        const char* medal;
        const char* note;
    };
    // A rank is one more than the number of better records. With quantities 1, 3, 3 and high best,
    // both 3s rank first and the 1 has two above it, so it is third. With low best, only the 1
    // beats either 3, so both are second.
    const Case cases[] = {
        {2, 1, "1", ":/images/32/Gold.png", "high is best: a tie for the most"},
        {2, 0, "3", ":/images/32/Bronze.png", "the next counts both above it"},
        {1, 0, "1", ":/images/32/Gold.png", "low is best: the least"},
        {1, 2, "2", ":/images/32/Silver.png", "the ties rank after it"},
        {0, 1, "", nullptr, "no marker, no rank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Set on the soup itself, not on a record's copy, and before the dialog is filled, because
        // the ranks are worked out from the stored kind.
        cal().set_achievement(m_soup->get_id(), OmDInputHistory::C_QuantityRow, c.kind);
        OmDInputHistory d(*m_ririz, soups[c.shown]->get_id(), nullptr);
        ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
        // The rank column stays visible even for kind 0, as it depends on the records having their
        // own copies and not on a marker being set.
        EXPECT_EQ(d.get_achieve_column(), 2);
        EXPECT_FALSE(d.valuesTree->isColumnHidden(2));
        EXPECT_EQ(cell(d, OmDInputHistory::C_QuantityRow, 2), c.rank);
        const bool icon = !row(d, OmDInputHistory::C_QuantityRow)->icon(2).isNull();
        EXPECT_EQ(icon, c.kind != 0);
        if (c.medal == nullptr) {
            EXPECT_TRUE(d.get_medals().empty());
        } else {
            // Only the quantity row has a marker here, so it alone can earn a medal.
            ASSERT_EQ(d.get_medals().size(), 1U);
            EXPECT_EQ(d.get_medals()[0].first, c.medal);
            EXPECT_EQ(d.get_medals()[0].second, "Quantity");
        }
    }
}

TEST_F(CalHistory, RankColumnCyclesTheStoredMarker)
{
    const std::vector<OmDRecord*> soups = soup_records({1, 2});
    OmDInputHistory d(*m_ririz, soups[1]->get_id(), nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    d.valuesTree->m_selected.clear();
    // col_clicked is given just the column and takes the row from the selection.
    d.valuesTree->m_selected.add(OmId(OmDInputHistory::C_QuantityRow, -1, -1));
    const int id = m_soup->get_id();
    // Clicks beside the rank column change nothing.
    d.col_clicked(1);
    EXPECT_EQ(cal().get_achievement(id, OmDInputHistory::C_QuantityRow), 0);
    // The marker starts at 0 and each click moves it on one kind, wrapping from 2 to 0. The shown
    // quantity 2 of {1, 2} ranks second or first, so there is a medal whenever a marker is set.
    for (int expected : {1, 2, 0, 1}) {
        d.col_clicked(2);
        EXPECT_EQ(cal().get_achievement(id, OmDInputHistory::C_QuantityRow), expected);
        EXPECT_EQ(d.get_medals().empty(), expected == 0);
    }
    // The time row has no marker of its own.
    d.valuesTree->m_selected.clear();
    d.valuesTree->m_selected.add(OmId(OmDInputHistory::C_TimeRow, -1, -1));
    d.col_clicked(2);
    EXPECT_EQ(cal().get_achievement(id, OmDInputHistory::C_TimeRow), 0);
}

TEST_F(CalHistory, PreviousAndNextStopAtTheEnds)
{
    const std::vector<OmDRecord*> soups = soup_records({1, 2, 4});
    OmDInputHistory d(*m_ririz, soups[0]->get_id(), nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    // The oldest record is shown, so there is nothing before it and the step leaves both record
    // and id alone.
    d.prev_pressed();
    EXPECT_EQ(d.get_record(), soups[0]);
    EXPECT_EQ(d.get_id(), soups[0]->get_id());
    d.next_pressed();
    d.next_pressed();
    EXPECT_EQ(d.get_record(), soups[2]);
    EXPECT_EQ(cell(d, OmDInputHistory::C_QuantityRow, 1), "4");
    // The two steps above went from index 0 to 2, the last; a third neither wraps round nor clears
    // the record.
    d.next_pressed();
    EXPECT_EQ(d.get_record(), soups[2]);
    EXPECT_EQ(d.get_index(), 2);
    // The quantity row graphs every record; the time row clears the graph.
    d.valuesTree->m_selected.clear();
    d.valuesTree->m_selected.add(OmId(OmDInputHistory::C_QuantityRow, -1, -1));
    d.table_selected();
    // The marker belongs to the shown record, so there is one although three records are graphed.
    EXPECT_EQ(markers(d), 1);
    d.valuesTree->m_selected.clear();
    d.valuesTree->m_selected.add(OmId(OmDInputHistory::C_TimeRow, -1, -1));
    d.table_selected();
    EXPECT_TRUE(d.get_graph().items().isEmpty());
}

TEST_F(CalHistory, NeverRecordedFoodsAndMeasurementsShowTheirOwnValues)
{
    OmDInput* pear = make_input("Pear", true, 250);
    {
        OmDInputHistory d(*m_ririz, pear->get_id(), nullptr);
        ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
        // With no record to show, the dialog stays on the food itself: the value column holds its
        // own figures, while the statistics and the graph are empty.
        EXPECT_EQ(d.get_record(), nullptr);
        EXPECT_EQ(cell(d, m_energy->get_id(), 0), "Energy");
        EXPECT_FALSE(cell(d, m_energy->get_id(), 1).empty());
        EXPECT_EQ(cell(d, m_energy->get_id(), 3), "");
        EXPECT_TRUE(d.valuesTree->isColumnHidden(2));
        EXPECT_TRUE(d.get_graph().items().isEmpty());
        EXPECT_EQ(d.detailsField->toPlainText().toStdString().find("Recorded"), std::string::npos);
    }
    const OmDCalTarget* weight = cal().get_target_value(100);
    ASSERT_NE(weight, nullptr);
    OmDMeasurement* later = nullptr;
    ASSERT_EQ(cal().add_measurement(local(2027, 3, 15, 9, 0, 0), later, weight->get_id(), 71000),
              OmErrC_ok);
    // This time the id is a measurement's, and the dialog steps through the measurements of the
    // same target instead of records.
    OmDInputHistory d(*m_ririz, later->get_id(), nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    EXPECT_EQ(d.get_measurement(), later);
    const OmPtrArray<OmDMeasurement> weights =
        cal().query_measurements(OmDateSlot(), weight->get_id());
    ASSERT_EQ(weights.size(), 2);
    // The index is checked through the manager's own list, so the test does not depend on how that
    // list is sorted.
    EXPECT_EQ(weights[d.get_index()], later);
    EXPECT_EQ(cell(d, weight->get_id(), 0), weight->get_name());
    EXPECT_EQ(cell(d, weight->get_id(), 2), "");
    // The two weights differ, so the lowest and the highest must differ too.
    EXPECT_NE(cell(d, weight->get_id(), 3), cell(d, weight->get_id(), 5));
    EXPECT_EQ(markers(d), 1);
    // One step away from the end moves to the other measurement.
    if (d.get_index() == 0) {
        // Of two entries, index 0 can only move forward and index 1 only back. A step the other
        // way would stay put and fail the check below.
        d.next_pressed();
    } else {
        d.prev_pressed();
    }
    EXPECT_NE(d.get_measurement(), later);
    EXPECT_EQ(d.get_id(), d.get_measurement()->get_id());
}

TEST_F(CalHistory, NamesAreShownAsTextNotMarkup)
{
    OmDInput* odd = make_input("<b>Fish & Chips</b>", true, 900);
    OmDInputHistory d(*m_ririz, odd->get_id(), nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    // The plain text still holds the tags only if the name was escaped; read as markup, <b> would
    // turn into bold type and vanish from it.
    EXPECT_NE(d.detailsField->toPlainText().toStdString().find("<b>Fish & Chips</b>"),
              std::string::npos);
}

TEST_F(CalHistory, ValueEditorOkShowsTheDetailsOnlyWhenAsked)
{
    // Gives the new records the one-off copy that is dereferenced when the editor is started.
    m_apple->set_editvalues(1);
    for (const char* setting : {"0", "1"}) {
        SCOPED_TRACE(setting);
        omparam()->set_system_value(OmCalMgr::C_ParamDetails, setting);
        OmDRecord* record = nullptr;
        ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(),
                                   false, nullptr, record),
                  OmErrC_ok);
        bool shown = false;
        // The answers are registered before start, which runs the dialogs. The history dialog gets
        // one only for setting "1", where it must open on the record just edited.
        answer_dialog<OmDValueEditQt>(OmErrC_ok, [](OmDValueEditQt&) {});
        if (std::string(setting) == "1") {
            answer_dialog<OmDInputHistory>(OmErrC_ok, [&](OmDInputHistory& h) {
                shown = true;
                EXPECT_EQ(h.get_record(), record);
            });
        }
        ResultRecorder recorder;
        ASSERT_EQ(OmDValueEditQt::start(*m_ririz, *record, *record->get_one_off(), true,
                                        OmSlotQt(&recorder, "1finished(int)"), nullptr),
                  OmErrC_ok);
        EXPECT_EQ(shown, std::string(setting) == "1");
        // The caller hears the record's id either way, once.
        ASSERT_EQ(recorder.m_results.size(), 1U);
        EXPECT_EQ(recorder.m_results[0], record->get_id());
    }
    // The last pass leaves the setting at "1", so it is put back for code that runs later.
    omparam()->set_system_value(OmCalMgr::C_ParamDetails, "0");
}

TEST_F(CalHistory, ScreenAsPicture)
{
    const std::vector<OmDRecord*> soups = soup_records({1, 3, 2});
    cal().set_achievement(m_soup->get_id(), OmDInputHistory::C_QuantityRow, 2);
    cal().set_achievement(m_soup->get_id(), m_energy->get_id(), 1);
    OmDInputHistory d(*m_ririz, soups[1]->get_id(), nullptr);
    d.show();
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    // The shown soup has the highest quantity and so ranks first. On energy the lowest is best,
    // but among three records even the last place is third and earns a medal.
    EXPECT_EQ(d.get_medals().size(), 2U);
    grab(d, "input_history");
}

} // namespace
} // namespace caltest
