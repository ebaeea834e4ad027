/*
 * Shows the specs and queries of one database in a single list and sends the user's commands to
 * the editors, the file dialogs and the database. The selection in specList->m_selected is the
 * shared state: the details pane, the visible buttons and the commands on an item read it. Most
 * commands end in update_display(), which refills the list and then redraws the results, the
 * details and the layout, so a selection has to be set before that call to be shown. Questions and
 * editors answer later through slots. m_needApply records that changes may wait to be applied and
 * decides whether closing asks first.
 */
#include "omspeclistqt.h"
#include "omqueryeditqt.h"
#include "omschemaimages.h"
#include "omspeceditqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

const char* const OmSpecListQt::C_Spec = "Object Spec";
const char* const OmSpecListQt::C_Query = "Query";

int OmSpecListQt::start(OmDatabase& database, int specId, const OmSlotQt& done, QWidget* parent)
{
    auto* dialog = new OmSpecListQt(database, parent);
    // Connected before the dialog runs, so the caller cannot miss its end. The leading 2 is the
    // code that Qt's SIGNAL macro puts before a signature, as the 1 in the slots below is that of
    // SLOT.
    const int c = done.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // Fills the dialog before it is shown. Up to this point a failure deletes the dialog here, as
    // it has not been handed to exec_dialog yet.
    const int s = dialog->start(specId);
    if (isomwarn(s)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

OmSpecListQt::OmSpecListQt(OmDatabase& database, QWidget* parent)
    : OmBarDialogQt(parent), m_db(database)
{
    // set_defaults connects and fills the widgets that build_form creates, so the order is fixed.
    build_form();
    set_defaults(false);
}

void OmSpecListQt::build_form()
{
    om_schema_images();
    QVBoxLayout* layout = begin_bars("OmSpecListQt", 874, 600, "Database Schema");
    setWindowIcon(QIcon(":/images/omspeclist.png"));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    specList = new OmTreeWidgetQt(this);
    specList->setObjectName("specList");
    specList->setColumnCount(1);
    specList->setHeaderHidden(true);
    // A flat list: no room kept for branch arrows.
    specList->setRootIsDecorated(false);
    specList->setToolTip("The list of existing object specs and queries.");
    row->addWidget(specList, 1);
    specDetails = new OmTextBrowserQt(this);
    specDetails->setObjectName("specDetails");
    specDetails->setFont(QFont("Courier"));
    specDetails->setToolTip("The details of the selected spec.");
    // With stretch 2 against the list's 1, the details get about two thirds of the spare width
    // when both are shown.
    row->addWidget(specDetails, 2);
    // The close button sits in a frame of its own so that handle_selection can hide the whole
    // column, with its stretch, in one call.
    closeButtonFrame = make_panel(this, "closeButtonFrame");
    auto* closeColumn = new QVBoxLayout(closeButtonFrame);
    closeColumn->setSpacing(0);
    closeColumn->setContentsMargins(0, 0, 0, 0);
    closeColumn->addStretch(1);
    closeDetailsButton = new QPushButton(closeButtonFrame);
    closeDetailsButton->setObjectName("closeDetailsButton");
    closeDetailsButton->setMaximumSize(24, 24);
    closeDetailsButton->setIcon(QIcon(":/LibGui/images/32/Close.png"));
    closeDetailsButton->setToolTip("Close the details view.");
    closeColumn->addWidget(closeDetailsButton);
    row->addWidget(closeButtonFrame);
    layout->addLayout(row, 1);

    buildBox = new QGroupBox("Build Results", this);
    buildBox->setObjectName("buildBox");
    // The cap keeps the results small; the row above has the stretch and takes the remaining
    // height.
    buildBox->setMaximumHeight(120);
    auto* buildRow = new QHBoxLayout(buildBox);
    resultsText = new OmTextBrowserQt(buildBox);
    resultsText->setObjectName("resultsText");
    resultsText->setMaximumHeight(100);
    resultsText->setToolTip("The results of the building all of the specs.");
    buildRow->addWidget(resultsText);
    auto* buildColumn = new QVBoxLayout;
    buildColumn->addStretch(1);
    buildCloseButton = new QPushButton(buildBox);
    buildCloseButton->setObjectName("buildCloseButton");
    buildCloseButton->setMaximumSize(24, 24);
    buildCloseButton->setIcon(QIcon(":/LibGui/images/32/Close.png"));
    buildCloseButton->setToolTip("Close the build results view.");
    buildColumn->addWidget(buildCloseButton);
    buildRow->addLayout(buildColumn);
    layout->addWidget(buildBox);
    // Hidden until there is something to report: script errors found by start(int), or a build or
    // apply.
    buildBox->hide();
    end_bars(layout);
    // Finds on_specList_itemActivated through the object name "specList"; renaming either one
    // alone breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmSpecListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSpecListQt", os, indent);
    d.add("m_latestCompile", m_latestCompile);
    d.add("m_needApply", m_needApply);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmSpecListQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_latestCompile.clear();
    m_needApply = false;
    // Emptied first, so that a repeated call does not add the buttons a second time.
    buttonBox->clear();
    buttonBox->set_link(mButtonBox);
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new spec/query", false, false, this,
                          &OmSpecListQt::add_pressed, "Ctrl+I");
    // The buttons kept in members are the ones handle_selection shows and hides; the others stay
    // as they are in both layouts.
    m_cloneButton =
        buttonBox->add_button(":/images/32/Copy.png", "Clone the selected spec/query", false, false,
                              this, &OmSpecListQt::clone_pressed, "Ctrl+Shift+C");
    m_editButton =
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the selected spec/query", false,
                              false, this, &OmSpecListQt::edit_pressed, "Ctrl+E");
    m_deleteButton =
        buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected spec/query",
                              false, false, this, &OmSpecListQt::delete_pressed, "Del");
    buttonBox->add_button(":/LibGui/images/32/Import.png",
                          "Import specs and queries from an external file.", false, true, this,
                          &OmSpecListQt::import_pressed, "");
    buttonBox->add_button(":/LibGui/images/32/Export.png",
                          "Export specs and queries to an external file.", false, false, this,
                          &OmSpecListQt::export_pressed, "");
    m_buildButton =
        buttonBox->add_button(":/LibGui/images/32/Refresh.png", "Test build the spec.", false,
                              false, this, &OmSpecListQt::build_pressed, "Ctrl+B");
    m_applyButton =
        buttonBox->add_button(":/LibGui/images/32/Tick.png", "Apply all specs to the database.",
                              false, false, this, &OmSpecListQt::apple_pressed, "Ctrl+Shift+B");
    buttonBox->add_close(this, &OmSpecListQt::close_pressed, "Close this dialog.", true);
    buttonBox->add_help(this, "ririz_dbschema.html",
                        "This dialog lets you change the structure of underneath the application "
                        "by adding extra data or adding queries.");
    // The unique connections let set_defaults run again without a click reaching its slot twice.
    connect(buildCloseButton, &QPushButton::clicked, this, &OmSpecListQt::build_close_pressed,
            Qt::UniqueConnection);
    connect(specList, &OmTreeWidgetQt::idSelected, this, &OmSpecListQt::selection_changed,
            Qt::UniqueConnection);
    connect(closeDetailsButton, &QPushButton::clicked, this, &OmSpecListQt::details_close_pressed,
            Qt::UniqueConnection);
    // A rejected dialog takes the same way out as the Close button, so that it too meets the
    // question about unapplied changes.
    connect(this, &OmDialogQt::reject_dialog, this, &OmSpecListQt::close_pressed,
            Qt::UniqueConnection);
}

