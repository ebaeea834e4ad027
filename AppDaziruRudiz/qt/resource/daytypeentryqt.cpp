/*
 * Edits one time slice of a day type in a modal dialog. The constructor copies the slice into
 * m_slice, update_display fills the fields from that copy and read_display takes the fields back
 * into it. Only read_display(true), reached through ok_pressed, changes the day type: it adds a
 * slice or overwrites the one at m_index, then sorts the slices. start_edit runs the dialog and
 * reports the same result for OK and Cancel, so its callers redraw either way.
 */
#include "daytypeentryqt.h"

#include "resourceformqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

// Settles m_index, which later decides whether read_display adds or overwrites. With three slices,
// 0 to 2 load a copy of that slice, while 3 or -1 leave m_slice as constructed and m_index at -1.
DayTypeEntryQt::DayTypeEntryQt(Zizev& ririz, DayType& daytype, int index, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_daytype(daytype), m_index(index)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    if (index >= 0 && index < daytype.get_nentries()) {
        m_slice = *daytype.get_entry_by_index(index);
    } else {
        // A position that names no slice adds a new one: never write out of range.
        m_index = -1;
    }
}

void DayTypeEntryQt::setup_form()
{
    setObjectName("DayTypeEntryQt");
    resize(334, 271);
    setWindowIcon(QIcon(":/images/128/Calendar.png"));
    setModal(true);
    setWindowTitle("Day Type Entry");
    auto* layout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    mainFrame = resourceform::main_frame(this);
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    commentField = resourceform::field_row(grid, 0, mainFrame, "commentLabel", "Comment",
                                           "commentField", "Describe this entry (optional).");
    startField = resourceform::field_row(grid, 1, mainFrame, "startLabel", "Start Time",
                                         "startField", "The time of day this entry starts.");
    endField = resourceform::field_row(grid, 2, mainFrame, "endLabel", "End Time", "endField",
                                       "The time of day this entry ends.");
    grid->addWidget(resourceform::label(mainFrame, "timeTypeLabel", "Time Type"), 3, 0);
    timeTypeCombo = new OmComboBoxQt(mainFrame);
    timeTypeCombo->setObjectName("timeTypeCombo");
    timeTypeCombo->setFocusPolicy(Qt::StrongFocus);
    timeTypeCombo->setToolTip("What Time Type is this entry.");
    grid->addWidget(timeTypeCombo, 3, 1);
    // The expanding spacer in row 4 takes up the spare height, so the four field rows stay
    // together at the top when the dialog is made taller.
    grid->addItem(new QSpacerItem(20, 93, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1);
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, layout);
}

int DayTypeEntryQt::start_edit(Zizev& ririz, DayType& daytype, int index, QWidget* parent)
{
    auto* dialog = new DayTypeEntryQt(ririz, daytype, index, parent);
    dialog->commentField->setFocus();
    // Errors from running the dialog are handled here; the caller gets OmErrC_ok even then.
    omhandle_error(OmWidgetMgrQt::exec_dialog(*dialog), 2);
    return OmErrC_ok;
}

std::ostream& DayTypeEntryQt::dump(std::ostream& os, int indent) const
{
    OmDump d("DayTypeEntryQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void DayTypeEntryQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    resourceform::ok_cancel_help(
        this, "ririz_workhours.html",
        "This dialog lets you add or edit a new time slice for a day type for your calendar.");
}

int DayTypeEntryQt::update_display()
{
    startField->set_text(DayTypeEntry::offset_to_string(m_slice.get_start()), false);
    endField->set_text(DayTypeEntry::offset_to_string(m_slice.get_end()), false);
    commentField->set_text(m_slice.get_comment(), false);
    std::vector<std::pair<std::string, int>> types;
    for (int i = 0; i < m_ririz.get_ntimetypes(); ++i) {
        if (const TimeType* t = m_ririz.get_timetype_by_index(i)) {
            types.emplace_back(t->get_name(), t->get_id());
        }
    }
    // Pairs compare by name first and by id where names are equal. With Work as id 1 and Leave as
    // id 2 the order becomes Leave, Work, and a slice of type 1 selects row 1.
    std::sort(types.begin(), types.end());
    const QSignalBlocker block(timeTypeCombo);
    timeTypeCombo->clear();
    // A slice whose time type is not in the list shows the first row, and the next read_display
    // stores that row's type in the slice.
    int current = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
        timeTypeCombo->add(OmId(types[i].second, -1, -1), types[i].first);
        if (types[i].second == m_slice.get_timetype()) {
            current = static_cast<int>(i);
        }
    }
    // With no time types there is no row to select, which Qt expresses as index -1.
    timeTypeCombo->setCurrentIndex(types.empty() ? -1 : current);
    return OmErrC_ok;
}

int DayTypeEntryQt::read_display(bool commit)
{
    m_slice.set_start(DayTypeEntry::string_to_offset(startField->get_text()));
    m_slice.set_end(DayTypeEntry::string_to_offset(endField->get_text()));
    m_slice.set_timetype(timeTypeCombo->get_current_id().m_id);
    m_slice.set_comment(commentField->get_text());
    if (!commit) {
        return OmErrC_ok;
    }
    // Equal times are refused too, and so is a slice across midnight such as 22:00 to 06:00. The
    // redraw shows the times as they were understood, and OmErrC_okCancel keeps ok_pressed from
    // closing the dialog.
    if (m_slice.get_start() >= m_slice.get_end()) {
        update_display();
        OmMessageBoxQt::information("Time Range",
                                    "The start time is equal to or after the end time.", this);
        return OmErrC_okCancel;
    }
    if (m_index < 0) {
        auto* slice = new DayTypeEntry(m_slice);
        const int r = m_daytype.add_entry(slice);
        if (isomwarn(r)) {
            return resourceform::appended(r, OMLOC);
        }
    } else {
        *m_daytype.get_entry_by_index(m_index) = m_slice;
    }
    // m_index is good only up to this sort, which can move the slice to another position.
    return resourceform::appended(m_daytype.sort(), OMLOC);
}

void DayTypeEntryQt::ok_pressed()
{
    // A second press while the dialog is closing would add a new slice twice.
    if (is_closing()) {
        return;
    }
    const int r = read_display(true);
    // Both tests count: a refused time range comes back as OmErrC_okCancel, and the dialog has to
    // stay open for it whatever severity the handler gives that code.
    if (omhandle_error(r, 2) < 2 && r == OmErrC_ok) {
        dialog_done(OmErrC_ok, false);
    }
}

void DayTypeEntryQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}
