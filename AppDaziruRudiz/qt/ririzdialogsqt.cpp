#include "ririzdialogsqt.h"

#include "AppDaziruRudiz/qt/ririzmainqt.h"
#include "LibCore/error/omerror.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"

const char* const RirizDialogsQt::C_Title = "Not Available";

std::string RirizDialogsQt::not_available_text(const std::string& dialog)
{
    return "The " + dialog + " is not available in this version.";
}

int RirizDialogsQt::not_available(QWidget* parent, const std::string& dialog)
{
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    OmMessageBoxQt::information(C_Title, not_available_text(dialog), parent);
    return OmErrC_ok;
}

int RirizDialogsQt::edit_entry(RirizMainQt& window, const OmId&)
{
    return not_available(&window, "entry editor");
}

int RirizDialogsQt::create_entry(RirizMainQt& window, int, int)
{
    return not_available(&window, "create entry dialog");
}

int RirizDialogsQt::paste(RirizMainQt& window, int)
{
    return not_available(&window, "paste");
}

int RirizDialogsQt::paste_as(RirizMainQt& window, int)
{
    return not_available(&window, "paste as dialog");
}

int RirizDialogsQt::adjust_completion(RirizMainQt& window, int, bool)
{
    return not_available(&window, "adjust completion dialog");
}

int RirizDialogsQt::postpone(RirizMainQt& window, const OmIdList&)
{
    return not_available(&window, "postpone dialog");
}

int RirizDialogsQt::plan_time(RirizMainQt& window, int)
{
    return not_available(&window, "plan time dialog");
}

int RirizDialogsQt::quick_note(RirizMainQt& window, int)
{
    return not_available(&window, "quick note window");
}

int RirizDialogsQt::item_search(RirizMainQt& window)
{
    return not_available(&window, "entry search");
}

int RirizDialogsQt::pick_entry(Zizev&, RirizDisplay&, const OmSlotQt&, QWidget* parent)
{
    return not_available(parent, "entry search");
}

int RirizDialogsQt::resources(RirizMainQt& window)
{
    return not_available(&window, "resources dialog");
}

int RirizDialogsQt::calendars(RirizMainQt& window)
{
    return not_available(&window, "calendars dialog");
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
    return not_available(&window, "login dialog");
}
