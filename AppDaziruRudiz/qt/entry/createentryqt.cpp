/*
 * Leads from a place for an entry to its kind, and then creates or pastes it. create, paste and
 * paste_as build the dialog and give it to open, which lets advance go as far as it can alone and
 * shows the list only if a choice is left. Choices in the list come back through list_selected
 * into advance. Once something is created or pasted, edit_completed takes over: it works through
 * m_editIds, m_plannedIds and m_spentIds, each editor or answer returns to it, and the dialog ends
 * when all three are empty.
 */
#include "createentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "ririzentryqt.h"

#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QIcon>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <ostream>
#include <vector>

namespace
{
// A pasted entry, a copy or one moved, and everything under it start
// without a plan: a copy held its source's, a double booking the window
// showed until the next plan, and a copy in its source's own folder
// changed nothing a pass would look at, so no plan came. Each asks for one.
void start_unplanned(const OmPtrArray<OmDBObject>& pasted)
{
    // The walk keeps its own stack instead of recursing. A pasted entry A with children B and C is
    // handled as A, C, B, and the order does not matter because each entry is cleared by itself.
    // Objects that are not entries are passed over.
    std::vector<RirizEntry*> stack;
    for (int i = 0; i < pasted.size(); ++i) {
        if (auto* entry = dynamic_cast<RirizEntry*>(pasted[i])) {
            stack.push_back(entry);
        }
    }
    while (!stack.empty()) {
        RirizEntry* entry = stack.back();
        stack.pop_back();
        entry->clear_predicted(true);
        for (int c = 0; c < entry->get_nchildren(); ++c) {
            if (RirizEntry* child = entry->get_child_no(c)) {
                stack.push_back(child);
            }
        }
    }
}
} // namespace

// The project, the display data and the clipboard are held by reference and have to outlive the
// dialog, which can go on after open has returned while an editor or a question is waiting. The
// paste operations pass -1 as the entry type.
CreateEntryQt::CreateEntryQt(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                             OmDBClipboardQt& clipboard, E_Operation operation, int entryType,
                             QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_qtData(qtData), m_display(display),
      m_clipboard(clipboard), m_operation(operation), m_entryType(entryType)
{
    setObjectName("CreateEntryQt");
    setWindowTitle("Create Entry");
    setWindowIcon(QIcon(":/LibGui/images/32/Add.png"));
    resize(400, 391);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    createList = new OmTreeWidgetQt(this);
    createList->setObjectName("createList");
    createList->setColumnCount(1);
    createList->setHeaderLabels({"1"});
    createList->setHeaderHidden(true);
    createList->setRootIsDecorated(false);
    createList->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    createList->setExpandsOnDoubleClick(false);
    createList->setToolTip("The list of entry types you could create.");
    verticalLayout->addWidget(createList, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    set_defaults(false);
}

void CreateEntryQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_button("Close", "Close this dialog", false, false, this,
                          &CreateEntryQt::close_pressed, "Esc");
    buttonBox->add_button(":/LibGui/images/32/Jot.png", "Jot down a quick note.", true, true, this,
                          &CreateEntryQt::quick_note, "");
    buttonBox->add_help(static_cast<OmWindow*>(this), "",
                        "This dialog lets you select the type of entry you are going to create.");
    connect(createList, &OmTreeWidgetQt::idSelected, this, &CreateEntryQt::list_selected);
    connect(this, &OmDialogQt::reject_dialog, this, &CreateEntryQt::close_pressed);
}

std::ostream& CreateEntryQt::dump(std::ostream& os, int indent) const
{
    OmDump d("CreateEntryQt", os, indent);
    d.add("m_parent", m_parent);
    d.add("m_spec", m_spec);
    d.add("m_child", m_child);
    d.write();
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const CreateEntryQt& dialog)
{
    return dialog.dump(os, 0);
}

// Takes over the dialog. advance runs before anything is shown: OmErrC_ok means that the user
// still has to choose, OmErrC_okCancel that nothing can be done, and OmErrC_okFinished that the
// work is done or under way. With returnRun the caller also learns how a shown dialog ended;
// otherwise a normal end is reported as OmErrC_ok.
int CreateEntryQt::open(CreateEntryQt* dialog, int parent, bool returnRun, QWidget* widget)
{
    const int a = dialog->advance(parent, "", "", widget);
    if (isomwarn(a) && a != OmErrC_okCancel && a != OmErrC_okFinished) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return a;
    }
    if (a == OmErrC_okCancel || a == OmErrC_okFinished) {
        // Not shown: a dialog still waiting for its editors finishes (and
        // goes) through dialog_done; one with nothing left to do goes now.
        if (a == OmErrC_okCancel) {
            dialog->deleteLater();
        }
        return a;
    }
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    // Closing, the quick note and a finished entry are ordinary ends of the dialog, not errors to
    // report.
    if (isomwarn(r) && r != OmErrC_okCancel && r != OmErrC_okNext && r != OmErrC_okFinished) {
        omsysinfo_append(OMLOC);
        return r;
    }
    return returnRun ? r : OmErrC_ok;
}

