// The one place through which the planner main window opens the entry,
// resource, calendar, timesheet and login dialogs. Each function takes the
// window that asks.
#pragma once

#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <string>

class OmSlotQt;
class QWidget;
class RirizDisplay;
class RirizMainQt;
class Zizev;

class RirizDialogsQt
{
public:
    // The entry editor for one entry (an occurrence when the id has a sequence).
    static int edit_entry(RirizMainQt& window, const OmId& id);
    // A new entry of the type letter (-1: the dialog asks) under the parent
    // (-1: the dialog finds one).
    static int create_entry(RirizMainQt& window, int type, int parent);
    // The clipboard's entries pasted under the parent.
    static int paste(RirizMainQt& window, int parent);
    // The clipboard's entries pasted under the parent, as another kind.
    static int paste_as(RirizMainQt& window, int parent);
    // The progress of an entry; session: for the work session just stopped.
    static int adjust_completion(RirizMainQt& window, int entry, bool session);
    static int postpone(RirizMainQt& window, const OmIdList& ids);
    // Plans the entries together in one dialog.
    static int plan_time(RirizMainQt& window, const OmIdList& entries);
    // The quick-note window on the project's note with this id; without a
    // note the user types one first.
    static int quick_note(RirizMainQt& window, int note);
    // Picks an entry from the project's tree and selects it in the window.
    static int item_search(RirizMainQt& window);
    // Pick an entry of the project from a dialog: the chosen id goes to the
    // slot (an int argument), -1 when the search is cancelled.
    static int pick_entry(Zizev& ririz, RirizDisplay& display, const OmSlotQt& slot,
                          QWidget* parent);
    static int resources(RirizMainQt& window);
    static int calendars(RirizMainQt& window);
    // The timesheet page in its tab, added once.
    static int timesheet(RirizMainQt& window);
    // Asks about timesheet changes not yet submitted before a close or a
    // quit: okCancel when the user keeps the window.
    static int check_timesheet(RirizMainQt& window);
    // Choose who uses the project.
    static int login(RirizMainQt& window);
};
