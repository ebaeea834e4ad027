/*
 * Manages the import definitions held by the project's import manager through a one-column list
 * between two button rows. The list holds no definitions of its own: each row carries an id that
 * selected_position reads back as the position in the manager's list, and the button handlers look
 * the definition up again by it. Handlers that change that list therefore end by reloading the
 * rows through update_display. start is the way in, either showing the dialog or running one
 * definition by its name.
 */
#include "importlistqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/import/importcsv.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "importtasksqt.h"

#include <QFrame>
#include <QHeaderView>
#include <QVBoxLayout>

#include <ostream>

ImportListQt::ImportListQt(Zizev& ririz, RirizDisplay& display, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_display(display)
{
    setObjectName("ImportListQt");
    resize(447, 392);
    setWindowTitle("Import Entries");
    setWindowIcon(QIcon(":/LibGui/images/32/Import.png"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout_2");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    layout->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout");
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    importList = new OmTreeWidgetQt(mainFrame);
    importList->setObjectName("importList");
    importList->setColumnCount(1);
    importList->setHeaderLabels({"Import Entries"});
    importList->header()->hide();
    importList->setToolTip("The list of different types of imports saved.");
    inner->addWidget(importList);
    // The stretch factor of 1 gives spare height to the list, so the button rows above and below
    // keep their own size when the window grows.
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    layout->addWidget(buttonBox);
    // This must come last: set_defaults uses both button rows and importList, which are null until
    // the lines above have made them.
    set_defaults(false);
}

void ImportListQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &ImportListQt::close_pressed, "Close this dialog", true);
    buttonBox->add_button(":/LibGui/images/32/Import.png", "Import the selected template.", true,
                          true, this, &ImportListQt::import_pressed, "");
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected template", true,
                          true, this, &ImportListQt::delete_pressed, "Del");
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the selected template", true, false,
                          this, &ImportListQt::edit_pressed, "Ctrl+E");
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new template", true, false, this,
                          &ImportListQt::add_pressed, "Ctrl+I");
    buttonBox->add_help(
        this, "ririz_import.html",
        "This dialog lets you manage how you load extra ririz entries in through CSV files.");
    // The lambda drops the item and column the signal brings, since edit_pressed works from the
    // selection. Activating a row thus does the same as the Edit button.
    connect(importList, &QTreeWidget::itemActivated, this, [this] { edit_pressed(); });
}

// A failed run by name is reported here through omhandle_error and the caller still gets
// OmErrC_ok, so the return value does not tell whether the import worked. display and parent
// matter just to the list dialog.
int ImportListQt::start(Zizev& ririz, RirizDisplay& display, const string& name, QWidget* parent)
{
    if (name.empty()) {
        auto* dialog = new ImportListQt(ririz, display, parent);
        const int r = OmWidgetMgrQt::exec_dialog(*dialog);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        return OmErrC_ok;
    }
    ImportTasks* definition = ririz.get_importmgr().get_taskimport_name(name);
    // A name that matches no definition ends quietly: no message is shown and the result is ok.
    if (definition == nullptr) {
        return OmErrC_ok;
    }
    const OmSetCursorQt wait{QCursor(Qt::WaitCursor)};
    // Asked for by name, that is by a script: the run itself shows what it
    // reads and asks first.
    omhandle_error(definition->import(ririz, true), 3);
    return OmErrC_ok;
}

int ImportListQt::update_display()
{
    return importList->load(m_ririz.get_importmgr().get_tasktimports());
}

// The position holds until the manager's list next changes. Callers read it afresh for each action
// and should not keep it across a reload.
int ImportListQt::selected_position() const
{
    const QList<QTreeWidgetItem*> rows = importList->selectedItems();
    return rows.isEmpty() ? -1 : importList->get_item_id(rows.first()).m_id;
}

void ImportListQt::close_pressed()
{
    dialog_done(OmErrC_ok, false);
}

void ImportListQt::add_pressed()
{
    // Position -1 lies outside the list, which makes the editor start a new definition. A handled
    // level of 2 or more skips the reload and leaves the rows as they are.
    if (omhandle_error(ImportTasksQt::start(m_ririz, m_display, -1, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void ImportListQt::edit_pressed()
{
    // With no row selected the position is -1, the same value add_pressed passes, so the editor
    // then opens on a new definition.
    if (omhandle_error(ImportTasksQt::start(m_ririz, m_display, selected_position(), this), 2) <
        2) {
        omhandle_error(update_display(), 2);
    }
}

void ImportListQt::delete_pressed()
{
    // The position is read once, before the question, so the definition named in the question is
    // the one deleted. With nothing selected the lookup gets -1, and a null result ends the method
    // before anything is asked.
    const int position = selected_position();
    const ImportTasks* definition = m_ririz.get_importmgr().get_taskimport_index(position);
    if (definition == nullptr) {
        return;
    }
    if (!OmMessageBoxQt::question(this, "Delete Import",
                                  "Are you sure you want to delete \"" + definition->get_name() +
                                      "\"?")) {
        return;
    }
    // The definition pointer is not to be used after this call, as the entry it points to is being
    // removed. The name was needed for the question, which is already answered.
    m_ririz.get_importmgr().delete_import(position);
    // The list is part of the project's own record: stamp it, so the change
    // is saved.
    m_ririz.mark_changed(OMLOC, true);
    omhandle_error(update_display(), 2);
}

void ImportListQt::import_pressed()
{
    ImportTasks* definition = m_ririz.get_importmgr().get_taskimport_index(selected_position());
    if (definition == nullptr) {
        return;
    }
    // The name is copied before the run, so the closing message does not depend on the definition
    // pointer after the import and the reload.
    const string name = definition->get_name();
    int r = OmErrC_ok;
    {
        // The inner block ends the life of the wait cursor object before an error or the closing
        // message is shown, when the user has to act again.
        const OmSetCursorQt wait{QCursor(Qt::WaitCursor)};
        r = definition->import(m_ririz);
    }
    if (omhandle_error(r, 3) >= 2) {
        return;
    }
    // r is tested again because a level below 2 also lets through results other than OmErrC_ok.
    // Such a run reloads the list but shows no message of completion.
    if (omhandle_error(update_display(), 2) < 2 && r == OmErrC_ok) {
        // Only a run that went through is called complete.
        OmMessageBoxQt::information(
            "Import", "Import of " + name + " complete.\n" + import_last_report(), this);
    }
}

std::ostream& ImportListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ImportListQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const ImportListQt& dialog)
{
    return dialog.dump(os, 0);
}
