// The planner's entry editor: one tabbed dialog over a single entry held
// under an edit transaction. The pages write each change into the entry at
// once; OK commits it as one "Edit Entry" step, Cancel reverts it (and
// deletes an entry that was created for the edit). The caller's slot
// receives OK or Cancel once the editor has closed.
#pragma once

#include "omitemsearchconstraints.h"

#include "LibDate/date/omduration.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmDateRepeatFormQt;
class OmDateSet;
class OmDateSlot;
class OmDBManagerQt;
class OmDEntryEditDetailsQt;
class OmFormQt;
class OmLineEditQt;
class OmScriptListQt;
class OmSlotQt;
class OmTextBrowserQt;
class OmTreeWidgetQt;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;
class RirizDisplay;
class RirizEntry;
class RirizQtData;
class Zizev;

class RirizEntryQt : public OmDialogQt
{
    Q_OBJECT
public:
    RirizEntryQt(Zizev& ririz, RirizEntry& entry, int partIndex, RirizQtData& qtData,
                 RirizDisplay& display, QWidget* parent);
    ~RirizEntryQt() override;

    // seq -1 edits the whole entry; a part code of kind "p" or "s" edits
    // only that plan or session. created: reverting deletes the entry.
    static int start_edit(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display, int id, int seq,
                          bool created, const OmSlotQt& callback, QWidget* parent);
    static int get_last_edited() { return m_lastEdited; }
    static void set_last_edited(int id) { m_lastEdited = id; }

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int initialise();
    int update_display() override;
    int read_display(bool commit) override;
    bool validate_display() override { return true; }

    int create_tags_page();
    int fill_tags_page();
    int fill_candidate_tags();
    int create_repeat_page();
    int fill_repeat_page();
    int create_dependent_page();
    int fill_dependent_page();
    int create_spent_page();
    int fill_spent_page();
    int create_plan_page();
    int fill_plan_page();
    int create_command_page();
    int fill_command_page();
    int create_scripts_page();
    int fill_scripts_page();
    int create_properties_page();
    int fill_properties_page();
    int edit_spent(int index);
    int edit_planned(int index);

    bool is_modified() const { return m_modified; }
    int get_part_index() const { return m_partIndex; }
    RirizEntry& get_entry() const { return m_entry; }
    OmDEntryEditDetailsQt* get_details() const { return m_detailsPage; }

