/*
 * Runs the finance query picked by three combo boxes, shows its rows in a table with the total
 * last, and draws the selected rows as a graph. The constructor builds the widgets and
 * set_defaults fills and connects them, but no query runs until update_display is called or a
 * control changes, both of which end in run_query. queryResult is the shared state: run_query
 * refills it, sort_rows reorders it, and the graph and the export read from it. The id the dialog
 * opens with decides between accounts and budgets and marks one row, then is dropped once that row
 * has been looked for.
 */
#include "omdfinsummaryqt.h"

#include "omdfingraphqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/query/omqueryid.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/ommulticolumnqt.h"
#include "LibGui/qt/widgets/omtableviewqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <ostream>
#include <vector>

const char* const OmDFinSummaryQt::C_TotalTitle = "TOTAL";

namespace
{
const char* const C_SummaryCollapseIcon = ":/LibGui/images/32/Collapse.png";
const char* const C_SummaryGrowIcon = ":/LibGui/images/32/Grow.png";

// Money reads best aligned on its last digit.
class RightAligned : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call has to come first, because it fills the option from the model, alignment
    // included, and would overwrite a value set before it. The delegate draws cells only, so
    // header text keeps its own alignment.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Builds one label and combo pair and hands both widgets back through the reference parameters.
// The widgets belong to parent, while the returned row has no owner until the caller adds it to a
// layout.
QHBoxLayout* labelled(QWidget* parent, const char* layout_name, const char* label_name,
                      const char* text, const char* combo_name, QLabel*& label,
                      OmComboBoxQt*& combo)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(layout_name);
    row->setSpacing(0);
    label = new QLabel(text, parent);
    label->setObjectName(label_name);
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label);
    combo = new OmComboBoxQt(parent);
    combo->setObjectName(combo_name);
    combo->setMinimumWidth(170);
    row->addWidget(combo);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Item 2 is the spacer, after the label at 0 and the combo at 1, so spare width collects
    // behind the combo instead of widening it.
    row->setStretch(2, 1);
    return row;
}

// A negative id means that no row was asked for and is not looked up. An id that finds no budget
// is treated by set_defaults as an account.
bool names_budget(const ZaZorad& ririz, int id)
{
    return id >= 0 && ririz.finC().get_budget_by_id(id) != nullptr;
}
} // namespace