// The first of the selected ids, or -1 when none is selected. Commands on one item use this, while
// deletion works on the whole list.
int OmSpecListQt::selected_id() const
{
    return specList->m_selected.size() > 0 ? specList->m_selected.first_id() : -1;
}

int OmSpecListQt::start(int specId)
{
    if (specId >= 0) {
        // Selected before update_display below, which then shows the text of this spec and the
        // matching layout.
        specList->m_selected.add(specId, -1, -1);
        const OmObjectSpec* spec = m_db.get_objectspec_by_id(specId);
        // A spec gone since the report (fixed and deleted) opens the list
        // with nothing to report.
        for (int i = 0; spec != nullptr && i < spec->get_nscripts(); ++i) {
            const OmDBScript* script = spec->get_script_no(i);
            if (script == nullptr || script->get_error_text().empty()) {
                continue;
            }
            m_latestCompile += "\n" + spec->get_name() + ": Script " + script->get_name() +
                               " line " + std::to_string(script->get_error_line()) + ": " +
                               script->get_error_text();
            buildBox->show();
        }
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

// Rebuilds the list from the database and then everything that depends on it. The first step that
// fails ends the refresh and its code is returned.
int OmSpecListQt::update_display()
{
    OM_PROPAGATE(specList->start_refill());
    for (int i = 0; i < m_db.get_nobjectspecs(); ++i) {
        const OmObjectSpec* spec = m_db.get_objectspec_by_index(i);
        // The prefix tells the two kinds apart and also groups them in the sort by text: "OS: Zoo"
        // comes before "Q: Alpha", since O sorts before Q.
        specList->add(spec->get_ids(-1), {"OS: " + spec->get_name()});
    }
    for (int i = 0; i < m_db.get_nqueries(); ++i) {
        const OmQuery* query = m_db.get_query_no(i);
        specList->add(query->get_ids(-1), {"Q: " + query->get_name()});
    }
    specList->sortItems(0, Qt::AscendingOrder);
    OM_PROPAGATE(specList->complete_refill());
    OM_PROPAGATE(display_build_results());
    OM_PROPAGATE(display_current_spec());
    OM_PROPAGATE(handle_selection());
    return OmErrC_ok;
}

// QRect::right() is left + width - 1, so the difference is one less than the width: a width of 700
// gives 699 and is narrow, 701 gives 700 and is not.
bool OmSpecListQt::narrow_mode() const
{
    return geometry().right() - geometry().left() < 700;
}

// Chooses the layout from width and selection. A wide dialog shows list, details and all buttons.
// A narrow one shows the list with build and apply while nothing is selected, or the details with
// their close button, clone, edit and delete once something is.
int OmSpecListQt::handle_selection()
{
    const bool narrow = narrow_mode();
    const bool selected = selected_id() >= 0;
    specList->setVisible(!narrow || !selected);
    specDetails->setVisible(!narrow || selected);
    closeButtonFrame->setVisible(narrow && selected);
    // In a narrow dialog these three need an item to act on, so they appear together with the
    // details; build and apply concern the whole database and go with the list.
    const bool objectButtons = !narrow || selected;
    m_cloneButton->setVisible(objectButtons);
    m_editButton->setVisible(objectButtons);
    m_deleteButton->setVisible(objectButtons);
    m_buildButton->setVisible(!narrow || !selected);
    m_applyButton->setVisible(!narrow || !selected);
    return OmErrC_ok;
}

int OmSpecListQt::display_current_spec()
{
    const int id = selected_id();
    const OmObjectSpec* spec = id >= 0 ? m_db.get_objectspec_by_id(id) : nullptr;
    // An id is tried as a spec first and as a query only when no spec has it. An id that is
    // neither leaves the details empty.
    const OmQuery* query = id >= 0 && spec == nullptr ? m_db.get_query_id(id) : nullptr;
    if (spec != nullptr) {
        specDetails->setPlainText(QString::fromStdString(spec->get_text()));
    } else if (query != nullptr) {
        specDetails->setPlainText(QString::fromStdString(query->get_text()));
    } else {
        specDetails->clear();
    }
    return OmErrC_ok;
}

// Only sets the text; showing the box is left to the callers that have something to report.
int OmSpecListQt::display_build_results()
{
    resultsText->setPlainText(QString::fromStdString(m_latestCompile));
    return OmErrC_ok;
}

// The details are filled before the layout changes, so a narrow dialog does not switch to the text
// of the item selected before.
void OmSpecListQt::selection_changed()
{
    if (omhandle_error(display_current_spec(), 2) < 2) {
        omhandle_error(handle_selection(), 2);
    }
}

void OmSpecListQt::details_close_pressed()
{
    // In a narrow dialog an empty selection is what brings the list back; in a wide one the layout
    // stays the same.
    specList->m_selected.clear();
    omhandle_error(handle_selection(), 2);
}

void OmSpecListQt::build_close_pressed()
{
    buildBox->hide();
}

void OmSpecListQt::add_pressed()
{
    OmMessageBoxQt::question(this, &OmSpecListQt::confirm_add, "Add",
                             "Do you want to add a spec or a query?", C_Spec, C_Query,
                             OmMessageBox::C_Cancel, this);
}

// The answer is the caption of the pressed button. Cancel matches neither caption and changes
// nothing.
void OmSpecListQt::confirm_add(string option)
{
    if (option == C_Spec) {
        add_spec_pressed();
    } else if (option == C_Query) {
        add_query_pressed();
    }
}

void OmSpecListQt::add_spec_pressed()
{
    m_needApply = true;
    const OmSlotQt slot(this, "1edit_completed(int)");
    // The two -1 ask for a new spec. start_edit adds it to the database before its dialog opens,
    // so the list is refilled here as well as in edit_completed.
    if (omhandle_error(OmSpecEditQt::start_edit(m_db, -1, -1, slot, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmSpecListQt::add_query_pressed()
{
    m_needApply = true;
    const OmSlotQt slot(this, "1edit_completed(int)");
    if (omhandle_error(OmQueryEditQt::start_edit(m_db, -1, -1, slot, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

// The selection is dropped only after a refresh that worked; a severity of 2 or more from the
// editor or the refresh leaves it in place.
void OmSpecListQt::after_editor(int r)
{
    if (omhandle_error(r, 2) < 2 && omhandle_error(update_display(), 2) < 2) {
        specList->m_selected.clear();
    }
}

void OmSpecListQt::edit_pressed()
{
    // Set before the editor opens and not taken back when the editor is cancelled, so closing this
    // dialog asks about applying in that case too.
    m_needApply = true;
    const int id = selected_id();
    const OmSlotQt slot(this, "1edit_completed(int)");
    int r = OmErrC_ok;
    if (id >= 0 && m_db.get_objectspec_by_id(id) != nullptr) {
        r = OmSpecEditQt::start_edit(m_db, id, -1, slot, this);
    } else if (id >= 0 && m_db.get_query_id(id) != nullptr) {
        r = OmQueryEditQt::start_edit(m_db, id, -1, slot, this);
    }
    // Also reached with nothing selected: r is then still OmErrC_ok, and the call only refreshes
    // and clears.
    after_editor(r);
}

void OmSpecListQt::clone_pressed()
{
    m_needApply = true;
    const int id = selected_id();
    const OmSlotQt slot(this, "1edit_completed(int)");
    int r = OmErrC_ok;
    if (id >= 0 && m_db.get_objectspec_by_id(id) != nullptr) {
        // The id goes in as the copy source, with -1 as the spec to edit; swapping the two would
        // edit the original instead of a clone.
        r = OmSpecEditQt::start_edit(m_db, -1, id, slot, this);
    } else if (id >= 0 && m_db.get_query_id(id) != nullptr) {
        r = OmQueryEditQt::start_edit(m_db, -1, id, slot, this);
    } else {
        OmMessageBoxQt::information("Clone", "Please select a spec or query to clone", this);
    }
    after_editor(r);
}

// Receives the id after Ok, or a negative one after Cancel, which keeps the selection as it is.
// After Ok a wide dialog selects the edited item, while a narrow one selects nothing and so
// returns to the list.
void OmSpecListQt::edit_completed(int id)
{
    if (id >= 0) {
        specList->m_selected.clear();
        if (!narrow_mode()) {
            specList->m_selected.add(id, -1, -1);
        }
    }
    omhandle_error(update_display(), 2);
}

// Connected by name in build_form. The signal also carries a column, which this slot leaves out.
void OmSpecListQt::on_specList_itemActivated(QTreeWidgetItem*)
{
    edit_pressed();
}

void OmSpecListQt::export_pressed()
{
    omhandle_error(OmFileSelectQt::get_save_file("Export Spec", omapplication().get_documents_dir(),
                                                 "*.omo", false,
                                                 OmSlotQt(this, "1confirm_export(string)"), this),
                   2);
}

void OmSpecListQt::confirm_export(string fileName)
{
    // An empty name means that no file was chosen, and nothing is written.
    if (!fileName.empty()) {
        omhandle_error(m_db.export_specs(fileName), 2);
    }
}

void OmSpecListQt::import_pressed()
{
    omhandle_error(OmFileSelectQt::get_open_file("Import Spec", omapplication().get_documents_dir(),
                                                 "*.omo", false, false,
                                                 OmSlotQt(this, "1confirm_import(string)"), this),
                   2);
}

void OmSpecListQt::confirm_import(string fileName)
{
    if (fileName.empty()) {
        return;
    }
    // A file that fails validation (its spec errors are user warnings)
    // adds nothing, so nothing waits to be applied.
    const int r = m_db.do_import(fileName);
    const int severity = omhandle_error(r, 2);
    // The flag follows the result itself and the refresh its severity, so an import that ends in a
    // mild warning still refreshes the list. A flag set by earlier changes is not cleared here.
    if (!isomwarn(r)) {
        m_needApply = true;
    }
    if (severity < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmSpecListQt::close_pressed()
{
    // Ignores a further request that comes while the dialog is already closing, so that it neither
    // ends twice nor asks again.
    if (is_closing()) {
        return;
    }
    if (!m_needApply) {
        dialog_done(OmErrC_ok, false);
        return;
    }
    OmMessageBoxQt::question(this, &OmSpecListQt::confirm_apply, "Apply Specs",
                             "Do you want to apply the spec changes?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, OmMessageBox::C_Cancel, this);
}

// Yes closes only if apply() ends below severity 2, so its problems can still be seen in the
// dialog. No closes and leaves the specs unapplied. Cancel matches neither branch and the dialog
// stays open.
void OmSpecListQt::confirm_apply(string option)
{
    if (is_closing()) {
        return;
    }
    if (option == OmMessageBox::C_Yes) {
        if (omhandle_error(apply(), 2) < 2) {
            dialog_done(OmErrC_ok, false);
        }
    } else if (option == OmMessageBox::C_No) {
        dialog_done(OmErrC_ok, false);
    }
}
