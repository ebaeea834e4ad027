// Writes a whole file the user would miss if it were cut short (exports):
// a regular file, or a new one, is written beside the target and renamed
// over it; anything else (a device, a pipe) is written in place, so a rename
// never replaces it with a plain file.
#pragma once

#include <functional>
#include <string>

class QObject;
class QWidget;

class OmSaveFileQt
{
public:
    // False when the file could not be opened, written in full, flushed or
    // closed; a regular target then keeps its old content.
    static bool write(const std::string& path, const std::string& bytes);

    // The CSV export of the lists and tables. ask_export_csv offers a file
    // chooser whose answer goes to the receiver's
    // "confirm_export_csv( string )" slot; write_export writes the text and
    // reports a failure to the user; finish_export runs the writer for a
    // chosen name (none when the chooser was cancelled) and hands a failure
    // to the error handler.
    static int ask_export_csv(QObject* receiver, QWidget* window);
    static int write_export(const std::string& path, const std::string& bytes);
    static void finish_export(const std::string& path,
                              const std::function<int(const std::string&)>& writer);
};
