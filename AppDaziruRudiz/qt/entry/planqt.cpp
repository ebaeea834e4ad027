/*
 * Keeps one slot, m_slot, and shows it as three text fields and as a pick in a list of free times.
 * An edit works out the slot from the field typed in and the field edited before it, cleanup_slot
 * cuts it back where it meets fixed time, and update_display rewrites the other fields. OK adds
 * the slot to the current entry and then either offers what is left of it or takes the next id.
 * Static members carry the last time, range and work hours choice over to the next dialog. Nothing
 * can be planned until next_entry has set m_entry.
 */
#include "planqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <ostream>

// Start of the slot planned last. get_free_time uses it to choose the row to preselect.
OmDate PlanQt::m_mostRecentTime(OmDate::E_InitInvalid);
// The start date the latest dialog was opened with. OK and Automatic count unplanned time from
// here.
OmDate PlanQt::m_mostRecentRange(OmDate::E_InitInvalid);
bool PlanQt::m_ignoreWorkHours = false;

namespace
{
// Limits the rows shown, not the free time held: m_freeTime keeps the rest, and Automatic can
// still use it.
const int C_MostRows = 50;
}

PlanQt::PlanQt(Zizev& ririz, const std::vector<int>& ids, int user, const OmDate& from,
               QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_ids(ids), m_user(user), m_from(from),
      m_slot(OmDate::E_InitBlank), m_duration(OmDuration::C_Zero)
{
    build_form();
    set_defaults(false);
    // Has to follow set_defaults, which zeroes m_duration; the other way round the unplanned time
    // loaded here would be lost. If no id names an entry, m_entry stays null and start_edit gives
    // up.
    omhandle_error(next_entry(), 2);
    // A new start date drops the remembered time, while reopening with the same date keeps it, so
    // the list is preselected near the last planned slot. After this block m_mostRecentRange
    // equals from.
    if (!(from == m_mostRecentRange)) {
        m_mostRecentRange = from;
        m_mostRecentTime = from;
    }
}

void PlanQt::reset_statics()
{
    m_mostRecentTime = OmDate(OmDate::E_InitInvalid);
    m_mostRecentRange = OmDate(OmDate::E_InitInvalid);
    m_ignoreWorkHours = false;
}

void PlanQt::build_form()
{
    setObjectName("PlanQt");
    setWindowTitle("Time Session");
    setStyleSheet("background: white");
    resize(363, 349);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    outer->addWidget(mButtonBox);
    auto* body = new QVBoxLayout;
    body->setSpacing(10);
    body->setContentsMargins(12, 12, 12, 12);
    planTaskLabel = new QLabel("Plan Task", this);
    planTaskLabel->setObjectName("planTaskLabel");
    body->addWidget(planTaskLabel);
    auto* manual = new QLabel("Enter a time manually...", this);
    manual->setObjectName("manualLabel");
    QFont small = manual->font();
    small.setPointSize(10);
    manual->setFont(small);
    body->addWidget(manual);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(12, 0, 0, 0);
    // field is the address of a member pointer, so the loop below can create each widget and store
    // it in its member in one pass.
    struct Row {
        OmLineEditQt** field;
        const char* name;
        const char* labelName;
        const char* label;
        const char* tip;
    };
    const Row rows[] = {
        {&startField, "startField", "startLabel", "Start", "The starting time for the plan."},
        {&endField, "endField", "endLabel", "End", "The end time of the plan."},
        {&durationField, "durationField", "durationLabel", "Duration",
         "The duration of the plan."}};
    int at = 0;
    for (const Row& r : rows) {
        auto* label = new QLabel(r.label, this);
        label->setObjectName(r.labelName);
        auto* field = new OmLineEditQt(this);
        field->setObjectName(r.name);
        field->setToolTip(r.tip);
        field->set_focusselect(true);
        grid->addWidget(label, at, 0);
        grid->addWidget(field, at, 1);
        *r.field = field;
        ++at;
    }
    body->addLayout(grid);
    auto* select = new QLabel("Or select a time from this list...", this);
    select->setObjectName("selectLabel");
    select->setFont(small);
    body->addWidget(select);
    freeTimeList = new OmTreeWidgetQt(this);
    freeTimeList->setObjectName("freeTimeList");
    freeTimeList->setColumnCount(3);
    freeTimeList->setHeaderLabels({"Start", "End", "Duration"});
    freeTimeList->setRootIsDecorated(false);
    freeTimeList->setToolTip("The list of available times.");
    body->addWidget(freeTimeList, 1);
    ignoreCheckbox = new QCheckBox("Ignore Work Hours", this);
    ignoreCheckbox->setObjectName("ignoreCheckbox");
    ignoreCheckbox->setLayoutDirection(Qt::RightToLeft);
    ignoreCheckbox->setToolTip("This lets you pick time that are outside your usual work hours.");
    body->addWidget(ignoreCheckbox);
    planLabel = new QLabel("This task is fully planned", this);
    planLabel->setObjectName("planLabel");
    QFont big = planLabel->font();
    big.setPointSize(16);
    planLabel->setFont(big);
    planLabel->setAlignment(Qt::AlignCenter);
    planLabel->setStyleSheet("color:red");
    planLabel->setWordWrap(true);
    body->addWidget(planLabel);
    outer->addLayout(body, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    outer->addWidget(buttonBox);
    // textEdited reports typing but not setText, so update_display can rewrite the fields without
    // setting off these handlers. With textChanged each rewrite would count as an edit and change
    // the slot again. The slot names also fit Qt's automatic connection pattern, so a call to
    // connectSlotsByName would make them run twice.
    connect(startField, &QLineEdit::textEdited, this, &PlanQt::on_startField_textEdited);
    connect(endField, &QLineEdit::textEdited, this, &PlanQt::on_endField_textEdited);
    connect(durationField, &QLineEdit::textEdited, this, &PlanQt::on_durationField_textEdited);
    connect(ignoreCheckbox, &QCheckBox::clicked, this, &PlanQt::on_ignoreCheckbox_clicked);
    // Unlike textEdited, this signal also comes from selections made in code. get_free_time relies
    // on that to load the preselected row, and blocks it while it rebuilds the list.
    connect(freeTimeList, &QTreeWidget::itemSelectionChanged, this,
            &PlanQt::on_freeTimeList_itemSelectionChanged);
}

void PlanQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    m_slot = OmDateSlot(OmDate::E_InitBlank);
    m_duration = OmDuration::C_Zero;
    m_editField = nullptr;
    m_previousField = nullptr;
    m_freeTime.clear();
    m_clash = false;
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &PlanQt::ok_pressed, this, &PlanQt::cancel_pressed);
    buttonBox->add_button("Automatic",
                          "Automatically fill in gaps from here until the task is completely "
                          "planned.",
                          true, true, this, &PlanQt::automatic_pressed, "Ctrl+T");
    buttonBox->add_help(static_cast<OmWindow*>(this), "ririz_manualplanning.html",
                        "This dialog lets you set manual plans for a task, and override the "
                        "automatic planning.");
    // These signals lead to the same handlers as the buttons. Both handlers test is_closing first,
    // so a second request during closing does nothing.
    connect(this, &OmDialogQt::accept_dialog, this, &PlanQt::ok_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &PlanQt::cancel_pressed);
}

