// The one way screens ask for a file to open, a folder, or a name to save
// under: the toolkit's own dialogs, or a list dialog of one folder's
// matching entries. The answer goes to the caller's callback slot as text;
// a cancelled choice sends nothing. Only local paths are offered. In the
// widget manager's test mode the toolkit dialogs take scripted answers.
#pragma once

#include "ombardialogqt.h"

#include "LibCore/fileutils/omdirectory.h"

#include <iosfwd>
#include <string>

class OmLabelQt;
class OmLineEditQt;
class OmSlotQt;
class OmTreeWidgetQt;
class QFrame;

class OmFileSelectQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmFileSelectQt(bool save, const string& title, const string& directory, const string& name,
                   const string& filter, bool is_dir, QWidget* parent);
    ~OmFileSelectQt() override;

    static int get_open_file(const string& title, const string& start, const string& filter,
                             bool folders, bool list, const OmSlotQt& slot, QWidget* parent);
    static int get_save_file(const string& title, const string& start, const string& filter,
                             bool list, const OmSlotQt& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_display(bool final) override;
    void set_defaults(bool all);
    void send_file(const string& file);

    QFrame* mainFrame = nullptr;
    OmLabelQt* fileLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    OmTreeWidgetQt* fileList = nullptr;

Q_SIGNALS:
    void file_selected(const string& fileName);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void list_selected();

private:
    static int choose(bool save, const string& title, const string& start, const string& filter,
                      bool folders, bool list, const OmSlotQt& slot, QWidget* parent);
    void setup_ui();

    bool m_save = false;
    string m_directory;
    OmDirectory m_dirList;
    string m_filter;
    bool m_isDir = false;
    string m_file;
};
