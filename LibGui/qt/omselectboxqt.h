// A choice box whose chosen id arrives in a named slot of the caller, as far
// as the framework needs it; in the widget manager's test mode the choice is
// scripted.
#pragma once

#include <string>

class OmIdString;
class OmSlotQt;
class QWidget;

class OmSelectBoxQt
{
public:
    // The chosen row's id number goes to the slot ("1choice_made(int)");
    // nothing is sent when the user cancels.
    static int start(const std::string& title, const OmIdString& choices, int selected,
                     const OmSlotQt& slot, QWidget* parent);
};