int PlanQt::start_edit(Zizev& ririz, const std::vector<int>& ids, int user, const OmDate& from,
                       QWidget* parent)
{
    auto* dialog = new PlanQt(ririz, ids, user, from, parent);
    // Null here means that the id list was empty or that none of its ids names an entry.
    if (dialog->get_entry() == nullptr) {
        delete dialog;
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: m_entry != nullptr");
    }
    dialog->startField->setFocus();
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    // Cancel is a normal way to end and is returned as OmErrC_ok, so the caller can't tell it from
    // OK.
    if (isomwarn(r) && r != OmErrC_okCancel) {
        omsysinfo_append(OMLOC);
        return r;
    }
    return OmErrC_ok;
}

std::ostream& PlanQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PlanQt", os, indent);
    d.add("m_slot", m_slot.m_start.to_string("%C") + " - " + m_slot.m_end.to_string("%C"));
    d.add("m_duration", m_duration.to_string(true));
    d.add("m_freeTime", m_freeTime.size());
    d.add("m_mostRecentTime", m_mostRecentTime.to_string("%C"));
    d.add("m_mostRecentRange", m_mostRecentRange.to_string("%C"));
    d.add("m_ignoreWorkHours", m_ignoreWorkHours);
    d.write();
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const PlanQt& dialog)
{
    return dialog.dump(os, 0);
}