    // The form.
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QLabel* warningLabel = nullptr;
    QTabWidget* tabWidget = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QWidget* tagsTab = nullptr;
    QWidget* repeatTab = nullptr;
    QWidget* dependTab = nullptr;
    QWidget* spentTab = nullptr;
    QWidget* planTab = nullptr;
    QWidget* scriptTab = nullptr;
    QWidget* propertiesTab = nullptr;
    // Tags.
    OmTreeWidgetQt* tagList = nullptr;
    QFrame* tagAddFrame = nullptr;
    QPushButton* tagPersonButton = nullptr;
    QPushButton* tagAddressButton = nullptr;
    QPushButton* tagPlaceButton = nullptr;
    QPushButton* tagAppointmentButton = nullptr;
    QPushButton* tagObjectButton = nullptr;
    QPushButton* tagTaskButton = nullptr;
    QPushButton* tagJournalButton = nullptr;
    OmTreeWidgetQt* tagAddList = nullptr;
    OmLineEditQt* tagFilterField = nullptr;
    QPushButton* addEntryButton = nullptr;
    // Repeat.
    OmDateRepeatFormQt* repeatForm = nullptr;
    // Dependencies.
    OmTreeWidgetQt* specificDependList = nullptr;
    QPushButton* addDependSpecButton = nullptr;
    QPushButton* removeDependSpecButton = nullptr;
    QPushButton* dependencyDetailsButton = nullptr;
    OmTreeWidgetQt* nameDependList = nullptr;
    QPushButton* addDependNameButton = nullptr;
    QPushButton* removeDependNameButton = nullptr;
    QPushButton* nameEditButton = nullptr;
    QCheckBox* preventOthersCheckbox = nullptr;
    QCheckBox* preventDependCheckbox = nullptr;
    // Time spent and plan.
    OmTreeWidgetQt* spentList = nullptr;
    QPushButton* addSpentButton = nullptr;
    QPushButton* editSpentButton = nullptr;
    QPushButton* deleteSpentButton = nullptr;
    OmFormQt* baselineForm = nullptr;
    QComboBox* autoProgressCombo = nullptr;
    OmTreeWidgetQt* planList = nullptr;
    QPushButton* addPlanButton = nullptr;
    QPushButton* editPlanButton = nullptr;
    QPushButton* deletePlanButton = nullptr;
    QComboBox* timeTypeCombo = nullptr;
    // Scripts and URLs.
    QPlainTextEdit* urlField = nullptr;
    OmScriptListQt* scriptForm = nullptr;
    // Properties.
    QComboBox* typeCombo = nullptr;
    QLabel* specLabel = nullptr;
    QPushButton* changeButton = nullptr;
    QLabel* createdField = nullptr;
    QLabel* modifiedField = nullptr;
    QLabel* removeLabel = nullptr;
    QPushButton* removeButton = nullptr;
    QCheckBox* reportCheckBox = nullptr;
    QCheckBox* preserveCheckBox = nullptr;
    QCheckBox* bookmarkCheckBox = nullptr;
    QPushButton* mergeButton = nullptr;
    OmTextBrowserQt* debugField = nullptr;

public Q_SLOTS:
    // Escape answers as Cancel does.
    void reject() override;
    void ok_pressed();
    void confirm_repeat_adjust(std::string option, OmId id);
    void complete_ok();
    void cancel_pressed();
    void confirm_cancel(std::string option, OmId id);
    void dialog_open();
    void dialog_rendered();
    void do_refresh();
    void entry_modified();
    void show_hide_toolbar(bool visible);
    void show_help();
    void quick_note();
    // Type, clone, merge and sequence.
    void type_selected(int index);
    void clone_pressed();
    void merge_pressed();
    void merge_selected(int id);
    void change_spec_pressed();
    void spec_selected(const std::string& spec);
    void add_entry_pressed();
    void new_entry_added();
    void create_sequence(int count);
    void sequence_created();
    // Tags.
    void tag_button_pressed();
    void add_tag(int column);
    void remove_tag(int column);
    // Dependencies.
    void add_depend_spec_pressed();
    void depend_selected(int id);
    void remove_depend_spec_pressed();
    void add_depend_name_pressed();
    void add_depend(std::string text);
    void remove_depend_name_pressed();
    void name_edit_pressed();
    void prevent_others_toggled(bool checked);
    void prevent_depend_toggled(bool checked);
    void dependency_details_pressed();
    // Time spent and plan.
    void add_spent_pressed();
    void add_spent_complete(OmDateSlot slot);
    void edit_spent_pressed();
    void edit_spent_complete(OmDateSlot slot, OmId id);
    void delete_spent_pressed();
    void confirm_delete_session(std::string option, OmId id);
    void auto_progress_changed(int index);
    void add_plan_pressed();
    void edit_plan_pressed();
    void edit_planned_complete(OmDateSlot slot, OmId id);
    void delete_plan_pressed();
    void confirm_delete_plan(std::string option, OmId id);
    void time_type_changed(int index);
    // Properties and the command text.
    void bookmark_toggled(bool checked);
    void preserve_toggled(bool checked);
    void report_toggled(bool checked);
    void url_changed();
    void remove_variables_pressed();
    void confirm_remove_variables(std::string option, OmId id);

protected:
    bool event(QEvent* event) override;
    // The window's close answers as Cancel does.
    void closeEvent(QCloseEvent* event) override;

private:
    // The window title and icon, from the entry's type, summary and spec.
    void show_title();
    void build_form();
    QWidget* build_tags_tab();
    QWidget* build_depend_tab();
    QWidget* build_spent_tab();
    QWidget* build_plan_tab();
    QWidget* build_script_tab();
    QWidget* build_properties_tab();
    OmDateSlot seed_slot() const;
    OmDateSlot repeat_seed_slot() const;
    void revert_and_close();
    void end_part_edit();
    // Puts an edited session or plan slot back into its set and shows the
    // entry again, or ends a part edit.
    void slot_edited(OmDateSet& set, const OmDateSlot& slot, const OmId& id);
    int selected_index(OmTreeWidgetQt* list) const;
    // The planner window this editor belongs to, when there is one.
    QWidget* planner_window() const;

    Zizev& m_ririz;
    RirizEntry& m_entry;
    RirizQtData& m_qtData;
    RirizDisplay& m_display;
    OmDuration m_duration;
    bool m_modified = false;
    // The dependency name open in the text editor, replaced when it answers.
    std::string m_editedName;
    bool m_editingName = false;
    int m_partIndex = -1;
    OmDBManagerQt* m_mainWindow = nullptr;
    // The window's updates wait while the editor is open, until it goes.
    bool m_windowPaused = false;
    bool m_deleteDeferred = false;
    OmDEntryEditDetailsQt* m_detailsPage = nullptr;
    OmItemSearchConstraints m_constraints;
    // What the entry picker's answer is for: a merge or a dependency.
    bool m_pickForMerge = false;
    // The dependency details wait for the pass they were asked for.
    QMetaObject::Connection m_detailsWait;
    void show_dependency_details();

    static int m_lastEdited;
};

std::ostream& operator<<(std::ostream& os, const RirizEntryQt& dialog);
