// What the account and budget edit dialogs share: the Close/Reopen button's
// look and ending an edit by deleting its object.
#pragma once

#include <functional>
#include <string>

class QPushButton;
class ZaZorad;

namespace OmFinEditQt
{
// The image the button shows before closing: locked, or unlocked for a
// closed item.
extern const char* const C_LockedIcon;

// Shows what the button does next: close an open item, reopen a closed one.
void show_close_state(QPushButton* button, bool closed);

// Reverts the edit of the object (an object the edit created goes with it),
// then deletes it. A failed delete is shown and the edit opened again, so OK
// and Cancel still have a transaction to end. True when the object is gone.
bool delete_edited(ZaZorad& ririz, int id, const std::function<bool()>& exists,
                   const std::string& message);
} // namespace OmFinEditQt