// Takes ids off the front until one names an entry. With ids 7 and 9 where 7 is missing, both are
// removed and 9 is loaded. OmErrC_okFinished means the ids ran out; if some were tried on the way,
// m_entry is null by then, so callers must close the dialog or stop. m_slot is left as it was.
int PlanQt::next_entry()
{
    // Ids that name no entry are skipped: the dialog never plans a missing task.
    while (!m_ids.empty()) {
        const int id = m_ids.front();
        m_ids.erase(m_ids.begin());
        m_entry = m_ririz.get_entry_id(id);
        if (m_entry != nullptr) {
            m_duration = m_entry->get_plan().get_unplanned_time(m_from);
            return OmErrC_ok;
        }
    }
    return OmErrC_okFinished;
}

int PlanQt::get_free_time(bool select)
{
    if (m_entry == nullptr) {
        return OmErrC_ok;
    }
    const OmDateSlot range = m_ririz.get_settings().get_lookahead_date(true);
    // Looks for room for what is still unplanned. A fully planned entry has none left, so the
    // original duration of its due date stands in, and the list still offers times for extra
    // plans.
    const OmDuration length =
        m_duration.get_as_seconds() > 0 ? m_duration : m_entry->get_due().get_duration_orig();
    m_freeTime.clear();
    // With work hours ignored, -1 is passed in place of the entry's id.
    OM_PROPAGATE(m_ririz.get_free_time(m_freeTime, range,
                                       m_ignoreWorkHours ? -1 : m_entry->get_id(), false, length));
    QTreeWidgetItem* remembered = nullptr;
    {
        // Clearing a list that has a selected row would otherwise run the selection handler, which
        // forgets the edited fields and calls update_display, the method that calls this one.
        const QSignalBlocker block(freeTimeList);
        freeTimeList->clear();
        for (int i = 0; i < m_freeTime.size() && i < C_MostRows; ++i) {
            const OmDateSlot& s = m_freeTime[i].m_date;
            auto* row = new QTreeWidgetItem(freeTimeList);
            row->setText(0, QString::fromStdString(s.m_start.to_string("%C")));
            row->setText(1, QString::fromStdString(s.m_end.to_string("%t")));
            row->setText(2, QString::fromStdString((s.m_end - s.m_start).to_string(true)));
            // 256 is the value of Qt::UserRole. The row carries its index in m_freeTime, which the
            // selection handler reads back from the same role, so list and set have to be refilled
            // together.
            row->setData(0, 256, i);
            // Takes the first row that starts at or after the remembered time. With 10:00
            // remembered and rows at 09:00, 11:00 and 14:00, that is 11:00; the 09:00 row is
            // passed over even if it lasts until noon.
            if (remembered == nullptr && m_mostRecentTime.is_ok() &&
                !(s.m_start < m_mostRecentTime)) {
                remembered = row;
            }
        }
        freeTimeList->resizeColumnToContents(0);
        freeTimeList->resizeColumnToContents(1);
    }
    // Done after the blocker is gone, because the signal is wanted here: the selection handler
    // copies the row's slot to m_slot and updates the fields. The list has rows by now, so that
    // nested update_display doesn't fetch them again.
    if (select && remembered != nullptr) {
        remembered->setSelected(true);
    }
    return OmErrC_ok;
}

