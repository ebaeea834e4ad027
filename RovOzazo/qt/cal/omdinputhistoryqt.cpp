/*
 * Shows one record, input or measurement in a dialog, chosen by an id whose kind is found by
 * trying the lookups in turn. resolve_subject settles the subject and loads its history list; the
 * previous and next buttons then move m_index through that list and keep m_id in step. A display
 * has a fixed order: the table comes first, because the details use the medals it collects and the
 * graph plots the row it leaves selected. Selecting a row or changing a ranking runs the whole
 * display again.
 */
#include "omdinputhistoryqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/maths/omstatset.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omtimegraphsource.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QGraphicsLineItem>
#include <QGraphicsView>
#include <QIcon>
#include <QPen>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <mutex>
#include <ostream>

namespace
{

// Must match the place of "Rank" in the header labels, counted from 0: Record 0, Value 1, Rank 2.
constexpr int C_RankColumn = 2;
// A duration target, graphed in hours.
constexpr int C_DurationUnit = 404;

// Gives null for rank 0, which add_ranked_row uses for an unranked row, and for ranks from 4 up,
// so callers must test the result.
const char* medal_image(int rank)
{
    switch (rank) {
    case 1:
        return ":/images/32/Gold.png";
    case 2:
        return ":/images/32/Silver.png";
    case 3:
        return ":/images/32/Bronze.png";
    default:
        return nullptr;
    }
}

// Compares addresses, not contents, so the item must be the very object the list points at. An
// item that is not in the list gives -1, which leaves the graph without a marker.
template <class T> int position_of(const OmPtrArray<T>& list, const T* item)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i] == item) {
            return i;
        }
    }
    return -1;
}

} // namespace

// The medals live in a resource file of this static library, which is
// registered only when asked for.
static void om_cal_images()
{
    // Q_INIT_RESOURCE has to expand outside a namespace, so this function must stay out of the
    // anonymous namespace above. call_once runs the registration a single time however many
    // dialogs are created.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(cal_images); });
}

