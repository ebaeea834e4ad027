/*
 * Edits one import definition through m_import, a working copy that reaches the import manager
 * when OK is pressed. update_display writes the copy into the widgets and read_display takes the
 * widgets back into it, so the two must alternate: a redraw without a read before it loses what
 * the user typed. The target entry is the exception, as its id lives in m_import alone and the
 * field shows just its summary. The file and entry pickers answer later through slots that are
 * named by strings.
 */
#include "importtasksqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

// The widgets are built and wired here but not filled; their contents come from update_display.
// Both ririz and display are kept as pointers, so they must outlive the dialog.
ImportTasksQt::ImportTasksQt(Zizev& ririz, RirizDisplay& display, int index, QWidget* parent)
    : OmDialogQt(parent), m_ririz(&ririz), m_display(&display)
{
    setObjectName("ImportTasksQt");
    resize(360, 358);
    setWindowTitle("Import Tasks");
    setStyleSheet("background: white");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    layout->addWidget(mButtonBox);

    auto* grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    grid->setSpacing(10);
    grid->setContentsMargins(12, 12, 12, 12);
    // The label and edit parameters are references to the member pointers, so the helper both
    // creates the widgets and stores them in the class. The names given must be those members, not
    // copies of them.
    auto field = [this, grid](int row, QLabel*& label, const char* labelName, const char* text,
                              OmLineEditQt*& edit, const char* name, const char* tip) {
        label = new QLabel(text, this);
        label->setObjectName(labelName);
        edit = new OmLineEditQt(this);
        edit->setObjectName(name);
        edit->setToolTip(tip);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    field(0, nameLabel, "nameLabel", "Name", nameField, "nameField",
          "The name to give the template.");
    field(1, filenameLabel, "filenameLabel", "Filename", filenameField, "filenameField",
          "The CSV file to import from.");
    field(2, importLabel, "importLabel", "Import To", importField, "importField",
          "The task to import child entries to.");
    typeLabel = new QLabel("Type to Create", this);
    typeLabel->setObjectName("typeLabel");
    typeCombo = new OmComboBoxQt(this);
    typeCombo->setObjectName("typeCombo");
    typeCombo->setToolTip("The type of task to create when new.");
    typeLabel->setBuddy(typeCombo);
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(typeCombo, 3, 1);
    // Check boxes carry their own text, so they go in column 1 under the fields and leave the
    // label column empty. Rows 4 to 8 follow the three text fields and the type list in rows 0 to
    // 3.
    auto box = [this, grid](int row, QCheckBox*& check, const char* name, const char* text,
                            const char* tip) {
        check = new QCheckBox(text, this);
        check->setObjectName(name);
        check->setToolTip(tip);
        grid->addWidget(check, row, 1);
    };
    box(4, updateExistingCheckbox, "updateExistingCheckbox", "Update Existing Fields",
        "Should we update fields if the task already exists.");
    box(5, updateDetailsCheckbox, "updateDetailsCheckbox", "Update Task Details",
        "Should we update the details if the task already exists.");
    box(6, updateRemainingCheckbox, "updateRemainingCheckbox", "Update Remaining Time",
        "Should we update the remaining time for the task.");
    box(7, preCloseCheckbox, "preCloseCheckbox", "Close Tasks Before Import",
        "Should we close off all tasks before we start the import.");
    box(8, clearTimeCheckbox, "clearTimeCheckbox", "Clear Time Spent Before Import",
        "Should we clear the time spent before the import.");
    layout->addLayout(grid);
    layout->addStretch();
    buttonBox = resourceform::button_row(this, "buttonBox");
    layout->addWidget(buttonBox);
    // Each call places its second widget right after its first, so the calls must follow the chain
    // from top to bottom. A new field needs its link put in at its place in the chain.
    QWidget::setTabOrder(nameField, filenameField);
    QWidget::setTabOrder(filenameField, importField);
    QWidget::setTabOrder(importField, typeCombo);
    QWidget::setTabOrder(typeCombo, updateExistingCheckbox);
    QWidget::setTabOrder(updateExistingCheckbox, updateDetailsCheckbox);
    QWidget::setTabOrder(updateDetailsCheckbox, updateRemainingCheckbox);
    QWidget::setTabOrder(updateRemainingCheckbox, preCloseCheckbox);
    QWidget::setTabOrder(preCloseCheckbox, clearTimeCheckbox);

    set_defaults(false);
    // The index is stored after set_defaults, because that method resets m_index to -1. The other
    // way round, editing definition 2 would save as if it were new.
    m_index = index;
    const ImportTasks* stored = ririz.get_importmgr().get_taskimport_index(index);
    if (stored != nullptr) {
        // Copying by value keeps the stored definition untouched until OK, so Cancel has nothing
        // to undo. When the index finds nothing, m_import stays as its default constructor left
        // it.
        m_import = *stored;
    }
}

void ImportTasksQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &ImportTasksQt::ok_pressed, this, &ImportTasksQt::cancel_pressed);
    // The field shows the summary of an entry whose id is in m_import. Typed text could not be
    // turned back into an id, so the entry is changed through the expand button.
    importField->set_readonly(true);
    filenameField->add_expand_button(this, &ImportTasksQt::browse_file);
    importField->add_expand_button(this, &ImportTasksQt::import_browse);
    buttonBox->add_help(this, "ririz_import.html",
                        "This dialog lets you define how entries are imported from a CSV file.");
    // The base dialog's own accept and reject signals lead to the same slots as the buttons, so
    // both ways of closing store or drop the copy alike.
    connect(this, &OmDialogQt::accept_dialog, this, &ImportTasksQt::ok_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &ImportTasksQt::cancel_pressed);
    m_index = -1;
}