// Picking a row starts afresh: with no edited field, update_display rewrites all three, and the
// next typed start or end counts as a first edit. An empty selection leaves m_slot alone.
void PlanQt::on_freeTimeList_itemSelectionChanged()
{
    m_editField = nullptr;
    m_previousField = nullptr;
    m_clash = false;
    const QList<QTreeWidgetItem*> rows = freeTimeList->selectedItems();
    if (!rows.isEmpty()) {
        const int i = rows.first()->data(0, 256).toInt();
        if (i >= 0 && i < m_freeTime.size()) {
            m_slot = m_freeTime[i].m_date;
        }
    }
    omhandle_error(update_display(), 2);
}

// Moves the history on only when the user changes fields, so every key typed in one field sees the
// same previous field. After Duration and then Start, m_previousField stays durationField for the
// whole start text.
void PlanQt::editing(OmLineEditQt* field)
{
    if (m_editField != field) {
        m_previousField = m_editField;
        m_editField = field;
    }
}

void PlanQt::on_startField_textEdited(const QString& text)
{
    editing(startField);
    OmDate date;
    date.from_string(text.toStdString());
    // Text that is neither blank nor a valid date, such as one half typed, falls through both
    // branches and leaves the slot unchanged.
    if (date.is_blank()) {
        m_slot = OmDateSlot(OmDate::E_InitBlank);
    } else if (date.is_ok()) {
        // A first edit takes its length from the unplanned time: with 2 hours left, typing 09:00
        // gives 09:00 to 11:00. m_duration isn't changed by the trimming in cleanup_slot, so each
        // further key starts from the full length again.
        if (m_previousField == nullptr && m_duration.get_as_seconds() > 0) {
            m_slot = OmDateSlot(date, date + m_duration);
        } else if (m_previousField == durationField) {
            // Duration was edited just before, so its length is kept and the end moves along:
            // 13:00 to 14:30 becomes 09:00 to 10:30.
            const OmDuration length = m_slot.m_end - m_slot.m_start;
            m_slot = OmDateSlot(date, date + length);
        } else {
            // Otherwise the end stays put and the length changes.
            m_slot.m_start = date;
        }
        cleanup_slot();
    }
    omhandle_error(update_display(), 2);
}

// Mirrors the start handler with the end as the fixed point: 2 unplanned hours and a typed end of
// 17:00 give 15:00 to 17:00.
void PlanQt::on_endField_textEdited(const QString& text)
{
    editing(endField);
    OmDate date;
    date.from_string(text.toStdString());
    if (date.is_blank()) {
        m_slot = OmDateSlot(OmDate::E_InitBlank);
    } else if (date.is_ok()) {
        if (m_previousField == nullptr && m_duration.get_as_seconds() > 0) {
            m_slot = OmDateSlot(date - m_duration, date);
        } else if (m_previousField == durationField) {
            const OmDuration length = m_slot.m_end - m_slot.m_start;
            m_slot = OmDateSlot(date - length, date);
        } else {
            m_slot.m_end = date;
        }
        cleanup_slot();
    }
    omhandle_error(update_display(), 2);
}

void PlanQt::on_durationField_textEdited(const QString& text)
{
    editing(durationField);
    OmDuration length = OmDuration::C_Zero;
    length.from_string(text.toStdString(), 0);
    // The end stays if it was edited last: with an end of 17:00, 1 hour gives 16:00 to 17:00. In
    // other cases the start stays, so 09:00 gives 09:00 to 10:00.
    if (m_previousField == endField) {
        m_slot.m_start = m_slot.m_end - length;
    } else {
        m_slot.m_end = m_slot.m_start + length;
    }
    cleanup_slot();
    omhandle_error(update_display(), 2);
}

