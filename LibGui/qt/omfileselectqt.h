// The file and folder chooser as far as the framework needs it: the choice
// goes to a callback slot as text; in the widget manager's test mode the
// choice is scripted.
#pragma once

#include <string>

class OmSlotQt;
class QWidget;

class OmFileSelectQt
{
public:
    static int get_open_file(const std::string& title, const std::string& dir,
                             const std::string& filter, bool folders, bool mobile,
                             const OmSlotQt& slot, QWidget* parent);
    // A file name to write: the start path names the folder and the
    // suggested file. native false uses the toolkit's own dialog.
    static int get_save_file(const std::string& title, const std::string& start,
                             const std::string& filter, bool native, const OmSlotQt& slot,
                             QWidget* parent);
};