int CreateEntryQt::create(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                          OmDBClipboardQt& clipboard, int entryType, int parent,
                          const OmSlotQt& callback, QWidget* widget)
{
    auto* dialog =
        new CreateEntryQt(ririz, qtData, display, clipboard, E_Create, entryType, widget);
    // Connected before open, because open may carry the work to its end without showing the
    // dialog, and the finishing signal would then be missed.
    const int c = callback.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return c;
    }
    return open(dialog, parent, true, widget);
}

int CreateEntryQt::paste(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                         OmDBClipboardQt& clipboard, int parent, QWidget* widget)
{
    auto* dialog = new CreateEntryQt(ririz, qtData, display, clipboard, E_Paste, -1, widget);
    return open(dialog, parent, false, widget);
}

int CreateEntryQt::paste_as(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                            OmDBClipboardQt& clipboard, int parent, const OmSlotQt& callback,
                            QWidget* widget)
{
    auto* dialog = new CreateEntryQt(ririz, qtData, display, clipboard, E_PasteAs, -1, widget);
    const int c = callback.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return c;
    }
    return open(dialog, parent, false, widget);
}

// Takes one of three steps, depending on what is known: without a place it offers the places, with
// a place the kinds, and with both it acts. A step with a single choice calls the next at once, so
// -1 with 12 as the only bookmark and one kind there goes straight to the creation. The result
// tells open and list_selected whether a list is to be shown.
int CreateEntryQt::advance(int id, const std::string& spec, const std::string& child,
                           QWidget* widget)
{
    m_parent = id;
    m_spec = spec;
    m_child = child;
    m_widget = widget;
    if (id < 0) {
        // m_state says what the rows of the list stand for: places at 0, kinds at 1.
        // update_display and list_selected both go by it.
        m_state = 0;
        const std::vector<int> ids = m_ririz.get_bookmarks(m_entryType, true);
        if (ids.size() == 1) {
            return advance(ids[0], "", "", widget);
        }
        return OmErrC_ok;
    }
    if (!spec.empty() && !child.empty()) {
        m_spentIds.clear();
        m_plannedIds.clear();
        RirizEntry* parentEntry = m_ririz.get_entry_id(m_parent);
        // If the place is not an entry, the project itself becomes the owner and the new objects
        // go to the top level.
        OmDBObject& owner =
            parentEntry != nullptr ? static_cast<OmDBObject&>(*parentEntry) : m_ririz;
        if (m_operation == E_Create) {
            if (const OmObjectSpec* s = m_ririz.get_objectspec_by_name(spec)) {
                OmDBObject* made = nullptr;
                OM_PROPAGATE(m_ririz.create_object(parentEntry, child, s->get_id(), &made));
                if (made != nullptr) {
                    // The editor outlasts this call and reports back to edit_completed, which
                    // closes the dialog. The leading 1 in the slot's text is the mark that Qt's
                    // SLOT macro adds.
                    OM_PROPAGATE(RirizEntryQt::start_edit(
                        m_ririz, m_qtData, m_display, made->get_id(), -1, true,
                        OmSlotQt(this, "1edit_completed(int)"), widget));
                }
            }
            return OmErrC_okFinished;
        }
        OmPtrArray<OmDBObject> pasted(false);
        // Asked before the paste, so that the answer describes the clipboard as it was when the
        // paste began.
        const bool copied = m_clipboard.get_was_copied();
        if (m_operation == E_Paste) {
            OM_PROPAGATE(m_clipboard.do_paste(owner, pasted, child));
            // The plans are cleared before check_paste looks for them, so its question concerns
            // only what the clearing has left.
            start_unplanned(pasted);
            check_paste(pasted, copied);
            // A plain paste opens no editor, so it goes directly to the questions about planned
            // and spent time.
            edit_completed(OmErrC_ok);
            return OmErrC_okFinished;
        }
        OM_PROPAGATE(m_clipboard.do_paste_as(owner, pasted, child, spec));
        start_unplanned(pasted);
        check_paste(pasted, copied);
        // Kept for confirm_edit, which may run long after this call, once the user has answered.
        m_pastedCopies = copied;
        if (m_ririz.get_settings().get_editpasteas()) {
            for (int i = 0; i < pasted.size(); ++i) {
                m_editIds.add(pasted[i]->get_id(), -1, -1);
            }
        }
        // Only two or more entries are worth asking about. With one, edit_completed opens its
        // editor without a question; with none, it moves on to the planned and spent times.
        if (m_editIds.size() < 2) {
            edit_completed(OmErrC_ok);
        } else {
            OmMessageBoxQt::question(this, &CreateEntryQt::confirm_edit, "Paste As",
                                     "Do you want to edit the new records?", OmMessageBox::C_Yes,
                                     OmMessageBox::C_No, m_widget);
        }
        return OmErrC_okFinished;
    }
    m_state = 1;
    m_parent = id;
    OmDBObject* parentObject = m_ririz.get_object_by_id(m_parent);
    if (parentObject == nullptr) {
        return OmErrC_ok;
    }
    // Paste keeps the objects' kind and so offers only what matches the clipboard. Create and
    // Paste As choose the kind and offer whatever the place can hold.
    const std::vector<OmDBClipboard::ListEntry> kinds =
        m_operation == E_Paste ? m_clipboard.get_matching_children(*parentObject)
                               : OmDBClipboard::get_possible_children(m_ririz, *parentObject);
    // No kind fits here. The cancel result makes open drop the dialog instead of showing an empty
    // list.
    if (kinds.empty()) {
        m_spec.clear();
        if (m_operation == E_Paste) {
            OmMessageBoxQt::information("Paste", "You cannot paste that type of entry here.",
                                        widget);
        }
        return OmErrC_okCancel;
    }
    if (kinds.size() == 1) {
        return advance(m_parent, kinds[0].m_entrySpec, kinds[0].m_entryTag, widget);
    }
    return OmErrC_ok;
}

