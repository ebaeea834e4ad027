/*
 * Opens the planner's dialogs for the main window, gathering the project, display, clipboard and
 * shared RirizQtData that each one takes. A dialog that needs the window to react gets a slot to
 * call, and its int result goes back to the caller. Where there is no dialog to open, a message is
 * shown instead and the call still counts as a success.
 */
#include "ririzdialogsqt.h"

#include "AppDaziruRudiz/qt/adjustcompleteqt.h"
#include "AppDaziruRudiz/qt/createentryqt.h"
#include "AppDaziruRudiz/qt/itemsearchqt.h"
#include "AppDaziruRudiz/qt/loginqt.h"
#include "AppDaziruRudiz/qt/omdpostponeqt.h"
#include "AppDaziruRudiz/qt/planqt.h"
#include "AppDaziruRudiz/qt/resourcecalqt.h"
#include "AppDaziruRudiz/qt/resourcesqt.h"
#include "AppDaziruRudiz/qt/ririzentryqt.h"
#include "AppDaziruRudiz/qt/ririzjotqt.h"
#include "AppDaziruRudiz/qt/ririzmainqt.h"
#include "AppDaziruRudiz/qt/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omslotqt.h"

const char* const RirizDialogsQt::C_Title = "Not Available";

// The name goes into the middle of the sentence, so pass it without an article or capital:
// "timesheet" gives "The timesheet is not available in this version."
std::string RirizDialogsQt::not_available_text(const std::string& dialog)
{
    return "The " + dialog + " is not available in this version.";
}

int RirizDialogsQt::not_available(QWidget* parent, const std::string& dialog)
{
    // Lives until the function returns, so it spans the whole message box call.
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    OmMessageBoxQt::information(C_Title, not_available_text(dialog), parent);
    // The user has already been told, so the caller gets no error to report a second time.
    return OmErrC_ok;
}

namespace
{
Zizev& project_of(RirizMainQt& window)
{
    return window.get_ririz();
}
// Each dialog that changes the project ends by having the window show it.
OmSlotQt refresh_slot(RirizMainQt& window)
{
    // The leading 1 is the mark that Qt's SLOT() macro puts before a signature. The text must
    // match a slot of the window exactly, since the compiler does not check it.
    return OmSlotQt(&window, "1refresh()");
}
} // namespace

int RirizDialogsQt::edit_entry(RirizMainQt& window, const OmId& id)
{
    return RirizEntryQt::start_edit(project_of(window), RirizQtData::instance(),
                                    window.get_display(), id.m_id, id.m_seq, false,
                                    refresh_slot(window), &window);
}

int RirizDialogsQt::create_entry(RirizMainQt& window, int type, int parent)
{
    return CreateEntryQt::create(project_of(window), RirizQtData::instance(), window.get_display(),
                                 window.get_clipboard(), type, parent, refresh_slot(window),
                                 &window);
}

int RirizDialogsQt::paste(RirizMainQt& window, int parent)
{
    return CreateEntryQt::paste(project_of(window), RirizQtData::instance(), window.get_display(),
                                window.get_clipboard(), parent, &window);
}

int RirizDialogsQt::paste_as(RirizMainQt& window, int parent)
{
    return CreateEntryQt::paste_as(project_of(window), RirizQtData::instance(),
                                   window.get_display(), window.get_clipboard(), parent,
                                   refresh_slot(window), &window);
}

int RirizDialogsQt::adjust_completion(RirizMainQt& window, int entry, bool)
{
    RirizEntry* e = project_of(window).get_entry_id(entry);
    // An id that names no entry opens nothing and is no error; the pointer is dereferenced below,
    // so this test has to come first.
    if (e == nullptr) {
        return OmErrC_ok;
    }
    return AdjustCompleteQt::start_edit(project_of(window), *e, false, refresh_slot(window),
                                        &window);
}

int RirizDialogsQt::postpone(RirizMainQt& window, const OmIdList& ids)
{
    return OmDPostponeQt::start(project_of(window), ids, refresh_slot(window), &window);
}

int RirizDialogsQt::plan_time(RirizMainQt& window, int entry)
{
    // The dialog takes a list of entries, so the single id is wrapped in one. It opens for the
    // current user, with the present moment as its time.
    return PlanQt::start_edit(project_of(window), std::vector<int>{entry},
                              RirizQtData::instance().get_user(), OmDateUtils::now(), &window);
}

int RirizDialogsQt::quick_note(RirizMainQt& window, int note)
{
    if (window.get_ririz().get_note_id(note) == nullptr) {
        // Asking for a new note's text belongs to the notes strip.
        return not_available(&window, "quick note window");
    }
    // Both slots are empty: this caller asks for no callback from the note.
    return RirizJotQt::start(project_of(window), RirizQtData::instance(), window.get_display(),
                             window.get_clipboard(), note, OmSlotQt(), OmSlotQt(), &window);
}

int RirizDialogsQt::item_search(RirizMainQt& window)
{
    return not_available(&window, "entry search");
}

// Takes the project, display and slot from the caller instead of a RirizMainQt, so any widget can
// be the parent.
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
    // This dialog is given the window's recalculate() instead of refresh(), so that a calendar
    // change can lead to a new calculation and not just a redraw.
    return ResourceCalQt::start(project_of(window), RirizQtData::instance().get_user(),
                                OmSlotQt(&window, "1recalculate()"), &window);
}

int RirizDialogsQt::timesheet(RirizMainQt& window)
{
    return not_available(&window, "timesheet");
}

int RirizDialogsQt::check_timesheet(RirizMainQt&)
{
    // No timesheet page yet, so nothing can be waiting to be submitted.
    return OmErrC_ok;
}

int RirizDialogsQt::login(RirizMainQt& window)
{
    // Stays negative unless the dialog writes a user's id to it, so a login closed without a
    // choice keeps the current user. Id 0 counts as a choice.
    int chosen = -1;
    OM_PROPAGATE(LoginQt::login(project_of(window), RirizQtData::instance().get_user(), OmSlotQt(),
                                &window, chosen));
    if (chosen >= 0) {
        // The user is stored before the refresh, because what is drawn depends on the user held in
        // RirizQtData. A failed login has already returned above and changes neither.
        RirizQtData::instance().set_user(chosen);
        window.refresh();
    }
    return OmErrC_ok;
}
