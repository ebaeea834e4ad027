/*
 * Shows one user's timesheet as an editable grid, a row for each sheet row and a column for each
 * day, with totals along the right and the bottom. The Timesheet in Impl holds the values:
 * load_table() writes its m_updated durations into the cells, and an edited cell is written back
 * there at once. show_sheet() lays out the columns and must have run before load_table() can fill
 * them. A change of week or user goes through step_or_ask(), which moves on directly or, with
 * unsubmitted values, parks the step in Impl until confirm_submit() has the answer. Table and
 * combo signals are blocked while code fills them, since the slots would take the filling for user
 * input.
 */
#include "timesheetqt.h"

#include "AppDaziruRudiz/qt/resource/resourceformqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"

#include "AppDaziruRudiz/ririz/import/timesheet.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// These texts are both the button labels of the question and the answers confirm_submit() compares
// with, so label and test change together.
const char* const TimesheetQt::C_Submit = "Submit";
const char* const TimesheetQt::C_Discard = "Discard";

namespace
{
// Zero and negative durations give an empty text, which keeps days without work blank in the grid.
QString duration_text(const OmDuration& d)
{
    return d > OmDuration(0) ? QString::fromStdString(d.to_string(true)) : QString();
}

// The item has no flags at all, so a total can be neither selected nor edited. The caller owns it
// until setItem() hands it to the table.
QTableWidgetItem* total_item(const OmDuration& d)
{
    auto* total = new QTableWidgetItem(duration_text(d));
    total->setData(Qt::ForegroundRole, QColor(50, 50, 255));
    total->setData(Qt::BackgroundRole, QColor(240, 240, 150));
    total->setFlags(Qt::NoItemFlags);
    return total;
}

// What a collection gave, to tell whether the next one changes the grid.
class Collected
{
public:
    // Copies the values rather than keeping a reference, because refresh() calls execute() on the
    // same sheet and then needs the state from before it.
    explicit Collected(const Timesheet& sheet)
    {
        for (int i = 0; i < sheet.get_ndays(); ++i) {
            m_days.push_back(*sheet.get_day_no(i));
            m_avail.push_back(sheet.get_avail(i));
        }
        m_rows.reserve(static_cast<std::size_t>(sheet.get_nrows()));
        for (int r = 0; r < sheet.get_nrows(); ++r) {
            const TimesheetRow* row = sheet.get_row_no(r);
            m_rows.push_back({row->m_id, row->m_title, row->m_value, row->m_updated});
        }
    }
    bool same_as(const Timesheet& sheet) const
    {
        // The sizes are compared first so that the indexes below are valid for both sides. With 3
        // rows kept and 4 in the sheet the answer is false before any row is read.
        if (static_cast<int>(m_days.size()) != sheet.get_ndays() ||
            static_cast<int>(m_rows.size()) != sheet.get_nrows()) {
            return false;
        }
        for (int i = 0; i < sheet.get_ndays(); ++i) {
            if (m_days[static_cast<std::size_t>(i)] != *sheet.get_day_no(i) ||
                m_avail[static_cast<std::size_t>(i)] != sheet.get_avail(i)) {
                return false;
            }
        }
        for (int r = 0; r < sheet.get_nrows(); ++r) {
            const TimesheetRow& row = *sheet.get_row_no(r);
            const Row& was = m_rows[static_cast<std::size_t>(r)];
            // The title counts as well as the durations, because it is shown as the row's header.
            if (was.m_id != row.m_id || was.m_title != row.m_title || was.m_value != row.m_value ||
                was.m_updated != row.m_updated) {
                return false;
            }
        }
        return true;
    }

private:
    struct Row {
        OmId m_id;
        std::string m_title;
        std::vector<OmDuration> m_value;
        std::vector<OmDuration> m_updated;
    };
    std::vector<OmDateSlot> m_days;
    std::vector<OmDuration> m_avail;
    std::vector<Row> m_rows;
};
} // namespace