// ririz is kept as a reference and must outlive the dialog. The widgets have to exist before
// set_defaults at the end, which uses them without null checks.
OmDFinSummaryQt::OmDFinSummaryQt(ZaZorad& ririz, int id, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_id(id)
{
    setObjectName("OmDFinSummaryQt");
    resize(1068, 728);
    setWindowTitle("Dialog");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(buttonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(mainFrame, 1);
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    summaryControls = new OmMultiColumnQt(mainFrame);
    summaryControls->setObjectName("summaryControls");
    horizontalLayout_2 = new QHBoxLayout(summaryControls);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->addLayout(labelled(summaryControls, "showLayout", "showLabel", "Show  ",
                                           "showCombo", showLabel, showCombo));
    horizontalLayout_2->addLayout(labelled(summaryControls, "breakdownLayout", "breakdownLabel",
                                           "Breakdown  ", "breakdownCombo", breakdownLabel,
                                           breakdownCombo));
    horizontalLayout_2->addLayout(labelled(summaryControls, "reportLayout", "reportLabel",
                                           "Report Type  ", "reportCombo", reportLabel,
                                           reportCombo));
    cumulativeCheckBox = new QCheckBox("Cumulative", summaryControls);
    cumulativeCheckBox->setObjectName("cumulativeCheckBox");
    horizontalLayout_2->addWidget(cumulativeCheckBox);
    aggregateCheckbox = new QCheckBox("Aggregate", summaryControls);
    aggregateCheckbox->setObjectName("aggregateCheckbox");
    horizontalLayout_2->addWidget(aggregateCheckbox);
    horizontalLayout_2->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Index 5 is the spacer: the three label and combo rows are 0 to 2 and the check boxes 3 and
    // 4. Adding a control before it means raising this index.
    horizontalLayout_2->setStretch(5, 1);
    verticalLayout->addWidget(summaryControls);

    queryResult = new OmQueryResultQt(mainFrame);
    queryResult->setObjectName("queryResult");
    queryResult->setMinimumHeight(100);
    // The table has stretch 2 and the graph 1, so 600 pixels shared between them would split as
    // 400 and 200, as far as their minimum sizes allow.
    verticalLayout->addWidget(queryResult, 2);
    graph = new OmDFinGraphQt(mainFrame);
    graph->setObjectName("graph");
    verticalLayout->addWidget(graph, 1);

    set_defaults(false);
}

int OmDFinSummaryQt::start(ZaZorad& ririz, int id, QWidget* parent)
{
    auto* dialog = new OmDFinSummaryQt(ririz, id, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, true, false));
    return OmErrC_ok;
}

// Writes a heading and the base class only; m_id and the state of the controls are not part of the
// dump.
std::ostream& OmDFinSummaryQt::dump(std::ostream& os, int indent) const
{
    OmDump d("SummaryQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Fills the controls first and connects their change signals last, so that setting the starting
// values does not start a query for each of them. The base class defaults are applied only when
// reset is true, and the constructor passes false.
int OmDFinSummaryQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    const bool budget = names_budget(m_ririz, m_id);
    summaryControls->set_idealwidth(200);
    OM_PROPAGATE(graph->initialise(*queryResult, queryResult->get_ids_selected()));

    buttonBox->add_close(this, &OmDFinSummaryQt::close_pressed, "Close this window.", true);
    OmButtonQt* exportButton =
        buttonBox->add_button(":/LibGui/images/32/Export.png", "Export the table to CSV.", true,
                              true, this, &OmDFinSummaryQt::export_pressed, "");
    exportButton->setObjectName("exportButton");
    // Starts with the collapse icon because the controls start out visible; controls_pressed swaps
    // it from then on.
    m_controlsButton =
        buttonBox->add_button(C_SummaryCollapseIcon, "Show/hide the summary controls.", true, false,
                              this, &OmDFinSummaryQt::controls_pressed, "");
    m_controlsButton->setObjectName("controlsButton");
    buttonBox->add_help(this, "fin_report.html",
                        "Shows a breakdown of spending over time for accounts and budgets.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmDFinSummaryQt::close_pressed,
            Qt::UniqueConnection);

    const OmFinanceMgr& fin = m_ririz.finC();
    breakdownCombo->blockSignals(true);
    const int loaded =
        breakdownCombo->load(OmFinanceMgr::breakdown_options(false), fin.preferred_breakdown());
    breakdownCombo->blockSignals(false);
    // The result is checked only after the signals are back on, so a failed load does not leave
    // the combo silent.
    OM_PROPAGATE(loaded);
    reportCombo->blockSignals(true);
    for (const std::string* text : {&OmFinanceMgr::C_ReportTotal, &OmFinanceMgr::C_ReportExpenses,
                                    &OmFinanceMgr::C_ReportIncome}) {
        reportCombo->addItem(QString::fromStdString(*text));
    }
    reportCombo->blockSignals(false);
    showCombo->blockSignals(true);
    showCombo->addItem(QString::fromStdString(OmFinanceMgr::C_ReportAccount));
    showCombo->addItem(QString::fromStdString(OmFinanceMgr::C_ReportBudget));
    // Budgets were added second, hence index 1. A budget id therefore opens on budgets with
    // running totals off, and any other id, -1 included, on accounts with them on.
    if (budget) {
        showCombo->setCurrentIndex(1);
    }
    showCombo->blockSignals(false);
    cumulativeCheckBox->blockSignals(true);
    cumulativeCheckBox->setChecked(!budget);
    cumulativeCheckBox->blockSignals(false);

    OmTableViewQt* table = queryResult->get_table();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    // A view does not take ownership of its delegate, so the table is made its parent and deletes
    // it.
    table->setItemDelegate(new RightAligned(table));

    connect(queryResult, &OmQueryResultQt::rowSelected, this,
            [this](int row) { summary_clicked(OmId(row, -1, -1)); });
    for (OmComboBoxQt* combo : {breakdownCombo, reportCombo, showCombo}) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &OmDFinSummaryQt::summary_updated, Qt::UniqueConnection);
    }
    for (QCheckBox* box : {cumulativeCheckBox, aggregateCheckbox}) {
        connect(box, &QCheckBox::toggled, this, &OmDFinSummaryQt::summary_updated,
                Qt::UniqueConnection);
    }
    return OmErrC_ok;
}

int OmDFinSummaryQt::update_display()
{
    m_ririz.recalculate(OmDatabase::E_RecalcChanges);
    OM_PROPAGATE(run_query());
    return OmErrC_ok;
}

// Works with the row numbers from before the sort, which the headers still carry as ids. With Bank
// 0, Zoo 1 and TOTAL 2, the sort gives Bank, TOTAL, Zoo, and one swap moves the total to the end.
// Asked for row 1, it then answers 1; looked up before the swap, Zoo would have been at 2.
int OmDFinSummaryQt::sort_rows(int total_row, int before)
{
    OmQueryResultQt& result = *queryResult;
    result.sort(-1);
    // Every row header still carries the id of the row it was made for, so
    // the rows are found again after the sort moved them.
    const auto place_of = [&result](int made_for) {
        for (int r = 0; r < result.get_rows(); ++r) {
            if (result.get_row_header(r).get_id().m_id == made_for) {
                return r;
            }
        }
        return -1;
    };
    int total = place_of(total_row);
    // Neighbour swaps keep the other rows in their sorted order. A total that was not found is -1
    // and skips the loop.
    while (total >= 0 && total + 1 < result.get_rows()) {
        result.swap_rows(total, total + 1);
        ++total;
    }
    return before < 0 ? -1 : place_of(before);
}

