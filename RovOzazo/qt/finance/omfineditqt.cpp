/*
 * Sets the icon or fallback text of the Close/Reopen button, and ends an edit by deletion in three
 * steps: revert, ask whether the object still exists, delete.
 */
#include "omfineditqt.h"

#include "LibCore/error/omerror.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QIcon>
#include <QPushButton>

namespace OmFinEditQt
{
const char* const C_LockedIcon = ":/ZiDevidOzoziv/images/32/Locked.png";

namespace
{
const char* const C_UnlockIcon = ":/ZiDevidOzoziv/images/32/Unlock.png";
} // namespace

void show_close_state(QPushButton* button, bool closed)
{
    const QIcon icon(closed ? C_UnlockIcon : C_LockedIcon);
    button->setIcon(icon);
    // Without its image the button says what it does.
    button->setText(icon.availableSizes().isEmpty() ? (closed ? "Reopen" : "Close") : "");
}

bool delete_edited(ZaZorad& ririz, int id, const std::function<bool()>& exists,
                   const std::string& message)
{
    // A handled result of 2 or more stops here with no delete tried; 1 or less lets the delete go
    // on.
    if (omhandle_error(ririz.revert_object(id), 2) > 1) {
        return false;
    }
    if (!exists()) {
        return true;
    }
    if (omhandle_error(ririz.delete_object(id, message), 2) > 1) {
        omhandle_error(ririz.edit_object(id, false, -1), 2);
        return false;
    }
    return true;
}
} // namespace OmFinEditQt