// Rebuilds the list for the current m_state. The ids of the rows differ in meaning: a place
// carries the id of its object, a kind carries its index in m_children.
int CreateEntryQt::update_display()
{
    createList->setHeaderHidden(false);
    createList->start_refill();
    if (m_state == 0) {
        createList->headerItem()->setText(0, "Select where to put the new entry.");
        for (const int id : m_ririz.get_bookmarks(m_entryType, true)) {
            QTreeWidgetItem* row = nullptr;
            if (id == m_ririz.get_id()) {
                row = createList->add(OmId(id, -1, -1), {"Top Level Item"});
                row->setIcon(0, m_qtData.get_icon(std::string("Home")));
            } else if (const RirizEntry* e = m_ririz.get_entry_id(id)) {
                row = createList->add(OmId(id, -1, -1), {e->get_summary()});
                row->setIcon(0, m_qtData.get_icon(*e, true, true, false, m_qtData.get_user()));
            }
            // An id that is neither the project nor a known entry has made no row. The others get
            // a height of 30 and keep their width.
            if (row != nullptr) {
                row->setSizeHint(0, QSize(row->sizeHint(0).width(), 30));
            }
        }
    } else {
        createList->headerItem()->setText(0, "Select the type of entry to create.");
        m_children.clear();
        if (OmDBObject* parentObject = m_ririz.get_object_by_id(m_parent)) {
            // Paste lists only the kinds the clipboard's objects can take.
            m_children = m_operation == E_Paste
                             ? m_clipboard.get_matching_children(*parentObject)
                             : OmDBClipboard::get_possible_children(m_ririz, *parentObject);
        }
        // The index travels with the row, so sorting afterwards does no harm: kinds labelled B at
        // 0 and A at 1 are shown as A, B, and choosing A still yields 1.
        for (int i = 0; i < static_cast<int>(m_children.size()); ++i) {
            createList->add(OmId(i, -1, -1),
                            {m_children[static_cast<std::size_t>(i)].m_entryLabel});
        }
    }
    createList->complete_refill();
    // Kinds are sorted by label, while places stay in the order that get_bookmarks gives.
    if (m_state == 1) {
        createList->sortItems(0, Qt::AscendingOrder);
    }
    // Done after the sort, so the row chosen is the one at the top. The flag is set when the list
    // moves on from places to kinds and is used up here.
    if (m_selectFirst && createList->topLevelItemCount() > 0) {
        createList->clearSelection();
        createList->topLevelItem(0)->setSelected(true);
        createList->update_selection();
        m_selectFirst = false;
    }
    return OmErrC_ok;
}

