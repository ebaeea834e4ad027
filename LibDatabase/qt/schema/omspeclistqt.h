// The "Database Schema" dialog: the object specs and stored queries of one
// database with the text of the selected one; adding, editing, cloning,
// deleting (with the offer to merge), building, applying, importing and
// exporting them.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>

class OmButtonQt;
class OmDatabase;
class OmSlotQt;
class OmTextBrowserQt;
class OmTreeWidgetQt;
class QFrame;
class QGroupBox;
class QPushButton;
class QTreeWidgetItem;

class OmSpecListQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // Used both as button captions of the Add question and as the answers that confirm_add
    // compares, so the two cannot drift apart.
    static const char* const C_Spec;
    static const char* const C_Query;

    // Opens the dialog modally at a spec (-1: none); the slot hears the end.
    static int start(OmDatabase& database, int specId, const OmSlotQt& done, QWidget* parent);

    OmSpecListQt(OmDatabase& database, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int start(int specId);
    int update_display() override;
    bool narrow_mode() const;
    int handle_selection();
    int display_current_spec();
    int display_build_results();
    int compile();
    int apply();

    const string& get_latest_compile() const { return m_latestCompile; }
    bool need_apply() const { return m_needApply; }
    OmButtonQt* get_clone_button() const { return m_cloneButton; }
    OmButtonQt* get_edit_button() const { return m_editButton; }
    OmButtonQt* get_delete_button() const { return m_deleteButton; }
    OmButtonQt* get_build_button() const { return m_buildButton; }
    OmButtonQt* get_apply_button() const { return m_applyButton; }

    // Its m_selected holds the selection that the rest of the dialog reads.
    OmTreeWidgetQt* specList = nullptr;
    OmTextBrowserQt* specDetails = nullptr;
    QFrame* closeButtonFrame = nullptr;
    QPushButton* closeDetailsButton = nullptr;
    QGroupBox* buildBox = nullptr;
    OmTextBrowserQt* resultsText = nullptr;
    QPushButton* buildCloseButton = nullptr;

Q_SIGNALS:
    // Sent by apple_pressed when apply() ends below severity 2. The apply offered on closing does
    // not send it.
    void specs_applied();

public Q_SLOTS:
    void add_pressed();
    void confirm_add(string option);
    void add_spec_pressed();
    void add_query_pressed();
    void clone_pressed();
    void edit_pressed();
    void edit_completed(int id);
    void on_specList_itemActivated(QTreeWidgetItem* item);
    void selection_changed();
    void details_close_pressed();
    void build_close_pressed();
    void import_pressed();
    void confirm_import(string fileName);
    void export_pressed();
    void confirm_export(string fileName);
    void close_pressed();
    void confirm_apply(string option);
    void delete_pressed();
    // The ids travel with the question by value, so the answer concerns the items that were named,
    // whatever is selected by then.
    void confirm_delete(string option, OmIdList ids);
    void confirm_merge(string option, OmIdList ids);
    void build_pressed();
    void apple_pressed();

private:
    void build_form();
    int selected_id() const;
    // After an editor returns: refresh, then forget the selection.
    void after_editor(int r);

    // Held by reference: the database must outlive the dialog.
    OmDatabase& m_db;
    // The text of the results pane: "Passed" or "Applied", the message of the first failed parse,
    // or the script errors gathered by start(int).
    string m_latestCompile;
    // Raised by the commands that may change specs or queries, cleared by set_defaults and by an
    // apply that went through.
    bool m_needApply = false;
    // These five are null until set_defaults has run, and handle_selection uses them without a
    // check.
    OmButtonQt* m_cloneButton = nullptr;
    OmButtonQt* m_editButton = nullptr;
    OmButtonQt* m_deleteButton = nullptr;
    OmButtonQt* m_buildButton = nullptr;
    OmButtonQt* m_applyButton = nullptr;
};