int ImportTasksQt::start(Zizev& ririz, RirizDisplay& display, int index, QWidget* parent)
{
    auto* dialog = new ImportTasksQt(ririz, display, index, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int ImportTasksQt::update_display()
{
    nameField->set_text(m_import.get_name(), true);
    filenameField->set_text(m_import.get_file(), true);
    // The types on offer depend on the target entry, so without one the list is emptied.
    // read_display then sees a count of 0 and stores -1 as the type.
    const RirizEntry* target = m_ririz->get_entry_id(m_import.get_entry());
    if (target != nullptr) {
        importField->set_text(target->get_summary(), true);
        OM_PROPAGATE(typeCombo->load(m_ririz->get_allowable_specs(target->get_id(), true),
                                     OmId(m_import.get_spec(), -1, -1)));
    } else {
        typeCombo->clear();
    }
    updateExistingCheckbox->setChecked(m_import.get_update());
    updateDetailsCheckbox->setChecked(m_import.get_details());
    updateRemainingCheckbox->setChecked(m_import.get_updateremaining());
    preCloseCheckbox->setChecked(m_import.get_preclose());
    clearTimeCheckbox->setChecked(m_import.get_cleartime());
    return OmErrC_ok;
}

// The argument is ignored, so the final read from ok_pressed and the interim one from
// import_browse do the same. importField is left out on purpose of the copy: importto_selected
// sets the entry id.
int ImportTasksQt::read_display(bool)
{
    m_import.set_name(nameField->get_text());
    m_import.set_file(filenameField->get_text());
    // An empty type list means no type chosen.
    m_import.set_spec(typeCombo->count() > 0 ? typeCombo->get_current_id().m_id : -1);
    m_import.set_update(updateExistingCheckbox->isChecked());
    m_import.set_details(updateDetailsCheckbox->isChecked());
    m_import.set_updateremaining(updateRemainingCheckbox->isChecked());
    m_import.set_preclose(preCloseCheckbox->isChecked());
    m_import.set_cleartime(clearTimeCheckbox->isChecked());
    return OmErrC_ok;
}

void ImportTasksQt::ok_pressed()
{
    if (omhandle_error(read_display(true), 2) >= 2) {
        return;
    }
    // m_index tells the manager where the copy belongs, -1 standing for a new definition. If
    // saving fails, the dialog stays open with the input intact and the project is not stamped as
    // changed.
    if (omhandle_error(m_ririz->get_importmgr().save(m_import, m_index), 2) >= 2) {
        return;
    }
    // The list is part of the project's own record: stamp it, so the change
    // is saved.
    m_ririz->mark_changed(OMLOC, true);
    dialog_done(OmErrC_ok, false);
}

void ImportTasksQt::cancel_pressed()
{
    dialog_done(OmErrC_okCancel, false);
}

// Closing counts as a cancel: the working copy is dropped without being read or saved.
int ImportTasksQt::close_dialog()
{
    dialog_done(OmErrC_okCancel, true);
    return OmErrC_okCancel;
}

void ImportTasksQt::browse_file()
{
    // The string names the slot in the form Qt's SLOT macro produces, with a leading 1. It must
    // match the declaration of file_browsed exactly; the compiler does not notice when the slot is
    // renamed or its parameter changes.
    omhandle_error(OmFileSelectQt::get_open_file(
                       "Import Task File", omapplication().get_documents_dir(), "*.csv", false,
                       false, OmSlotQt(this, "1file_browsed(string)"), this),
                   2);
}

void ImportTasksQt::file_browsed(string filename)
{
    // An empty name leaves the field as it was. A chosen name goes into the field alone and enters
    // m_import at the next read_display.
    if (!filename.empty()) {
        filenameField->set_text(filename, false);
    }
}

void ImportTasksQt::import_browse()
{
    // Reading first saves unsaved typing, because the redraws that follow fill the widgets from
    // m_import. Without it, a name typed just before picking an entry would jump back to the
    // earlier one.
    if (omhandle_error(read_display(false), 2) >= 2) {
        return;
    }
    const int r = RirizDialogsQt::pick_entry(*m_ririz, *m_display,
                                             OmSlotQt(this, "1importto_selected(int)"), this);
    if (omhandle_error(r, 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void ImportTasksQt::importto_selected(int id)
{
    // A negative id means there is no entry to take. Picking the entry already set also stops
    // here, which keeps the chosen type: with entry 12 and type 4, picking 12 again changes
    // nothing, while picking 15 stores 15 and resets the type to -1.
    if (id < 0 || id == m_import.get_entry()) {
        return;
    }
    m_import.set_entry(id);
    // The old type may not be allowed under the new entry, so it is cleared before update_display
    // loads the types for that entry.
    m_import.set_spec(-1);
    omhandle_error(update_display(), 2);
}

std::ostream& ImportTasksQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ImportTasksQt", os, indent);
    d.write_heading("m_import");
    m_import.dump(os, indent + 1);
    d.add("m_index", m_index);
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const ImportTasksQt& dialog)
{
    return dialog.dump(os, 0);
}