// The project and the display data are held by reference and must outlive the dialog. m_pending is
// the step waiting for an answer, E_None when there is none; m_pendingUser has a meaning only
// while that step is E_User.
struct TimesheetQt::Impl {
    Impl(Zizev& ririz, const RirizQtData& qtData) : m_ririz(ririz), m_qtData(qtData) {}
    Zizev& m_ririz;
    Timesheet m_timesheet;
    const RirizQtData& m_qtData;
    E_Pending m_pending = E_None;
    int m_pendingUser = -1;
};

TimesheetQt::TimesheetQt(Zizev& ririz, const RirizQtData& qtData, QWidget* parent)
    : OmDialogQt(parent), impl(std::make_unique<Impl>(ririz, qtData))
{
    // The widgets and their object names must exist before connectSlotsByName(), which finds the
    // on_table_ and on_userCombo_ slots by those names. Renaming an object in setup_form() without
    // its slot would silently cut the connection.
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

TimesheetQt::~TimesheetQt() = default;

void TimesheetQt::setup_form()
{
    resourceform::register_images();
    setObjectName("TimesheetQt");
    setWindowTitle("User Timesheet");
    resize(605, 600);
    setWindowIcon(QIcon(":/images/16/TimeSpent.png"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    buttonBox = new QFrame(this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    buttonBox->setStyleSheet("background: white");
    buttonBox->setMinimumHeight(45);
    buttonBox->setMaximumHeight(50);
    auto* row = new QHBoxLayout(buttonBox);
    row->setObjectName("horizontalLayout");
    row->setSpacing(3);
    row->setContentsMargins(5, 5, 5, 0);
    userCombo = new QComboBox(buttonBox);
    userCombo->setObjectName("userCombo");
    userCombo->setMinimumWidth(120);
    row->addWidget(userCombo, 4);
    auto button = [this](const char* name, const char* tip, const char* icon, bool tall) {
        auto* b = new QPushButton(buttonBox);
        b->setObjectName(name);
        b->setFlat(true);
        b->setToolTip(tip);
        b->setIcon(QIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setMaximumWidth(30);
        if (tall) {
            b->setMaximumHeight(32);
        }
        return b;
    };
    row->addItem(new QSpacerItem(62, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Stretch goes by position in the row, spacers included: combo 0, spacer 1, the week buttons 2
    // and 3, spacer 4, submit 5, spacer 6, close 7. The combo has a stretch of 4 against 1 for
    // each spacer. Adding a widget in between shifts the numbers used here and below.
    row->setStretch(1, 1);
    lastWeekButton = button("lastWeekButton", "Go to the previous week.",
                            ":/LibGui/images/32/Previous.png", false);
    row->addWidget(lastWeekButton);
    nextWeekButton =
        button("nextWeekButton", "Go to the next week.", ":/LibGui/images/32/Next.png", false);
    row->addWidget(nextWeekButton);
    row->addItem(new QSpacerItem(61, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(4, 1);
    submitButton = button("submitButton", "Approve and submit the timesheet.",
                          ":/LibGui/images/32/Tick.png", true);
    row->addWidget(submitButton);
    row->addItem(new QSpacerItem(62, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(6, 1);
    closeButton = button("closeButton", "Close this dialog.", ":/LibGui/images/32/Close.png", true);
    row->addWidget(closeButton);
    layout->addWidget(buttonBox);
    table = new QTableWidget(this);
    table->setObjectName("table");
    layout->addWidget(table, 1);
}

std::ostream& TimesheetQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TimesheetQt", os, indent);
    d.add("m_timesheet", impl->m_timesheet);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void TimesheetQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    // Unique connections let this run again on a reset. A doubled connection would make one click
    // on the next week button move the sheet 14 days instead of 7.
    connect(closeButton, &QPushButton::clicked, this, &TimesheetQt::close_pressed,
            Qt::UniqueConnection);
    connect(nextWeekButton, &QPushButton::clicked, this, &TimesheetQt::next_week_pressed,
            Qt::UniqueConnection);
    connect(lastWeekButton, &QPushButton::clicked, this, &TimesheetQt::last_week_pressed,
            Qt::UniqueConnection);
    connect(submitButton, &QPushButton::clicked, this, &TimesheetQt::submit_pressed,
            Qt::UniqueConnection);
}

void TimesheetQt::initialise()
{
    impl->m_timesheet.initialise();
}

int TimesheetQt::get_user() const
{
    return impl->m_timesheet.get_user();
}

const Timesheet& TimesheetQt::get_timesheet() const
{
    return impl->m_timesheet;
}

// Puts the combo back on the sheet's user after a change that was not carried out. If the sheet is
// for user 4 and the choice of user 9 is cancelled, the combo returns to 4. The signal is blocked
// because the reset would otherwise start a new change of user. A user who is not in the list
// leaves the combo as it is.
void TimesheetQt::show_user_in_combo()
{
    const QSignalBlocker block(userCombo);
    const int i = userCombo->findData(impl->m_timesheet.get_user(), Qt::UserRole);
    if (i >= 0) {
        userCombo->setCurrentIndex(i);
    }
}

int TimesheetQt::update_display()
{
    // Values typed but not submitted stay until the user has answered for them.
    return resourceform::appended(show_sheet(!impl->m_timesheet.has_changed()), OMLOC);
}

// Rebuilds the combo, the headers and then the cells. With recompute the sheet is collected again
// from the project before the cells are filled, so callers pass true only when there are no typed
// values to keep. Without it the grid is drawn from what the sheet already holds.
int TimesheetQt::show_sheet(bool recompute)
{
    Timesheet& sheet = impl->m_timesheet;
    const int ndays = sheet.get_ndays();
    // 02:00 on the sheet's first day and on the day after its last, by the
    // calendar: a text of the day loses a two-digit year's century.
    const OmDate start = OmWallClock::at_time_of_day(sheet.get_date(), OmDuration(7200));
    const OmDate end = OmWallClock::add_days(start, ndays);
    {
        const QSignalBlocker block(userCombo);
        userCombo->clear();
        // A user of -1 means none has been chosen yet, and the sheet then starts with the user of
        // the display data.
        if (sheet.get_user() == -1) {
            sheet.set_user(impl->m_qtData.get_user());
        }
        for (int i = 0; i < impl->m_ririz.get_nresources(); ++i) {
            const Resource* r = impl->m_ririz.get_resource_by_index(i);
            // The two ends are asked crosswise, started by the end and still working at the start,
            // which is the usual test for overlapping periods: somebody who joins or leaves in
            // midweek stays in the list.
            if (r != nullptr && r->has_started(end, OmDuration(0)) &&
                r->still_working(start, OmDuration(0))) {
                userCombo->addItem(QIcon(), QString::fromStdString(r->get_username()), r->get_id());
            }
        }
        // A user who was filtered out is not found, and the index of -1 leaves the combo without a
        // selection. Sorting afterwards does no harm: the combo follows its current item to the
        // new place, and the id is read from the item's data, not from its position.
        userCombo->setCurrentIndex(userCombo->findData(sheet.get_user(), Qt::UserRole));
        userCombo->model()->sort(0, Qt::AscendingOrder);
    }
    {
        const QSignalBlocker block(table);
        table->clear();
        table->setRowCount(0);
        // One column more than there are days: 7 days give 8 columns, with the total at index 7.
        table->setColumnCount(ndays + 1);
        for (int c = 0; c < ndays; ++c) {
            const OmDateSlot* day = sheet.get_day_no(c);
            table->setHorizontalHeaderItem(
                c, new QTableWidgetItem(QString::fromStdString(
                       day != nullptr ? day->m_start.to_string("%D") : std::string())));
        }
        table->setHorizontalHeaderItem(ndays, new QTableWidgetItem("Total"));
    }
    if (recompute) {
        OM_PROPAGATE(resourceform::appended(sheet.execute(impl->m_ririz), OMLOC));
    }
    return resourceform::appended(load_table(true), OMLOC);
}

// Fills the cells and totals from the sheet. A full load also sets the row count, row headers and
// column widths; a partial one needs the rows of an earlier full load and spares the current cell.
// The column count and day headers are left to show_sheet() in both cases.
int TimesheetQt::load_table(bool full)
{
    const Timesheet& sheet = impl->m_timesheet;
    const int n = sheet.get_nrows();
    const int d = sheet.get_ndays();
    // Without this each setItem() would call on_table_cellChanged(), which adds up the whole sheet
    // for every cell.
    const QSignalBlocker block(table);
    // One repaint for the whole grid, not one per cell.
    table->setUpdatesEnabled(false);
    if (full) {
        // Done before the model is silenced: the view has to hear of inserted and removed rows,
        // and the two signals sent at the end announce changed contents only.
        table->setRowCount(n + 1);
    }
    // A full load tells the views once at the end, not once per cell and
    // header: per-cell notices cost more than the cells themselves.
    std::unique_ptr<QSignalBlocker> quiet;
    if (full) {
        quiet = std::make_unique<QSignalBlocker>(table->model());
    }
    const QColor grey(240, 240, 240);
    const QColor white(255, 255, 255);
    // Cells start as copies of these, sharing their colours and flags until
    // a value is written: most cells of a week are empty.
    QTableWidgetItem greyCell(QString{});
    greyCell.setData(Qt::BackgroundRole, grey);
    QTableWidgetItem whiteCell(QString{});
    whiteCell.setData(Qt::BackgroundRole, white);
    const std::unique_ptr<QTableWidgetItem> totalCell(total_item(OmDuration(0)));
    const auto copy_of = [](const QTableWidgetItem& proto, const OmDuration& v) {
        QTableWidgetItem* item = proto.clone();
        if (v > OmDuration(0)) {
            item->setText(duration_text(v));
        }
        return item;
    };
    // Totals are summed while the cells are written. Rows of 2 and 3 hours and of 1 and 0 hours
    // give row totals of 5 and 1, day totals of 3 and 3, and a grand total of 6.
    OmDuration grand(0);
    std::vector<OmDuration> dayTotal(static_cast<std::size_t>(d), OmDuration(0));
    for (int r = 0; r < n; ++r) {
        const TimesheetRow* row = sheet.get_row_no(r);
        if (full) {
            table->setVerticalHeaderItem(
                r, new QTableWidgetItem(QString::fromStdString(row->m_title)));
        }
        OmDuration rowTotal(0);
        const int cells = static_cast<int>(row->m_updated.size());
        for (int c = 0; c < cells; ++c) {
            const OmDuration& v = row->m_updated[static_cast<std::size_t>(c)];
            if (c < d) {
                dayTotal[static_cast<std::size_t>(c)] += v;
            }
            rowTotal += v;
            // A day without availability is grey. That is a matter of colour alone: the cell has
            // the same flags as a white one and can still be edited.
            const bool off = sheet.get_avail(c) == OmDuration(0);
            const QColor& background = off ? grey : white;
            // The value has been added to both totals by now, so skipping the current cell does
            // not leave it out of the sums.
            if (!full && table->currentRow() == r && table->currentColumn() == c) {
                // The cell being edited keeps its item; only its colour follows.
                QTableWidgetItem* current = table->item(r, c);
                if (current != nullptr && current->background().color() != background) {
                    current->setData(Qt::BackgroundRole, background);
                }
                continue;
            }
            // Filled before it joins the table, so the grid hears one change per cell.
            table->setItem(r, c, copy_of(off ? greyCell : whiteCell, v));
        }
        table->setItem(r, d, copy_of(*totalCell, rowTotal));
        grand += rowTotal;
    }
    table->verticalHeader()->setMaximumWidth(width() / 2);
    if (full) {
        table->setVerticalHeaderItem(n, new QTableWidgetItem("Total"));
    }
    // The last pass, with c equal to d, writes the grand total into the bottom right corner. With
    // 4 rows and 7 days that is row 4, column 7.
    for (int c = 0; c <= d; ++c) {
        table->setItem(n, c,
                       copy_of(*totalCell, c < d ? dayTotal[static_cast<std::size_t>(c)] : grand));
    }
    if (full) {
        // The day headers and durations stay whole. Measured from the texts'
        // widths, not the cells, so a long sheet costs nothing more here.
        const QFontMetrics fm(table->horizontalHeader()->font());
        const int cellWidth = fm.horizontalAdvance(QStringLiteral("000:00:00"));
        for (int c = 0; c <= d; ++c) {
            const QTableWidgetItem* h = table->horizontalHeaderItem(c);
            const int headerWidth = h != nullptr ? fm.horizontalAdvance(h->text()) : 0;
            // The wider of the two texts counts, plus 16 pixels of room: a sample of 60 and a
            // header of 48 give a column of 76.
            table->setColumnWidth(c, std::max(cellWidth, headerWidth) + 16);
        }
    }
    if (quiet != nullptr) {
        // The blocker has to go first, because a signal emitted by a blocked model is dropped and
        // the view would not show the new cells. Both ranges run to n inclusive to take in the
        // total row.
        quiet.reset();
        QAbstractItemModel* model = table->model();
        Q_EMIT model->headerDataChanged(Qt::Vertical, 0, n);
        Q_EMIT model->dataChanged(model->index(0, 0), model->index(n, d));
    }
    table->setUpdatesEnabled(true);
    submitButton->setEnabled(sheet.has_changed());
    return OmErrC_ok;
}

// Takes the text of the whole grid back into the sheet, so that has_changed() judges what is on
// screen. The total row and column are not read, and a cell without an item keeps its stored
// value.
int TimesheetQt::read_values()
{
    Timesheet& sheet = impl->m_timesheet;
    const int d = sheet.get_ndays();
    for (int r = 0; r < sheet.get_nrows(); ++r) {
        TimesheetRow* row = sheet.get_row_no(r);
        const int cells = std::min(d, static_cast<int>(row->m_updated.size()));
        for (int c = 0; c < cells; ++c) {
            if (const QTableWidgetItem* item = table->item(r, c)) {
                OmDuration value(0);
                value.from_string(item->text().toStdString(), 0);
                row->m_updated[static_cast<std::size_t>(c)] = value;
            }
        }
    }
    return OmErrC_ok;
}

// A keystroke changes one cell: only it, its row's and day's totals and the
// grand total are read and shown again, whatever the size of the sheet.
void TimesheetQt::on_table_cellChanged(int r, int c)
{
    Timesheet& sheet = impl->m_timesheet;
    TimesheetRow* row = sheet.get_row_no(r);
    const int d = sheet.get_ndays();
    QTableWidgetItem* item = table->item(r, c);
    // Cells that stand for no day of a row are turned away here, the total column among them
    // through c >= d.
    if (row == nullptr || item == nullptr || c < 0 || c >= d ||
        static_cast<std::size_t>(c) >= row->m_updated.size()) {
        return;
    }
    OmDuration value(0);
    value.from_string(item->text().toStdString(), 0);
    row->m_updated[static_cast<std::size_t>(c)] = value;
    // Setting the text and the total items below would otherwise emit cellChanged and enter this
    // slot again.
    const QSignalBlocker block(table);
    if (table->currentRow() != r || table->currentColumn() != c) {
        // Not being edited: it shows the standard form at once.
        item->setText(duration_text(value));
    }
    OmDuration rowTotal(0);
    for (const OmDuration& v : row->m_updated) {
        rowTotal += v;
    }
    // The sums are made afresh from m_updated, not adjusted by the difference, so they cannot
    // drift from the values held. This relies on the new value having been stored above.
    OmDuration dayTotal(0);
    OmDuration grand(0);
    for (int i = 0; i < sheet.get_nrows(); ++i) {
        const TimesheetRow* other = sheet.get_row_no(i);
        for (std::size_t k = 0; k < other->m_updated.size(); ++k) {
            grand += other->m_updated[k];
            if (k == static_cast<std::size_t>(c)) {
                dayTotal += other->m_updated[k];
            }
        }
    }
    const int n = sheet.get_nrows();
    table->setItem(r, d, total_item(rowTotal));
    table->setItem(n, c, total_item(dayTotal));
    table->setItem(n, d, total_item(grand));
    submitButton->setEnabled(sheet.has_changed());
}

// The cell left shows its value in the standard form; nothing else changes.
void TimesheetQt::on_table_currentCellChanged(int, int, int row, int col)
{
    // The unnamed arguments are the cell entered; row and col are the one left. Both are -1 when
    // no cell was current before, and the missing item then ends the call.
    const TimesheetRow* left = impl->m_timesheet.get_row_no(row);
    QTableWidgetItem* item = table->item(row, col);
    if (left == nullptr || item == nullptr || col < 0 || col >= impl->m_timesheet.get_ndays() ||
        static_cast<std::size_t>(col) >= left->m_updated.size()) {
        return;
    }
    // The text comes from the stored duration, not from what was typed, which works because
    // on_table_cellChanged() has already stored the edit.
    const QString text = duration_text(left->m_updated[static_cast<std::size_t>(col)]);
    if (item->text() != text) {
        const QSignalBlocker block(table);
        item->setText(text);
    }
}

void TimesheetQt::on_table_itemSelectionChanged()
{
    const QList<QTableWidgetItem*> items = table->selectedItems();
    if (items.isEmpty()) {
        return;
    }
    // A selection over several rows is reported by the row of its first item alone. The total row
    // has no id and is kept out by the upper bound.
    const int r = items.first()->row();
    if (r >= 0 && r < impl->m_timesheet.get_nrows()) {
        Q_EMIT idSelected(impl->m_timesheet.get_row_no(r)->m_id);
    }
}

void TimesheetQt::submit_pressed()
{
    if (omhandle_error(read_values(), 2) >= 2) {
        return;
    }
    OmMessageBoxQt::question(this, &TimesheetQt::confirm_submit, "Submit Timesheet",
                             "Are you sure you want to submit this timesheet?", OmMessageBox::C_Ok,
                             OmMessageBox::C_Cancel, this);
}

int TimesheetQt::check_submit()
{
    OM_PROPAGATE(resourceform::appended(read_values(), OMLOC));
    if (impl->m_timesheet.has_changed()) {
        OmMessageBoxQt::question(this, &TimesheetQt::confirm_submit, "Submit Timesheet",
                                 "The timesheet has been changed. Do you want to:", C_Submit,
                                 C_Discard, OmMessageBox::C_Cancel, this);
    }
    return OmErrC_ok;
}

// Uses the form of question() that returns the answer, and passes it to confirm_submit() directly.
// Whether the sheet still has changes afterwards then decides: after a cancel it has, and the
// result is OmErrC_okCancel.
int TimesheetQt::check_close()
{
    OM_PROPAGATE(resourceform::appended(read_values(), OMLOC));
    if (!impl->m_timesheet.has_changed()) {
        return OmErrC_ok;
    }
    // The close decides on the answer, so it cannot wait for a queued one.
    confirm_submit(OmMessageBoxQt::question(
        "Submit Timesheet", "The timesheet has been changed. Do you want to:", C_Submit, C_Discard,
        OmMessageBox::C_Cancel, this));
    return impl->m_timesheet.has_changed() ? static_cast<int>(OmErrC_okCancel)
                                           : static_cast<int>(OmErrC_ok);
}

void TimesheetQt::confirm_submit(std::string option)
{
    // The step is taken out and cleared before the answer is looked at, so a cancelled step cannot
    // be carried out by the answer to a later question.
    const E_Pending pending = impl->m_pending;
    const int user = impl->m_pendingUser;
    impl->m_pending = E_None;
    Timesheet& sheet = impl->m_timesheet;
    // Starts at the level that counts as failure, so an answer matching neither branch, such as
    // Cancel, ends the same way as a failed submit or discard.
    int handled = 2;
    if (option == C_Submit || option == OmMessageBox::C_Ok) {
        handled = omhandle_error(resourceform::appended(sheet.submit(impl->m_ririz), OMLOC), 2);
    } else if (option == C_Discard) {
        handled = omhandle_error(resourceform::appended(sheet.discard(), OMLOC), 2);
    }
    if (handled >= 2) {
        // Cancelled or failed: the typed values stay, and so do the week and user.
        show_user_in_combo();
        return;
    }
    // The step runs only now because the values had to be submitted or discarded under the old
    // week and user. It redraws the sheet itself.
    if (pending != E_None) {
        do_step(pending, user);
        return;
    }
    // The answered cells are loaded values now.
    omhandle_error(show_sheet(true), 2);
}

// Needs a sheet without unsubmitted values, since it ends by collecting the sheet again. A step
// that is neither E_User nor E_NextWeek goes a week back, so E_None must not be passed. If the new
// date is refused, the grid is not redrawn.
void TimesheetQt::do_step(E_Pending step, int user)
{
    Timesheet& sheet = impl->m_timesheet;
    if (step == E_User) {
        sheet.set_user(user);
    } else {
        OmDateDetails details(sheet.get_date(), OmDate::C_OriginalTime);
        // The day may leave its month here: the 28th plus 7 is 35, which recalculate() has to
        // carry over, to the 5th in a month of 30 days.
        details.m_dayMonth += step == E_NextWeek ? 7 : -7;
        details.recalculate();
        if (omhandle_error(resourceform::appended(
                               sheet.set_date(details.get_date(OmDate::C_OriginalTime), 7), OMLOC),
                           2) >= 2) {
            return;
        }
    }
    omhandle_error(show_sheet(true), 2);
}

void TimesheetQt::step_or_ask(E_Pending step, int user)
{
    if (omhandle_error(resourceform::appended(read_values(), OMLOC), 2) >= 2) {
        return;
    }
    if (!impl->m_timesheet.has_changed()) {
        do_step(step, user);
        return;
    }
    // The step is recorded before the question is put, so that confirm_submit() finds it whenever
    // the answer comes.
    impl->m_pending = step;
    impl->m_pendingUser = user;
    omhandle_error(check_submit(), 2);
}

void TimesheetQt::last_week_pressed()
{
    step_or_ask(E_LastWeek, -1);
}

void TimesheetQt::next_week_pressed()
{
    step_or_ask(E_NextWeek, -1);
}

void TimesheetQt::on_userCombo_currentIndexChanged(int index)
{
    // An index below zero means the combo has no selection, so there is no user to change to.
    if (index < 0) {
        return;
    }
    step_or_ask(E_User, userCombo->itemData(index, Qt::UserRole).toInt());
}

void TimesheetQt::close_pressed()
{
    const int r = check_submit();
    if (r == OmErrC_ok && omhandle_error(r, 2) < 2) {
        Q_EMIT closed();
    }
}

int TimesheetQt::refresh()
{
    Timesheet& sheet = impl->m_timesheet;
    // Typed values would be lost by collecting again, so they are kept and only the cells, colours
    // and totals are drawn anew around the current cell.
    if (sheet.has_changed()) {
        return resourceform::appended(load_table(false), OMLOC);
    }
    const Collected shown(sheet);
    OM_PROPAGATE(resourceform::appended(sheet.execute(impl->m_ririz), OMLOC));
    // Nothing new since the grid was filled: it stays as it is, and so does
    // the user's place in it.
    if (shown.same_as(sheet) && table->rowCount() == sheet.get_nrows() + 1 &&
        table->columnCount() == sheet.get_ndays() + 1) {
        // The limit follows the width of the dialog, which may have changed although the values
        // have not.
        table->verticalHeader()->setMaximumWidth(width() / 2);
        return OmErrC_ok;
    }
    return resourceform::appended(load_table(true), OMLOC);
}