// Puts the slot in a set of its own, has the resource's fixed times taken out of it and keeps the
// first piece left. If 10:00 to 11:00 is taken out of 09:00 to 12:00, the slot becomes 09:00 to
// 10:00 and m_clash is set. The edit handlers call update_display right afterwards, which shows
// the message.
void PlanQt::cleanup_slot()
{
    if (m_entry == nullptr || !m_slot.is_ok()) {
        return;
    }
    const int resource = m_entry->get_props().get_resource_calc();
    OmDateSet set;
    set.add(m_slot, resource);
    m_ririz.remove_fixed(set, m_ririz.get_settings().get_lookahead_date(true), resource, false);
    if (set.size() > 0) {
        const OmDateSlot first = set[0].m_date;
        if (!(first == m_slot)) {
            m_clash = true;
        }
        m_slot = first;
    } else {
        m_clash = true;
        // Nothing is left, so the slot shrinks to no length at its start, which ok_pressed refuses
        // to plan.
        m_slot.m_end = m_slot.m_start;
    }
}

int PlanQt::update_display()
{
    if (m_entry == nullptr) {
        return OmErrC_ok;
    }
    planTaskLabel->setText(QString::fromStdString(m_entry->get_summary()));
    // The field being typed in is skipped here and below; writing the formatted value back would
    // replace the user's unfinished text.
    if (m_editField != startField) {
        startField->setText(QString::fromStdString(
            m_slot.m_start.is_ok() ? m_slot.m_start.to_string("%C") : std::string()));
        startField->selectAll();
    }
    if (m_editField != endField) {
        endField->setText(QString::fromStdString(m_slot.m_end.is_ok() ? m_slot.m_end.to_string("%C")
                                                                      : std::string()));
    }
    if (m_editField != durationField) {
        std::string text;
        // Without a complete slot the field shows the time still to be planned, or nothing if that
        // is zero.
        if (m_slot.is_ok()) {
            text = (m_slot.m_end - m_slot.m_start).to_string(true);
        } else if (m_duration.get_as_seconds() != 0) {
            text = m_duration.to_string(true);
        }
        durationField->setText(QString::fromStdString(text));
    }
    // An empty list is the request to fetch free time: other methods clear it and then call
    // update_display. If there is no free time the list stays empty, and the next update asks
    // again.
    if (freeTimeList->topLevelItemCount() == 0) {
        {
            const QSignalBlocker block(ignoreCheckbox);
            ignoreCheckbox->setChecked(m_ignoreWorkHours);
        }
        OM_PROPAGATE(get_free_time(true));
        // Not while the user types a start: each key would replace the
        // text typed before it.
        if (m_editField != startField) {
            startField->selectAll();
        }
    }
    // A clash takes precedence over the fully planned message and is shown for one update: the
    // flag is reset here, so the next update without a new clash replaces or hides the text.
    if (m_clash) {
        planLabel->setText("That time clashes with something else!");
        planLabel->show();
        m_clash = false;
    } else if (m_duration.get_as_seconds() == 0) {
        planLabel->setText("This task is fully planned!");
        planLabel->show();
    } else {
        planLabel->hide();
    }
    update();
    return OmErrC_ok;
}

void PlanQt::finish_changes()
{
    // Plans added outside the entry editor are an operation of their own,
    // so they reach the journal and can be undone.
    if (m_entry != nullptr && !m_entry->is_edited()) {
        m_ririz.complete_operation("Plan Time");
    }
}