int OmDFinSummaryQt::run_query()
{
    if (queryResult == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: m_ui.queryResult != nullptr");
    }
    const std::string breakdown = breakdownCombo->currentText().toStdString();
    const std::string report = reportCombo->currentText().toStdString();
    // Any text other than the budget entry, even that of an empty combo, counts as accounts.
    const bool accounts = showCombo->currentText().toStdString() != OmFinanceMgr::C_ReportBudget;
    const bool cumulative = cumulativeCheckBox->isChecked();
    const bool aggregate = aggregateCheckbox->isChecked();

    OmQueryResultQt& result = *queryResult;
    OM_PROPAGATE(m_ririz.finC().execute_query(accounts, -1, report, breakdown, result));
    // The row the dialog was opened for, by where the query put it.
    int chosen = -1;
    // Without an opening id the loop ends before its first pass. The row number found here is
    // valid only until the sort, so sort_rows translates it afterwards.
    for (int r = 0; m_id >= 0 && r < result.get_nids(); ++r) {
        const OmQueryId* ids = result.get_id_no(r);
        if (ids != nullptr && ids->get_nids() > 0 && ids->get_id_no(0).m_id == m_id) {
            chosen = r;
            break;
        }
    }
    if (cumulative) {
        OM_PROPAGATE(result.post_process(OmQueryResult::E_Cumulative, 0, OmLocale::C_Currency));
    }
    // Taken before add_summary, when the row count equals the index the new row will get: three
    // rows use 0 to 2, so the total becomes 3. The running totals are already in place by then,
    // while aggregation follows with the total row present.
    const int total_row = result.get_nids() == 0 ? 0 : result.get_rows();
    OM_PROPAGATE(result.add_summary({C_TotalTitle}, OmLocale::C_Currency, OmQueryResult::E_Total,
                                    true, m_ririz.get_id()));
    if (aggregate) {
        OM_PROPAGATE(result.post_process(OmQueryResult::E_Aggregate, 0, OmLocale::C_Currency));
    }
    chosen = sort_rows(total_row, chosen);
    result.map_row_ids();
    if (m_id >= 0) {
        // Selected by its place after the sort, so the row marked and drawn
        // is the account's own.
        OmIdList rows;
        if (chosen >= 0) {
            rows.add(chosen, -1, -1);
        }
        result.set_rows_selected(rows);
        // The opening id is used up even when no row matched, so later queries do not force the
        // selection back to it. An error returned earlier leaves it in place for the next run.
        m_id = -1;
    }
    OM_PROPAGATE(result.update_display());
    // Sorting by a click on a header would move the total row away from the bottom.
    result.get_table()->setSortingEnabled(false);
    result.repaint();
    // Comes last because the graph takes both the figures and the selection from the finished
    // result.
    OM_PROPAGATE(graph->initialise(result, result.get_rows_selected()));
    return OmErrC_ok;
}

void OmDFinSummaryQt::summary_updated()
{
    // Switching between accounts and budgets resets the running totals to that kind's default. The
    // signal is blocked because toggled is connected to this same slot and would run the query a
    // second time.
    if (sender() == showCombo) {
        cumulativeCheckBox->blockSignals(true);
        cumulativeCheckBox->setChecked(showCombo->currentText().toStdString() !=
                                       OmFinanceMgr::C_ReportBudget);
        cumulativeCheckBox->blockSignals(false);
    }
    omhandle_error(run_query(), 2);
}

// The id is ignored: the graph is drawn from the selection held by the result, which may cover
// several rows.
void OmDFinSummaryQt::summary_clicked(OmId)
{
    omhandle_error(graph->initialise(*queryResult, queryResult->get_rows_selected()), 2);
}

void OmDFinSummaryQt::controls_pressed()
{
    // isHidden reports the widget's own flag, whereas isVisible would also be false while a parent
    // is hidden. The icon shows what the next press will do.
    const bool show = summaryControls->isHidden();
    summaryControls->setVisible(show);
    m_controlsButton->setIcon(QIcon(show ? C_SummaryCollapseIcon : C_SummaryGrowIcon));
}

void OmDFinSummaryQt::export_pressed()
{
    omhandle_error(queryResult->export_query(""), 2);
}

void OmDFinSummaryQt::close_pressed()
{
    // The parent is fetched before dialog_done, so the dialog is not touched after it has been
    // closed. QPointer turns null if the parent is destroyed in the meantime, so no dangling
    // pointer is passed on.
    QPointer<QWidget> parent = parentWidget();
    omhandle_error(dialog_done(OmErrC_ok, false), 2);
    omhandle_error(OmFeedbackQt::check(parent.data(), false), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDFinSummaryQt& dialog)
{
    return dialog.dump(os, 0);
}