// Passes the chosen row to advance, then shows the list again unless the work is finished.
// Finished and cancelled are turned into OmErrC_ok for the error handler, so neither brings up a
// message.
void CreateEntryQt::list_selected()
{
    const int row = createList->m_selected.first_id();
    if (m_state == 0) {
        int r = advance(row, "", "", this);
        // After OmErrC_okFinished the list is left alone, because edit_completed may already have
        // closed the dialog.
        if (omhandle_error(r == OmErrC_okFinished || r == OmErrC_okCancel ? OmErrC_ok : r, 2) < 2 &&
            r != OmErrC_okFinished) {
            m_selectFirst = true;
            omhandle_error(update_display(), 2);
        }
        return;
    }
    if (row >= 0 && row < static_cast<int>(m_children.size())) {
        // A copy and not a reference, because update_display empties and refills m_children, while
        // advance works with the strings of this kind.
        const OmDBClipboard::ListEntry kind = m_children[static_cast<std::size_t>(row)];
        const int r = advance(m_parent, kind.m_entrySpec, kind.m_entryTag, this);
        if (omhandle_error(r == OmErrC_okFinished || r == OmErrC_okCancel ? OmErrC_ok : r, 2) >=
                2 ||
            r == OmErrC_okFinished) {
            return;
        }
    }
    omhandle_error(update_display(), 2);
}

// Notes which copies brought planned or spent time along, for the questions in edit_completed.
// Entries that were cut are the same entries in a new place, so their times belong to them and
// nothing is asked.
void CreateEntryQt::check_paste(const OmPtrArray<OmDBObject>& pasted, bool copied)
{
    if (!copied) {
        return;
    }
    for (int i = 0; i < pasted.size(); ++i) {
        const auto* entry = dynamic_cast<const RirizEntry*>(pasted[i]);
        if (entry == nullptr) {
            continue;
        }
        if (entry->get_spent().get_session().size() > 0) {
            m_spentIds.add(entry->get_id(), -1, -1);
        }
        if (entry->get_plan().has_plans()) {
            m_plannedIds.add(entry->get_id(), -1, -1);
        }
    }
}