void PlanQt::ok_pressed()
{
    if (is_closing() || m_entry == nullptr) {
        return;
    }
    // A blank slot or one of no length plans nothing.
    if (!m_slot.is_ok() || !(m_slot.m_start < m_slot.m_end)) {
        planLabel->setText("Enter a time manually...");
        planLabel->show();
        return;
    }
    // Makes the refilled list preselect a row from this time onwards.
    m_mostRecentTime = m_slot.m_start;
    m_entry->edit_plan().edit_planned().add(m_slot, m_user);
    finish_changes();
    // The entry is finished when no unplanned time is left or when the slot starts after the day
    // of m_mostRecentRange. With that range on Monday and 3 hours unplanned, 1 hour on Monday
    // stays with the entry for the other 2, while a slot on Tuesday moves on to the next one.
    const OmDate dayEnd = OmDateUtils::end_day(m_mostRecentRange);
    if (m_entry->get_plan().get_unplanned_time(m_mostRecentRange).get_as_seconds() <= 0 ||
        dayEnd < m_slot.m_start) {
        if (m_ids.empty()) {
            dialog_done(OmErrC_ok, false);
            return;
        }
        const int n = next_entry();
        if (n == OmErrC_okFinished) {
            dialog_done(OmErrC_ok, false);
            return;
        }
        if (omhandle_error(n, 2) >= 2) {
            return;
        }
    }
    // With no edited field, the update rewrites the start as well, even if the user has just typed
    // there.
    m_editField = nullptr;
    if (omhandle_error(update_display(), 2) >= 2) {
        return;
    }
    m_editField = startField;
    startField->setFocus();
    // The slot just planned has used up some free time, so the list is emptied to make the last
    // update_display fetch it again.
    freeTimeList->clear();
    // Must come before that update, which searches for free slots of this length.
    m_duration = m_entry->get_plan().get_unplanned_time(m_mostRecentRange);
    omhandle_error(update_display(), 2);
}

// Plans the current entry and then each one left in m_ids without waiting for the user. An error
// stops the loop, but plans already added to earlier entries stay.
void PlanQt::automatic_pressed()
{
    if (is_closing() || m_entry == nullptr) {
        return;
    }
    for (;;) {
        m_mostRecentTime = m_freeTime.start();
        const OmDuration unplanned = m_entry->get_plan().get_unplanned_time(m_mostRecentRange);
        // m_slot doesn't change inside the loop, so once it has a valid start, every entry is
        // filled from that same time; otherwise filling starts from now.
        const OmDate from = m_slot.m_start.is_ok() ? m_slot.m_start : OmDateUtils::now();
        OmDateSet pieces;
        // The unplanned time may be split over several gaps: 3 hours over free times of 09:00 to
        // 11:00 and 13:00 to 17:00 can become 09:00 to 11:00 and 13:00 to 14:00.
        m_freeTime.allocate(pieces, unplanned, from, m_freeTime.end(), false);
        OmDateSet& planned = m_entry->edit_plan().edit_planned();
        for (int i = 0; i < pieces.size(); ++i) {
            planned.add(pieces[i].m_date, m_user);
        }
        finish_changes();
        if (m_ids.empty()) {
            dialog_done(OmErrC_ok, false);
            return;
        }
        const int n = next_entry();
        if (n == OmErrC_okFinished) {
            dialog_done(OmErrC_ok, false);
            return;
        }
        if (omhandle_error(n, 2) >= 2) {
            return;
        }
        // Fetches free time for the new entry, as the set still held was made for the one before.
        // Passing false selects no row, since a selection would overwrite m_slot and with it the
        // common start.
        if (omhandle_error(get_free_time(false), 2) >= 2) {
            return;
        }
    }
}

void PlanQt::on_ignoreCheckbox_clicked(bool state)
{
    // Static, so the choice also holds for dialogs opened later. Clearing the list makes
    // update_display search again under the new setting.
    m_ignoreWorkHours = state;
    freeTimeList->clear();
    omhandle_error(update_display(), 2);
}

// Closes without taking anything back: slots added by earlier presses of OK remain planned.
void PlanQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}
