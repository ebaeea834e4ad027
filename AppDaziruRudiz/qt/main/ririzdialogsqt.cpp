/*
 * Starts the planner window's dialogs with the project, display, clipboard and user data they work
 * on. The functions keep no state: they read what they need from the window, or from the shared
 * RirizQtData, at the moment of the call. What a dialog does comes back by two routes, an error
 * value returned to the caller and a slot of the window, given as text. login() and
 * check_timesheet() instead act on a result directly.
 */
#include "ririzdialogsqt.h"

#include "AppDaziruRudiz/qt/entry/adjustcompleteqt.h"
#include "AppDaziruRudiz/qt/entry/createentryqt.h"
#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/entry/omdpostponeqt.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/qt/resource/resourcesqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/import/timesheet.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/omnoteentryqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "loginqt.h"
#include "ririzjotqt.h"
#include "ririzmainqt.h"

namespace
{
Zizev& project_of(RirizMainQt& window)
{
    return window.get_ririz();
}
// Each dialog that changes the project ends by having the window show it.
OmSlotQt refresh_slot(RirizMainQt& window)
{
    // The leading 1 is the mark Qt's SLOT macro puts before a signature. Such text is resolved at
    // run time, so renaming refresh() or changing its arguments still compiles and only fails when
    // a dialog connects.
    return OmSlotQt(&window, "1refresh()");
}
// The end of a dialog that may have changed entries: the window takes the
// change in, and the create dialog's quick-note choice asks for the note.
OmSlotQt done_slot(RirizMainQt& window)
{
    // edit_entry() spells out the same slot itself, so a change to its signature has to be made in
    // both places.
    return OmSlotQt(&window, "1edit_completed(int)");
}
} // namespace

int RirizDialogsQt::edit_entry(RirizMainQt& window, const OmId& id)
{
    // Its end moves the window's queue of editors on.
    return RirizEntryQt::start_edit(project_of(window), RirizQtData::instance(),
                                    window.get_display(), id.m_id, id.m_seq, false,
                                    OmSlotQt(&window, "1edit_completed(int)"), &window);
}

int RirizDialogsQt::create_entry(RirizMainQt& window, int type, int parent)
{
    return CreateEntryQt::create(project_of(window), RirizQtData::instance(), window.get_display(),
                                 window.get_clipboard(), type, parent, done_slot(window), &window);
}

// Unlike paste_as(), this passes no slot, so the outcome reported from here is the returned value
// alone.
int RirizDialogsQt::paste(RirizMainQt& window, int parent)
{
    return CreateEntryQt::paste(project_of(window), RirizQtData::instance(), window.get_display(),
                                window.get_clipboard(), parent, &window);
}

int RirizDialogsQt::paste_as(RirizMainQt& window, int parent)
{
    return CreateEntryQt::paste_as(project_of(window), RirizQtData::instance(),
                                   window.get_display(), window.get_clipboard(), parent,
                                   done_slot(window), &window);
}

int RirizDialogsQt::adjust_completion(RirizMainQt& window, int entry, bool session)
{
    RirizEntry* e = project_of(window).get_entry_id(entry);
    // An id without an entry counts as nothing to do, not as a failure; past this point e can be
    // dereferenced.
    if (e == nullptr) {
        return OmErrC_ok;
    }
    // After a session the dialog is only offered: a task it cannot adjust
    // (automatic progress, children) is passed over without a message.
    return AdjustCompleteQt::start_edit(project_of(window), *e, session, refresh_slot(window),
                                        &window);
}

int RirizDialogsQt::postpone(RirizMainQt& window, const OmIdList& ids)
{
    return OmDPostponeQt::start(project_of(window), ids, done_slot(window), &window);
}

int RirizDialogsQt::plan_time(RirizMainQt& window, const OmIdList& entries)
{
    std::vector<int> ids;
    // Only the entry number is kept and the sequence is dropped: occurrences 1 and 2 of entry 5
    // become 5, 5. Duplicates are not removed here, and an empty list is passed on empty.
    for (int i = 0; i < entries.size(); ++i) {
        ids.push_back(entries[i].m_id);
    }
    return PlanQt::start_edit(project_of(window), ids, RirizQtData::instance().get_user(),
                              window.get_calendar_mgr().get_day_range().m_start, &window);
}

int RirizDialogsQt::quick_note(RirizMainQt& window, int note)
{
    // Tested here because RirizJotQt::start() treats an id without a note as a failed assertion.
    if (window.get_ririz().get_note_id(note) == nullptr) {
        // No note yet: the user types one, and the window opens it.
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        return OmNoteEntryQt::start("", "Enter the note details", &window,
                                    "1quick_note_entered(string)", &window);
    }
    return RirizJotQt::start(project_of(window), RirizQtData::instance(), window.get_display(),
                             window.get_clipboard(), note,
                             OmSlotQt(&window, "1create_child_id(OmId)"),
                             OmSlotQt(&window, "1selected_id(OmId)"), &window);
}

int RirizDialogsQt::item_search(RirizMainQt& window)
{
    // A named local lives until the function returns, so it spans the whole pick_entry() call; an
    // unnamed temporary would be gone after this line.
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    return pick_entry(project_of(window), window.get_display(), OmSlotQt(&window, "1found_id(int)"),
                      &window);
}

int RirizDialogsQt::pick_entry(Zizev& ririz, RirizDisplay& display, const OmSlotQt& slot,
                               QWidget* parent)
{
    return ItemSearchQt::start(ririz, RirizQtData::instance(), display, OmItemSearchConstraints(),
                               slot, parent);
}

int RirizDialogsQt::resources(RirizMainQt& window)
{
    return ResourcesQt::start(project_of(window), &window);
}

int RirizDialogsQt::calendars(RirizMainQt& window)
{
    return ResourceCalQt::start(project_of(window), RirizQtData::instance().get_user(),
                                OmSlotQt(&window, "1recalculate()"), &window);
}

int RirizDialogsQt::timesheet(RirizMainQt& window)
{
    window.timesheet_selected();
    return OmErrC_ok;
}

int RirizDialogsQt::check_timesheet(RirizMainQt& window)
{
    TimesheetQt* sheet = window.get_timesheet();
    if (sheet == nullptr) {
        return OmErrC_ok;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    const int r = sheet->check_close();
    // A failure gets this place added to its error information and comes back as omerrorvalue(),
    // read after the append, not as the earlier r.
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // Neither submitted nor discarded: the user keeps the window.
    return r;
}

int RirizDialogsQt::login(RirizMainQt& window)
{
    int chosen = -1;
    OM_PROPAGATE(LoginQt::login(project_of(window), RirizQtData::instance().get_user(), OmSlotQt(),
                                &window, chosen));
    // Negative means there is nobody to log in: no resources, or Cancel with no user set before.
    // Cancel with user 4 gives 4 back, so set_login(4) runs with the unchanged id; a sole resource
    // 9 gives 9 without a dialog.
    if (chosen >= 0) {
        window.set_login(chosen);
    }
    return OmErrC_ok;
}