// The hub after a paste or an edit. It starts one editor or question and returns; the answer
// shortens or empties its list and comes back here. With two entries to edit and one planned, the
// sequence is editor, editor, question, then the end. The result is used only in the last step.
void CreateEntryQt::edit_completed(int result)
{
    if (m_editIds.size() > 0) {
        confirm_edit(OmMessageBox::C_Yes, OmId());
        return;
    }
    if (m_plannedIds.size() > 0) {
        OmMessageBoxQt::question(this, &CreateEntryQt::confirm_planned, "Paste",
                                 "Do you want to remove planned time for these entries?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, m_widget);
        return;
    }
    if (m_spentIds.size() > 0) {
        OmMessageBoxQt::question(this, &CreateEntryQt::confirm_spent, "Paste",
                                 "Do you want to remove spent time for these entries?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, m_widget);
        return;
    }
    // Reached only when nothing is left to ask, so the update runs once, after all the edits and
    // removals.
    int r = m_ririz.update_vars(-1, true);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) < 2) {
        dialog_done(result, false);
        // A dialog that was never shown did not go through exec_dialog, so it removes itself.
        // deleteLater waits for the event loop, which matters because this can run inside advance
        // while open is still using the dialog.
        if (!isVisible()) {
            deleteLater();
        }
    }
}

// Serves as the answer to the question and as the step to the next editor: edit_completed calls it
// with Yes for each entry still listed. No drops all the remaining ones at once.
void CreateEntryQt::confirm_edit(std::string option, OmId)
{
    if (option == OmMessageBox::C_No) {
        m_editIds.clear();
    }
    if (m_editIds.size() == 0) {
        edit_completed(OmErrC_ok);
        return;
    }
    // The id is taken and the entry leaves the list before its editor starts. If it stayed,
    // edit_completed would find it again and open the same editor over and over.
    const int id = m_editIds[0].m_id;
    m_editIds.remove(m_editIds[0]);
    // Only copies are new: cut entries are the user's originals, moved here.
    const int r = RirizEntryQt::start_edit(m_ririz, m_qtData, m_display, id, -1, m_pastedCopies,
                                           OmSlotQt(this, "1edit_completed(int)"), m_widget);
    // Cancelling an editor is the user's choice and is not reported.
    if (isomwarn(r) && r != OmErrC_okCancel) {
        omhandle_error(r, 2);
    }
}

void CreateEntryQt::confirm_planned(std::string option, OmId)
{
    if (option == OmMessageBox::C_Yes) {
        // The slot runs from the zero date to beyond now, so past plans are removed along with
        // coming ones.
        const OmDateSlot all(OmDateUtils::zero_date(),
                             OmDateUtils::now() + OmDuration(10000, 0, 0));
        for (int i = 0; i < m_plannedIds.size(); ++i) {
            // Looked up again by id, since editors may have run since the paste. An entry no
            // longer found is passed over.
            if (RirizEntry* e = m_ririz.get_entry_id(m_plannedIds[i].m_id)) {
                e->edit_plan().clear_plans(all);
            }
        }
    }
    // Emptied for either answer and before the return to edit_completed, which would otherwise ask
    // the same question again.
    m_plannedIds.clear();
    edit_completed(OmErrC_ok);
}

// Answers the last of the questions: once m_spentIds is empty, edit_completed goes on to the final
// update and closes the dialog.
void CreateEntryQt::confirm_spent(std::string option, OmId)
{
    if (option == OmMessageBox::C_Yes) {
        for (int i = 0; i < m_spentIds.size(); ++i) {
            if (RirizEntry* e = m_ririz.get_entry_id(m_spentIds[i].m_id)) {
                e->clear_spent();
            }
        }
    }
    m_spentIds.clear();
    edit_completed(OmErrC_ok);
}

void CreateEntryQt::close_pressed()
{
    // Both the button and reject_dialog lead here, so a dialog that is already closing is not
    // ended twice.
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

// Ends the dialog without creating anything. open counts OmErrC_okNext as a normal end, and create
// hands it on, so its caller can tell that a note was asked for.
void CreateEntryQt::quick_note()
{
    dialog_done(OmErrC_okNext, false);
}