OmDInputHistory::OmDInputHistory(ZaZorad& ririz, int id, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_id(id)
{
    om_cal_images();
    QVBoxLayout* layout = begin_bars("OmDInputHistoryQt", 858, 893);
    layout->setObjectName("verticalLayout_2");
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget();
    contents->setObjectName("scrollAreaWidgetContents");
    contents->setGeometry(0, 0, 855, 870);
    auto* inner = new QVBoxLayout(contents);
    inner->setObjectName("verticalLayout_3");
    detailsField = new OmTextBrowserQt(contents);
    detailsField->setObjectName("detailsField");
    inner->addWidget(detailsField);
    valuesTree = new OmTreeWidgetQt(contents);
    valuesTree->setObjectName("valuesTree");
    valuesTree->setRootIsDecorated(false);
    // fill_table and add_ranked_row fill their cells by position, so a change of order here must
    // be made there too.
    valuesTree->setHeaderLabels({"Record", "Value", "Rank", "Minimum", "Average", "Max", ""});
    inner->addWidget(valuesTree);
    graph = new QGraphicsView(contents);
    graph->setObjectName("graph");
    graph->setMinimumHeight(300);
    inner->addWidget(graph, 1);
    scrollArea->setWidget(contents);
    layout->addWidget(scrollArea, 1);
    end_bars(layout);
    set_defaults(false);
}

OmDInputHistory::~OmDInputHistory() = default;

int OmDInputHistory::start(ZaZorad& ririz, int id, const OmSlotQt& callback, QWidget* parent)
{
    // The leading 2 is how Qt's string-based connections mark a signal, as 1 marks a slot. The
    // text must match the signature, because a mismatch shows up at run time and not when
    // compiling.
    return exec_connected(new OmDInputHistory(ririz, id, parent), callback,
                          "2finished_closing(int)");
}

std::ostream& OmDInputHistory::dump(std::ostream& os, int indent) const
{
    OmDump d("RecordDetailsQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDInputHistory::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    m_closeButton =
        buttonBox->add_close(this, &OmDInputHistory::close_pressed, "Close this window.", true);
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the record", true, true, this,
                          &OmDInputHistory::edit_pressed, "Ctrl+E");
    m_nextButton =
        buttonBox->add_button(":/LibGui/images/32/Next.png", "Go to the next record.", true, false,
                              this, &OmDInputHistory::next_pressed, "Right");
    m_prevButton =
        buttonBox->add_button(":/LibGui/images/32/Previous.png", "Go to the previous record.", true,
                              false, this, &OmDInputHistory::prev_pressed, "Left");
    buttonBox->add_help(this, "cal_recdetails.html",
                        "Shows the details and history of this record.");
    valuesTree->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    valuesTree->m_colSpec.set_widget(true, false, false, 100, 10000, true, true, 50, 10000);

    // Comes before the connections and timers that lead to update_display, which reads the subject
    // found here.
    resolve_subject();

    // UniqueConnection keeps a repeated call of this method from connecting the slots twice, which
    // would run a display twice for one click.
    connect(valuesTree, &OmTreeWidgetQt::idSelected, this, &OmDInputHistory::table_selected,
            Qt::UniqueConnection);
    connect(valuesTree, &OmTreeWidgetQt::idColSelected, this, &OmDInputHistory::col_clicked,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening, this, &OmDInputHistory::dialog_shown,
            Qt::UniqueConnection);
    // Redisplays once the dialog has its size; with the dialog as context the
    // timers die with it, so a quick close never reaches a deleted dialog.
    QTimer::singleShot(500, this, &OmDInputHistory::table_selected);
    QTimer::singleShot(600, this, &OmDInputHistory::table_selected);
}

// Tries m_id as a record, then as an input, then as a measurement, and the first match wins. A
// record brings its input along and a measurement its target. When nothing matches, the pointers
// stay null and the display has no rows and no graph line.
void OmDInputHistory::resolve_subject()
{
    const OmCalMgr& cal = m_ririz.calC();
    m_measurement = nullptr;
    m_target = nullptr;
    m_input = nullptr;
    m_record = cal.get_record_id(m_id);
    if (m_record != nullptr) {
        m_input = cal.get_input_id(m_record->get_input_oneoff());
    } else {
        m_input = cal.get_input_id(m_id);
        if (m_input == nullptr) {
            m_measurement = cal.get_measurement_id(m_id);
            if (m_measurement != nullptr) {
                m_target = cal.get_target_id(m_measurement->get_targetid());
            }
        }
    }
    if (m_measurement != nullptr && m_target != nullptr) {
        m_measurements = cal.query_measurements(OmDateSlot(), m_target->get_id());
        m_index = position_of(m_measurements, m_measurement);
    } else if (m_input != nullptr) {
        m_records = cal.query_records(m_input->get_id());
        if (m_record != nullptr) {
            m_index = position_of(m_records, m_record);
        } else if (m_records.size() > 0) {
            // An input id opens on the last record in the list: with 5 records m_index becomes 4.
            // m_id still holds the input's id, so edit_pressed opens the input editor until
            // previous or next moves to another record.
            m_index = m_records.size() - 1;
            m_record = m_records[m_index];
        }
    }
}

int OmDInputHistory::update_display()
{
    // The medal row of the details comes from the table's ranks.
    OM_PROPAGATE(fill_table());
    OM_PROPAGATE(fill_details());
    // Plots the row that fill_table left selected, so it too must come after the table.
    OM_PROPAGATE(fill_graph());
    return OmErrC_ok;
}

int OmDInputHistory::fill_table()
{
    const OmCalMgr& cal = m_ririz.calC();
    OmTreeWidgetQt& tree = *valuesTree;
    // Emptied at the start because the display runs repeatedly and the medals would otherwise pile
    // up.
    m_medals.clear();
    tree.start_refill();
    const OmPtrArray<OmDCalTarget> targets = cal.get_sorted_targets();
    const bool food = m_input == nullptr || m_input->is_food();
    const std::string category = m_input != nullptr ? m_input->get_category() : std::string();
    const auto relevant = [&](const OmDCalTarget& t) {
        return t.is_relevant(food, !food, category);
    };
    const int inputId = m_input != nullptr ? m_input->get_id() : -1;
    int defaultRow = -1;
    m_achieveColumn = -1;
    if (m_record != nullptr) {
        // This row's id is -1, which col_clicked takes for no selection, so the row can't be given
        // a ranking, and fill_graph draws no line for it.
        tree.add(OmId(C_TimeRow, -1, -1), {"Time", m_record->get_time().to_string("%C")});
        std::vector<double> quantities;
        for (const OmDRecord* r : m_records) {
            quantities.push_back(r->get_quantity());
        }
        // With quantity true the value is written as a plain number and the unit of 0 is not used.
        // Kind 0, also passed when there is no input, means no ranking.
        add_ranked_row(C_QuantityRow, "Quantity", m_record->get_quantity(), quantities,
                       m_input != nullptr ? cal.get_achievement(inputId, C_QuantityRow) : 0, true,
                       0);
        for (const OmDCalTarget* t : targets) {
            if (!relevant(*t)) {
                continue;
            }
            // The shown record and its history are read with the same flags, so the value is
            // ranked against figures of the same sort.
            std::vector<double> values;
            for (const OmDRecord* r : m_records) {
                values.push_back(cal.get_record_value(*r, t->get_id(), false, true));
            }
            add_ranked_row(t->get_id(), t->get_name(),
                           cal.get_record_value(*m_record, t->get_id(), false, true), values,
                           m_input != nullptr ? cal.get_achievement(inputId, t->get_id()) : 0,
                           false, t->get_units());
            if (defaultRow < 0) {
                defaultRow = t->get_id();
            }
        }
        // m_achieveColumn doubles as a switch: -1 hides the rank column at the end of this method
        // and makes col_clicked ignore clicks, while 2 turns both on.
        if (m_record->get_nones_off() > 0) {
            m_achieveColumn = C_RankColumn;
        }
    } else if (m_measurement != nullptr && m_target != nullptr) {
        OmStatSet stats;
        for (const OmDMeasurement* m : m_measurements) {
            stats.add(m->get_value(), 1);
        }
        const int unit = m_target->get_units();
        const auto text = [unit](double v) { return OmUnits::to_text(v, unit, 4, true, true); };
        tree.add(OmId(m_target->get_id(), -1, -1),
                 {m_target->get_name(), text(m_measurement->get_value()), "",
                  text(stats.get_minimum()), text(stats.get_average()), text(stats.get_maximum())});
        defaultRow = m_target->get_id();
    } else if (m_input != nullptr) {
        // With no record to show there is no history to compare with, so the input's totals stand
        // alone and the cells after them stay empty.
        for (const OmDCalTarget* t : targets) {
            if (!relevant(*t)) {
                continue;
            }
            tree.add(OmId(t->get_id(), -1, -1),
                     {t->get_name(), OmUnits::to_text(m_input->get_input_total(t->get_id()),
                                                      t->get_units(), 4, false, true)});
            if (defaultRow < 0) {
                defaultRow = t->get_id();
            }
        }
    }
    // An existing selection is left as it is. Otherwise the default row is entered twice: in
    // m_selected, which fill_graph reads, and on the tree item itself, which shows it as selected.
    if (tree.m_selected.size() == 0 && defaultRow != -1) {
        const OmId id(defaultRow, -1, -1);
        tree.m_selected.add(id);
        if (QTreeWidgetItem* row = tree.get_item(id)) {
            row->setSelected(true);
        }
    }
    OM_PROPAGATE(tree.complete_refill());
    tree.setColumnHidden(C_RankColumn, m_achieveColumn < 0);
    return OmErrC_ok;
}

// kind 1 takes rank_low, kind 2 takes rank_high and other kinds leave the rank at 0, shown as a
// blank cell. Rank 2 of kind 1, for example, gives "2" with the Down icon and the silver medal,
// while rank 4 gives the icon but no medal.
void OmDInputHistory::add_ranked_row(int rowId, const std::string& label, double value,
                                     const std::vector<double>& history, int kind, bool quantity,
                                     int unit)
{
    OmStatSet stats;
    for (double v : history) {
        stats.add(v, 1);
    }
    const auto text = [quantity, unit](double v) {
        return quantity ? omlocale()->to_string(v, "%g") : OmUnits::to_text(v, unit, 4, true, true);
    };
    int rank = 0;
    if (kind == 1) {
        rank = stats.rank_low(value);
    } else if (kind == 2) {
        rank = stats.rank_high(value);
    }
    QTreeWidgetItem* row = valuesTree->add(
        OmId(rowId, -1, -1), {label, text(value), rank > 0 ? std::to_string(rank) : std::string(),
                              history.empty() ? std::string() : text(stats.get_minimum()),
                              history.empty() ? std::string() : text(stats.get_average()),
                              history.empty() ? std::string() : text(stats.get_maximum())});
    if (rank > 0) {
        row->setIcon(C_RankColumn, QIcon(kind == 1 ? ":/LibGui/images/32/Down.png"
                                                   : ":/LibGui/images/32/Up.png"));
    }
    if (const char* image = medal_image(rank)) {
        m_medals.emplace_back(image, label);
    }
}

int OmDInputHistory::fill_details()
{
    OmMarkupPage page(false);
    const std::string heading = m_input != nullptr    ? m_input->get_name()
                                : m_target != nullptr ? m_target->get_name()
                                                      : std::string();
    if (m_input != nullptr || m_target != nullptr) {
        page.append(new OmMarkupParagraph(heading, 3, 0));
    }
    // The date comes from the first list entry, so the sentence relies on the list starting with
    // the oldest record.
    if (m_input != nullptr && m_records.size() > 0) {
        page.append(new OmMarkupParagraph("Recorded " + std::to_string(m_records.size()) +
                                              " times since " +
                                              m_records[0]->get_time().to_string("%F") + ".\n",
                                          0, 0));
    }
    if (!m_medals.empty()) {
        auto* table = new OmMarkupTable();
        int column = 0;
        // A medal takes two neighbouring cells of row 0, image then label: the first medal uses
        // columns 0 and 1, the second 2 and 3.
        for (const auto& medal : m_medals) {
            OmMarkupTableCell* cell = table->set_cell("", column++, 0);
            if (cell != nullptr) {
                // The text browser finds resource images by their scheme.
                cell->m_paragraph.add_element(new OmMarkupImage("qrc" + medal.first));
            }
            table->set_cell(medal.second, column++, 0);
        }
        page.append(table);
    }
    detailsField->set_html(page);
    QTextDocument* document = detailsField->document();
    // The height depends on where lines wrap, so the width must be set before size() is read. A
    // document height of 120.6 with a frame width of 1 gives 120 + 2 + 2 = 124 pixels.
    document->setTextWidth(detailsField->viewport()->width());
    detailsField->setFixedHeight(static_cast<int>(document->size().height()) +
                                 2 * detailsField->frameWidth() + 2);
    return OmErrC_ok;
}

// Collects the points of the selected row, or of the measurement's target, and draws them with a
// marker at the shown item's date. The old drawing is cleared even when there are no points, so
// the Time row leaves an empty graph.
int OmDInputHistory::fill_graph()
{
    const OmCalMgr& cal = m_ririz.calC();
    m_graph.set_view(graph);
    OmTimeGraphSource source;
    bool series = false;
    OmDate marker;
    if (m_record != nullptr) {
        const int row = valuesTree->m_selected.first_id();
        const OmDCalTarget* target = cal.get_target_id(row);
        if (row == C_QuantityRow) {
            for (const OmDRecord* r : m_records) {
                source.add(r->get_time().m_start, r->get_quantity(), "",
                           omlocale()->to_string(r->get_quantity(), "%g"), "");
            }
            series = m_records.size() > 0;
        } else if (row >= 0 && target != nullptr) {
            const int unit = target->get_units();
            for (const OmDRecord* r : m_records) {
                const double stored = cal.get_record_value(*r, row, false, true);
                // The plotted value alone is scaled: a stored 5400 becomes 1.5 before to_unit,
                // while the label is made from the 5400 itself.
                const double shown = unit == C_DurationUnit ? stored / 3600.0 : stored;
                source.add(r->get_time().m_start, OmUnits::to_unit(shown, unit), "",
                           OmUnits::to_text(stored, unit, 1, false, false) + ": " +
                               r->get_time().to_string("%C"),
                           "");
            }
            series = m_records.size() > 0;
        }
        marker = m_record->get_time().m_start;
    } else if (m_measurement != nullptr && m_target != nullptr) {
        const int unit = m_target->get_units();
        for (const OmDMeasurement* m : cal.query_measurements(OmDateSlot(), m_target->get_id())) {
            source.add(m->get_time().m_start, OmUnits::to_unit(m->get_value(), unit), "",
                       OmUnits::to_text(m->get_value(), unit, 1, false, false) + ": " +
                           m->get_time().to_string("%C"),
                       "");
            series = true;
        }
        marker = m_measurement->get_time().m_start;
    }
    m_graph.clear_graph();
    if (series) {
        OM_PROPAGATE(source.complete(false, false));
        OM_PROPAGATE(m_graph.extend(source));
        OM_PROPAGATE(m_graph.draw_axis(source, true, true, true));
        OM_PROPAGATE(m_graph.draw_line(source));
        if (marker.is_ok() && m_index >= 0) {
            QPen pen(QColor(255, 180, 0), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
            // The date is turned into the source's x value first and into a graph position second.
            // The extents are read after the source has been added, so that the marker spans the
            // plotted range from bottom to top.
            const double x = m_graph.toX(source.date_to_x(marker));
            const OmRect& range = m_graph.get_extents();
            m_graph
                .addLine(x, m_graph.toY(range.get_ymin()), x, m_graph.toY(range.get_ymax()), pen)
                ->setData(0, C_MarkerTag);
        }
    }
    m_graph.complete();
    return OmErrC_ok;
}

void OmDInputHistory::dialog_shown()
{
    if (m_closeButton != nullptr) {
        m_closeButton->setFocus(Qt::OtherFocusReason);
    }
}

void OmDInputHistory::close_pressed()
{
    // The editors opened by edit_pressed call this slot as well as the button, so a call may
    // arrive while the dialog is already ending.
    if (is_closing()) {
        return;
    }
    dialog_done(OmErrC_ok, false);
}

void OmDInputHistory::table_selected()
{
    omhandle_error(update_display(), 2);
}

// Cycles the selected row's ranking through 0, 1, 2 and back to 0, then displays again so that
// ranks, icons and medals follow. The setting is stored for the input, not the record, so it also
// holds for the input's other records.
void OmDInputHistory::col_clicked(int column)
{
    const int selected = valuesTree->m_selected.first_id();
    if (selected == -1 || m_input == nullptr || m_achieveColumn < 0 || column != m_achieveColumn) {
        return;
    }
    OmCalMgr& cal = m_ririz.cal();
    const int kind = cal.get_achievement(m_input->get_id(), selected);
    cal.set_achievement(m_input->get_id(), selected, kind == 0 ? 1 : kind == 1 ? 2 : 0);
    omhandle_error(update_display(), 2);
}

// A filled measurement list means that measurements are being browsed, otherwise records. From
// index 4 this goes to 3 and m_id takes that item's id, which edit_pressed relies on; at index 0
// nothing moves.
void OmDInputHistory::prev_pressed()
{
    if (m_measurements.size() == 0) {
        if (m_index > 0 && m_index - 1 < m_records.size()) {
            m_record = m_records[--m_index];
            m_id = m_record->get_id();
        }
    } else if (m_index > 0 && m_index - 1 < m_measurements.size()) {
        m_measurement = m_measurements[--m_index];
        m_id = m_measurement->get_id();
    }
    omhandle_error(update_display(), 2);
}

void OmDInputHistory::next_pressed()
{
    if (m_measurements.size() == 0) {
        // With 5 records, index 4 is the last: 4 + 1 is not below 5, so nothing moves. With an
        // empty list m_index is -1, and 0 is not below 0, so the list is not read.
        if (m_index + 1 < m_records.size()) {
            m_record = m_records[++m_index];
            m_id = m_record->get_id();
        }
    } else if (m_index + 1 < m_measurements.size()) {
        m_measurement = m_measurements[++m_index];
        m_id = m_measurement->get_id();
    }
    omhandle_error(update_display(), 2);
}

// Looks m_id up again, in the order resolve_subject uses, and opens the editor for the kind it
// finds. The callback is close_pressed, so this dialog ends when the editor reports back.
void OmDInputHistory::edit_pressed()
{
    const OmCalMgr& cal = m_ririz.calC();
    const OmSlotQt done(this, "1close_pressed()");
    if (const OmDRecord* record = cal.get_record_id(m_id)) {
        m_record = record;
        omhandle_error(OmDEntryEditQt::start(m_ririz, m_id, false, done, parentWidget()), 2);
    } else if (OmDInput* input = cal.get_input_id(m_id)) {
        m_input = input;
        omhandle_error(OmDInputEditQt::start_edit(m_ririz, m_id, false, input->is_food(), false,
                                                  false, false, this, "1close_pressed()", this),
                       2);
    } else if (const OmDMeasurement* measurement = cal.get_measurement_id(m_id)) {
        m_measurement = measurement;
        omhandle_error(OmDEntryEditQt::start(m_ririz, m_id, false, done, parentWidget()), 2);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDInputHistory& dialog)
{
    return dialog.dump(os, 0);
}
