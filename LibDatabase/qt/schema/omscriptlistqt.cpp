/*
 * Shows an object's scripts and its spec's scripts in two lists and passes the user's choices on
 * to the script editor or to a deletion. initialise sets the object, database and spec, and
 * update_display then fills the lists from them. Each row carries its script's index as its id,
 * and that index is what travels through selection, activation, editing and deletion. Because an
 * index holds for one state of the script list, the lists are refilled after a successful edit or
 * deletion.
 */
#include "omscriptlistqt.h"
#include "omscripteditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

namespace
{
// The object name is functional: connectSlotsByName uses it to tie "addScriptButton" to
// on_addScriptButton_pressed, so renaming one without the other leaves the button dead.
QPushButton* list_button(QWidget* parent, const char* name, const char* icon, const char* tip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMaximumWidth(30);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    return b;
}

OmTreeWidgetQt* script_tree(QWidget* parent, const char* name, const char* tip, const char* heading)
{
    auto* tree = new OmTreeWidgetQt(parent);
    tree->setObjectName(name);
    tree->setToolTip(tip);
    tree->setColumnCount(2);
    tree->setHeaderLabels({heading, "Shortcut"});
    tree->setRootIsDecorated(false);
    tree->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    return tree;
}

// Rebuilds a list between start_refill and complete_refill. An object with three scripts gives
// rows with ids (0, -1, -1) to (2, -1, -1). The spec is passed in as an OmDBObject too, so both
// lists share this code.
void fill(OmTreeWidgetQt& tree, const OmDBObject& object)
{
    tree.start_refill();
    for (int i = 0; i < object.get_nscripts(); ++i) {
        const OmDBScript* script = object.get_script_no(i);
        tree.add(OmId(i, -1, -1), {script->get_name(), script->get_shortcut()});
    }
    tree.complete_refill();
}
} // namespace

OmScriptListQt::OmScriptListQt(QWidget* parent) : QWidget(parent)
{
    setObjectName("OmScriptListQt");
    resize(489, 606);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(this);
    frame->setObjectName("frame");
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    userScriptList =
        script_tree(frame, "userScriptList", "Scripts added by the user.", "User Script");
    // Spans four rows: three for the buttons beside it and a fourth whose spacer takes the surplus
    // height, which keeps the buttons at the top.
    grid->addWidget(userScriptList, 0, 0, 4, 1);
    addScriptButton = list_button(frame, "addScriptButton", ":/LibGui/images/32/Add.png",
                                  "Add a new user script.");
    editScriptButton = list_button(frame, "editScriptButton", ":/LibGui/images/32/Edit.png",
                                   "Edit the user script.");
    deleteScriptButton = list_button(frame, "deleteScriptButton", ":/LibGui/images/32/Delete.png",
                                     "Delete the user script.");
    grid->addWidget(addScriptButton, 0, 1);
    grid->addWidget(editScriptButton, 1, 1);
    grid->addWidget(deleteScriptButton, 2, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    layout->addWidget(frame);
    frame_2 = new QFrame(this);
    frame_2->setObjectName("frame_2");
    auto* specLayout = new QVBoxLayout(frame_2);
    specLayout->setSpacing(0);
    specLayout->setContentsMargins(0, 0, 0, 0);
    specScriptList = script_tree(frame_2, "specScriptList",
                                 "Scripts defined in the database schema.", "System Script");
    specLayout->addWidget(specScriptList);
    layout->addWidget(frame_2);
    // Has to run after the buttons exist and are named, since it looks them up among the children.
    // The list activations have no slots of that naming pattern and are connected by hand below.
    QMetaObject::connectSlotsByName(this);
    connect(userScriptList, &OmTreeWidgetQt::idActivated, this,
            [this](const OmId& id) { user_id_activated(id.m_id); });
    connect(specScriptList, &OmTreeWidgetQt::idActivated, this,
            [this](const OmId& id) { spec_id_activated(id.m_id); });
}

std::ostream& OmScriptListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmScriptListQt", os, indent);
    d.write();
    return os;
}

// Keeps pointers, not copies, so the database and the object must outlive their use here. The
// lists keep their old content until update_display is called.
int OmScriptListQt::initialise(OmDatabase& database, OmDBObject& object)
{
    m_db = &database;
    m_object = &object;
    m_spec = database.get_objectspec_by_id(object.get_specid());
    return OmErrC_ok;
}

// Each list is left alone when its source is null, so a call before initialise, or for an object
// without a spec, does no harm.
int OmScriptListQt::update_display()
{
    if (m_object != nullptr) {
        fill(*userScriptList, *m_object);
    }
    if (m_spec != nullptr) {
        fill(*specScriptList, *m_spec);
    }
    return OmErrC_ok;
}

int OmScriptListQt::selected_index() const
{
    if (m_object == nullptr || userScriptList->m_selected.size() == 0) {
        return -1;
    }
    const int index = userScriptList->m_selected.first_id();
    // Guards against a selection older than the script list: index 2 is valid with three scripts,
    // but gives -1 once two are left.
    return index >= 0 && index < m_object->get_nscripts() ? index : -1;
}

void OmScriptListQt::open_editor(int index, bool own)
{
    if (m_db == nullptr || m_object == nullptr) {
        return;
    }
    // Index -1 with own set asks for a new script. The refill picks up a changed name or shortcut
    // as well as an added row.
    if (omhandle_error(OmScriptEditQt::start(*m_db, *m_object, index, own, parentWidget()), 2) <
        2) {
        omhandle_error(update_display(), 2);
    }
}

void OmScriptListQt::on_addScriptButton_pressed()
{
    open_editor(-1, true);
}

void OmScriptListQt::on_editScriptButton_pressed()
{
    const int index = selected_index();
    if (index >= 0) {
        open_editor(index, true);
    }
}

void OmScriptListQt::user_id_activated(int index)
{
    open_editor(index, true);
}

void OmScriptListQt::spec_id_activated(int index)
{
    open_editor(index, false);
}

void OmScriptListQt::on_deleteScriptButton_pressed()
{
    const int index = selected_index();
    if (m_db == nullptr || index < 0) {
        return;
    }
    // The index rides along in the id, and the deletion itself waits for delete_confirmed to
    // receive the answer.
    OmMessageBoxQt::question(OmId(index, -1, -1), this, &OmScriptListQt::delete_confirmed,
                             "Delete Script", "Are you sure you want to delete this script.",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

// Repeats the range check because the scripts may have changed between question and answer. An
// index that no longer fits, or an answer other than Yes, ends the deletion without a change.
void OmScriptListQt::delete_confirmed(string option, OmId id)
{
    if (option != OmMessageBox::C_Yes || m_db == nullptr || m_object == nullptr || id.m_id < 0 ||
        id.m_id >= m_object->get_nscripts()) {
        return;
    }
    if (omhandle_error(m_object->remove_script(id.m_id), 2) >= 2) {
        return;
    }
    // As an edit in the script editor: marked so the next save keeps it.
    m_object->mark_changed(OMLOC, true);
    if (!m_object->is_edited() && m_db->is_loaded() &&
        omhandle_error(m_db->complete_operation("Edit Script"), 2) >= 2) {
        return;
    }
    // After the removal the old index may name another script or none, so the selection is dropped
    // before the rows are numbered afresh.
    userScriptList->m_selected.clear();
    omhandle_error(update_display(), 2);
}
