// The screen half of the planner window's named actions (the action manager
// does the data half and calls back here), the URL commands of the
// program's scheme, two-step links and the running of an entry's commands.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/pages/importlistqt.h"
#include "AppDaziruRudiz/qt/pages/omdexporttreeqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/entry/entrycommand.h"
#include "AppDaziruRudiz/ririz/entry/entryrepeat.h"
#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "ririzdialogsqt.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QUrl>

#include <limits>

namespace
{

// What a dispatcher returns for a name it does not handle.
constexpr int C_NotHandled = std::numeric_limits<int>::min();

// A note from a link of another program: plain text of a sane length.
constexpr std::size_t C_MaxUrlNote = 10000;

std::string clean_note(const std::string& text)
{
    QString note = QString::fromUtf8(text.c_str()).left(static_cast<int>(C_MaxUrlNote));
    QString out;
    out.reserve(note.size());
    for (const QChar c : note) {
        if (c == '\n' || c == '\t' ||
            (!c.isNonCharacter() && c.category() != QChar::Other_Control)) {
            out.append(c);
        }
    }
    return out.toUtf8().toStdString();
}

// Each id once, in the order first met.
OmIdList without_duplicates(const OmIdList& ids)
{
    OmIdList out;
    for (int i = 0; i < ids.size(); ++i) {
        if (out.index_of(ids[i]) < 0) {
            out.add(ids[i]);
        }
    }
    return out;
}

} // namespace

void RirizMainQt::build_commands()
{
    // A click on a button of the details pane takes the focus with it: the
    // place before is where the keys go back once its dialog is done.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (old != nullptr && now != nullptr && isAncestorOf(old) &&
                !m_details->isAncestorOf(old) && m_details->isAncestorOf(now)) {
                m_workFocus = old;
            }
        });
    build_sort_menus();
    build_notify_bar();
    build_context_menus();
    build_tools();
    if (auto* complete = findChild<QAction*>("actionComplete")) {
        disconnect(complete, &QAction::triggered, this, nullptr);
        connect(complete, &QAction::triggered, this, &RirizMainQt::complete_selected);
    }
    auto* file = findChild<QMenu*>("menuFile");
    auto* quit = findChild<QAction*>("actionQuit");
    if (file != nullptr && quit != nullptr) {
        auto* exportMenu = new QMenu("Export", file);
        exportMenu->setObjectName("menuExport");
        file->insertMenu(quit, exportMenu);
        file->insertSeparator(quit);
        auto* importMenu = new QMenu("Import", file);
        importMenu->setObjectName("menuImport");
        file->insertMenu(exportMenu->menuAction(), importMenu);
        QAction* entries = importMenu->addAction("Entries (CSV)");
        entries->setObjectName("actionImportTasks");
        m_qtActions.add_action(C_ActImportTasks, entries);
        m_entryActions.push_back(entries);
        connect_action(entries, C_ActImportTasks);
        QAction* tree = exportMenu->addAction("Tree View");
        tree->setObjectName("actionExportTreeView");
        m_qtActions.add_action(C_ActExportTree, tree);
        m_entryActions.push_back(tree);
        connect_action(tree, C_ActExportTree);
        if (auto* query = findChild<QAction*>("actionExportQuery")) {
            exportMenu->insertAction(tree, query);
        }
        build_transfers();
    }
    m_activeTimer.setInterval(1000);
    // Queued: the display of the session never runs inside another slot.
    connect(&m_activeTimer, &QTimer::timeout, this, &RirizMainQt::session_tick,
            Qt::QueuedConnection);
    m_activeTimer.start();
}

int RirizMainQt::run_action_on_gui(const string& name, const OmActionParam& base, const OmId& id,
                                   bool last, bool& stop)
{
    const auto* param = dynamic_cast<const RirizActionParam*>(&base);
    if (param == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to RirizActionParam");
    }
    if (name == C_ActPlan) {
        // One dialog plans every selected entry: the others are skipped.
        if (m_ririz.get_entry_id(id.m_id) == nullptr) {
            return OmErrC_ok;
        }
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        OmIdList entries;
        for (int i = 0; i < m_selected.size(); ++i) {
            if (entries.index_of(OmId(m_selected[i].m_id, -1, -1)) < 0) {
                entries.add(OmId(m_selected[i].m_id, -1, -1));
            }
        }
        int r = RirizDialogsQt::plan_time(*this, entries);
        if (!isomwarn(r)) {
            r = on_db_changed();
        }
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        stop = true;
        return OmErrC_ok;
    }
    if (name == C_ActMovePlanUp || name == C_ActMovePlanDown) {
        int r = m_ririz.move_plan(id.m_id, id.m_seq, name == C_ActMovePlanUp,
                                  m_calendarMgr.get_calendar());
        if (!isomwarn(r)) {
            r = m_ririz.recalculate(OmDatabase::E_RecalcChanges);
        }
        if (!isomwarn(r)) {
            r = update_calcs();
        }
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        return OmErrC_ok;
    }
    int r = OmErrC_ok;
    if (!dispatch_navigate(name, *param, r)) {
        r = dispatch_entry(name, *param, id, last);
    }
    if (r == C_NotHandled) {
        r = dispatch_view(name, *param);
    }
    if (r == C_NotHandled) {
        return OmErrC_ok;
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int RirizMainQt::dispatch_entry(const string& name, const RirizActionParam& param, const OmId& id,
                                bool last)
{
    RirizEntry* entry = id.m_id >= 0 ? m_ririz.get_entry_id(id.m_id) : nullptr;
    auto create = [this](int type, int parent) {
        return RirizDialogsQt::create_entry(*this, type, parent);
    };
    if (name == C_ActAddEntry) {
        return create(-1, -1);
    }
    if (name == C_ActAddTask) {
        return create('T', -1);
    }
    if (name == C_ActAddAppointment) {
        return create('A', -1);
    }
    if (name == C_ActAddJournal) {
        return create('J', -1);
    }
    if (name == C_ActAddPerson) {
        return create('P', -1);
    }
    if (name == C_ActAddAddress) {
        return create('D', -1);
    }
    if (name == C_ActAddPlace) {
        return create('L', -1);
    }
    if (name == C_ActCreateChild || name == C_ActCreateSibling) {
        return entry != nullptr ? create(-1, entry->get_id()) : OmErrC_ok;
    }
    if (name == C_ActCut || name == C_ActCutID) {
        OmDBClipboardQt& clipboard = get_clipboard();
        if (name == C_ActCut && clipboard.objects_cut()) {
            OM_PROPAGATE(clipboard.cancel_cut());
        } else {
            OM_PROPAGATE(clipboard.cut_objects(
                without_duplicates(name == C_ActCut ? m_selected : param.m_selectedId), false));
        }
        return changed_next_turn();
    }
    if (name == C_ActCopy || name == C_ActCopyID) {
        return get_clipboard().copy_objects(
            without_duplicates(name == C_ActCopy ? m_selected : param.m_selectedId));
    }
    if (name == C_ActPaste || name == C_ActPasteAs) {
        if (entry == nullptr) {
            return OmErrC_ok;
        }
        // Open, so that the pasted entries show under it.
        m_treeView->set_expanded(OmId(entry->get_id(), -1, -1), true);
        OM_PROPAGATE(name == C_ActPaste ? RirizDialogsQt::paste(*this, entry->get_id())
                                        : RirizDialogsQt::paste_as(*this, entry->get_id()));
        return changed_next_turn();
    }
    if (name == C_ActDelete) {
        // Whole entries only, each once: deleting an id twice would meet an
        // entry already gone.
        OmIdList whole;
        for (int i = 0; i < m_selected.size(); ++i) {
            if (m_selected[i].m_seq < 1 && whole.index_of(m_selected[i]) < 0) {
                whole.add(m_selected[i]);
            }
        }
        if (whole.size() == 0) {
            return OmErrC_ok;
        }
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        OM_PROPAGATE(get_clipboard().cut_objects(whole, true));
        // The selection keeps no entry that is gone.
        OmIdList kept;
        for (int i = 0; i < m_selected.size(); ++i) {
            const RirizEntry* left = m_ririz.get_entry_id(m_selected[i].m_id);
            if (left != nullptr && left->get_obj_state() != OmDBObject::E_StateDeleted) {
                kept.add(m_selected[i]);
            }
        }
        m_selected = kept;
        return OmErrC_ok;
    }
    if (name == C_ActEdit || name == C_ActEditEntry || name == C_ActEditID) {
        // An entry selected twice opens one editor.
        const OmId next = name == C_ActEdit ? OmId(id.m_id, -1, -1) : id;
        if (m_pendingEdit.index_of(next) < 0) {
            m_pendingEdit.add(next);
        }
        if (last || name == C_ActEditID) {
            return do_edits(false);
        }
        return OmErrC_ok;
    }
    if (name == C_ActUndo) {
        undo_selected();
        return OmErrC_ok;
    }
    if (name == C_ActRedo) {
        redo_selected();
        return OmErrC_ok;
    }
    if (name == C_ActNote) {
        if (param.m_noteText.empty()) {
            if (get_notes_toolbar() != nullptr) {
                get_notes_toolbar()->add_note(this);
                return OmErrC_ok;
            }
            return RirizDialogsQt::quick_note(*this, -1);
        }
        m_ririz.add_note(param.m_noteText);
        const int count = m_ririz.get_nnotes();
        if (count > 0) {
            RirizDialogsQt::quick_note(*this, m_ririz.get_note_no(count - 1)->get_id());
        }
        return OmErrC_ok;
    }
    if (name == C_ActLink) {
        if (m_linkFrom < 0) {
            m_linkFrom = m_selected.size() > 0 ? m_selected[0].m_id : -1;
            // The other end is picked in a view: details that leave the views
            // no room close.
            if (details_shown() && width() - m_details->width() < 100) {
                handle_selection(false, true);
            }
        } else {
            m_linkFrom = -1;
        }
        return update_display();
    }
    if (name == C_ActAdjComplete) {
        return entry != nullptr ? RirizDialogsQt::adjust_completion(*this, entry->get_id(), false)
                                : OmErrC_ok;
    }
    if (name == C_ActRepeatInstance) {
        if (entry == nullptr) {
            return OmErrC_ok;
        }
        int made = -1;
        OM_PROPAGATE(EntryRepeat::create_instance(m_ririz, *entry, param.m_date, made));
        if (made >= 0) {
            m_pendingEdit.add(OmId(made, -1, -1));
            return do_edits(false);
        }
        return OmErrC_ok;
    }
    if (name == C_ActStopSession) {
        RirizEntry* running = m_ririz.get_current_session();
        if (running == nullptr) {
            return OmErrC_ok;
        }
        OM_PROPAGATE(RirizDialogsQt::adjust_completion(*this, running->get_id(), true));
        OmIdList ids;
        ids.add(OmId(running->get_id(), -1, -1));
        m_selected = ids;
        return OmErrC_ok;
    }
    if (name == C_ActCommandRun) {
        if (entry == nullptr || param.m_selectedCmd.size() == 0) {
            return OmErrC_ok;
        }
        const std::vector<RirizCommand> commands = entry->get_command().get_commands();
        const int at = param.m_selectedCmd[0].m_id;
        if (at < 0 || at >= static_cast<int>(commands.size())) {
            return OmErrC_ok;
        }
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        return run_process(*entry, commands[static_cast<std::size_t>(at)]);
    }
    return C_NotHandled;
}

int RirizMainQt::dispatch_view(const string& name, const RirizActionParam& param)
{
    if (name == C_ActImportTasks) {
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        OM_PROPAGATE(ImportListQt::start(m_ririz, m_ririzDisplay, param.m_fileName, this));
        return on_db_changed();
    }
    if (name == C_ActExportTree) {
        const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
        return OmDExportTreeQt::start(m_ririz, param.m_fileName, param.m_depth, m_selected, this);
    }
    if (name == C_ActRefresh) {
        int r = run_query();
        if (!isomwarn(r)) {
            r = run_timesheet();
        }
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        return update_display();
    }
    if (name == C_ActQuery) {
        return run_query(param.m_query, param.m_queryParam);
    }
    if (name == C_ActRecalculate) {
        // The same pass as the window's own Recalculate command: its status,
        // the button's images and the pages that show the plan.
        return run_full_recalculate();
    }
    if (name == C_ActTreeView) {
        m_mainTab->setCurrentWidget(m_treeTab);
        return OmErrC_ok;
    }
    if (name == C_ActDayView || name == C_ActJournalView) {
        m_mainTab->setCurrentWidget(m_dayTab);
        return OmErrC_ok;
    }
    if (name == C_ActProjectView) {
        if (m_mainTab->indexOf(m_projectTab) >= 0) {
            m_mainTab->setCurrentWidget(m_projectTab);
        }
        return OmErrC_ok;
    }
    if (name == C_ActTimesheetView) {
        return RirizDialogsQt::timesheet(*this);
    }
    if (name == C_ActFind) {
        return RirizDialogsQt::item_search(*this);
    }
    if (name == C_ActDetails) {
        update_actions();
        return handle_selection(true, false);
    }
    return C_NotHandled;
}

int RirizMainQt::do_edits(bool cancelled)
{
    if (cancelled) {
        m_pendingEdit.clear();
        return OmErrC_ok;
    }
    if (m_pendingEdit.size() == 0) {
        return OmErrC_ok;
    }
    const OmId next = m_pendingEdit.pop();
    if (next.m_id < 0) {
        return OmErrC_ok;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    // An entry already in an editor opens none; any other editor ends in
    // edit_completed, the cancelled one too.
    const RirizEntry* entry = m_ririz.get_entry_id(next.m_id);
    const bool opens = entry != nullptr && !entry->is_edited();
    const int r = RirizDialogsQt::edit_entry(*this, next);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (r == OmErrC_ok || (opens && r == OmErrC_okCancel)) {
        ++m_editorsOpened;
    }
    return OmErrC_ok;
}

void RirizMainQt::return_focus()
{
    // Once an editor and its discard question have gone, a window manager
    // may leave the keys with no window at all: the window takes them back,
    // unless another of the program's windows has them.
    const QWidget* active = QApplication::activeWindow();
    if ((active == nullptr || !active->isVisible()) && isVisible() && !isMinimized() &&
        QApplication::activeModalWidget() == nullptr) {
        activateWindow();
    }
    QWidget* now = focusWidget();
    if (now != nullptr && m_details->isAncestorOf(now) && m_workFocus != nullptr &&
        m_workFocus->isVisible() && m_workFocus->isEnabled()) {
        m_workFocus->setFocus(Qt::OtherFocusReason);
    }
}

void RirizMainQt::edit_completed(int result)
{
    return_focus();
    if (result == OmErrC_okNext) {
        // The create dialog's quick-note choice: a note instead of an entry.
        if (get_notes_toolbar() != nullptr) {
            get_notes_toolbar()->add_note(this);
        }
        return;
    }
    if (result == OmErrC_ok) {
        if (m_pendingEdit.size() > 0 && omhandle_error(do_edits(false), 2) >= 2) {
            return;
        }
    } else {
        // Cancelled or failed: the rest of a multi-entry edit goes too.
        m_pendingEdit.clear();
        if (project_as_shown()) {
            // Nothing changed since the window was drawn: what an update
            // would find due meanwhile, the next periodic look finds.
            emit entry_added();
            return;
        }
    }
    if (m_ririz.pass_in_parts()) {
        // The edit's pass runs in the turns after this one: the window shows
        // the edit in the next, so that a key pressed at once waits for
        // neither, and its whole update follows the pass.
        draw_later();
        m_ririz.get_recalcmgr().drive_parts(m_ririz, 0);
        emit entry_added();
        return;
    }
    if (omhandle_error(on_db_changed(), 2) < 2) {
        emit entry_added();
    }
}

int RirizMainQt::url_called(const string& command, const string& argument, const OmTagValue&)
{
    if (!om_compare_nocase(command, C_ActNote)) {
        return OmErrC_ok;
    }
    RirizActionParam param;
    fill_parameters(param);
    param.m_noteText = clean_note(argument);
    const int r = run_action(C_ActNote, param, "Add Note");
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int RirizMainQt::start_link()
{
    if (m_linkFrom < 0) {
        return OmErrC_ok;
    }
    OmIdList ids;
    ids.add(OmId(m_linkFrom, -1, -1));
    ids.add(OmId(m_selected.size() > 0 ? m_selected[0].m_id : -1, -1, -1));
    RirizActionParam param;
    param.initialise(ids, OmIdList(), RirizQtData::instance().get_user(),
                     m_calendarMgr.get_day_range());
    const int r = run_action(C_ActLink, param, "");
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    m_linkFrom = -1;
    update_display();
    return OmErrC_ok;
}

void RirizMainQt::complete_selected()
{
    // An entry's commands come first: a failing one leaves it open.
    if (isomwarn(dispatch(C_ActCommandRunAll))) {
        return;
    }
    if (isomwarn(dispatch(C_ActComplete))) {
        return;
    }
    // A details pane that leaves the views no room closes.
    if (details_shown() && width() - m_details->width() <= 99) {
        handle_selection(false, true);
    }
    // On the focus page the next thing to do comes up at once.
    if (m_mainTab->currentWidget() == m_focusTab) {
        const string& next =
            m_ririz.get_current_session() != nullptr ? C_ActGoSession : C_ActGoFirstTask;
        if (isomwarn(dispatch(next))) {
            return;
        }
    }
    m_treeView->set_scroll_selected();
    // Asking for feedback suits a good day only; otherwise only its date
    // is kept.
    const auto* status = m_summaryPage->findChild<const QLabel*>("statusLabel");
    const QString verdict = status != nullptr ? status->text() : QString();
    const bool positive = verdict.startsWith(QLatin1String("On track! ")) ||
                          verdict.startsWith(QLatin1String("Well done... Everything under "
                                                           "control for today!"));
    omhandle_error(OmFeedbackQt::check(this, !positive), 2);
}

int RirizMainQt::run_own(const string& name, const RirizActionParam* param)
{
    m_lastResult = start_action(action_for(name), true, param);
    return omhandle_error(m_lastResult, 2);
}

void RirizMainQt::clip_selected(bool cut)
{
    // Only the tree shows whole entries where a paste puts them.
    if (!m_treeView->isVisible()) {
        OmMessageBoxQt::information(this, cut ? "Cut Value" : "Copy Value",
                                    cut ? "Cutting entries can only be done from the tree view."
                                        : "Copying entries can only be done from the tree view.");
        return;
    }
    cleanup_selected();
    run_own(cut ? C_ActCut : C_ActCopy, nullptr);
}

void RirizMainQt::cut_selected()
{
    clip_selected(true);
}

void RirizMainQt::copy_selected()
{
    clip_selected(false);
}

void RirizMainQt::paste_first(bool as)
{
    // The entries go under the first selected entry, which becomes the
    // selection.
    if (m_selected.size() > 0) {
        selected_id(m_selected[0]);
    }
    run_own(as ? C_ActPasteAs : C_ActPaste, nullptr);
}

void RirizMainQt::paste_selected()
{
    paste_first(false);
}

void RirizMainQt::paste_as_selected()
{
    paste_first(true);
}

void RirizMainQt::create_under_first(bool sibling)
{
    if (m_selected.size() > 0) {
        const OmId first = m_selected[0];
        selected_id(first);
        // Open, so that the new entry shows under it.
        m_treeView->set_expanded(first, true);
    }
    run_own(sibling ? C_ActCreateSibling : C_ActCreateChild, nullptr);
}

void RirizMainQt::create_child_selected()
{
    create_under_first(false);
}

void RirizMainQt::create_sibling_selected()
{
    create_under_first(true);
}

void RirizMainQt::delete_selected()
{
    if (m_selected.size() == 0) {
        return;
    }
    string name = m_selected.size() > 1 ? std::to_string(m_selected.size()) + " entries" : string();
    bool repeating = false;
    bool recorded = false;
    bool plain = false;
    for (int i = 0; i < m_selected.size(); ++i) {
        const OmId& id = m_selected[i];
        const RirizEntry* entry = m_ririz.get_entry_id(id.m_id);
        if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted) {
            OmMessageBoxQt::information(this, "Delete", "Please select an entry to delete.");
            return;
        }
        const string quoted = "\"" + entry->get_summary() + "\"";
        if (name.empty()) {
            name = quoted;
        }
        if (id.m_seq > 0) {
            // A plan slot or session: the entry itself is not asked about.
            continue;
        }
        if (m_selectedDate.is_ok() && entry->get_repeat().is_repeating()) {
            repeating = true;
            continue;
        }
        plain = true;
        if (entry->get_spent(OmDateSlot::C_Blank, -1, false) > 0) {
            recorded = true;
            name = quoted;
        }
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    if (recorded) {
        OmMessageBoxQt::question(this, &RirizMainQt::confirm_delete, "Delete Entry",
                                 name + " contains recorded time. Are you sure you want to delete?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    } else if (plain) {
        OmMessageBoxQt::question(this, &RirizMainQt::confirm_delete, "Delete Entry",
                                 "Are you sure you want to delete " + name + "?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    } else if (repeating) {
        OmMessageBoxQt::question(
            this, &RirizMainQt::confirm_delete, "Delete Entry",
            "Do you want to delete this one instance (One) or the whole series (All)?",
            OmMessageBox::C_One, OmMessageBox::C_All, OmMessageBox::C_Cancel, this);
    }
}

void RirizMainQt::confirm_delete(string answer)
{
    if (answer != OmMessageBox::C_Yes && answer != OmMessageBox::C_One &&
        answer != OmMessageBox::C_All) {
        return;
    }
    // The selection as the answer finds it, parts included: the action
    // removes the selected plan slots and sessions itself.
    RirizActionParam param;
    fill_parameters(param);
    param.m_date = m_selectedDate;
    param.m_instance = answer == OmMessageBox::C_One;
    cleanup_selected();
    // Drawn once, below: the action's own redraw made the whole tree again
    // for a selection this then changes.
    m_lastResult = start_action(action_for(C_ActDelete), false, &param);
    if (omhandle_error(m_lastResult, 2) >= 2) {
        return;
    }
    const RirizEntry* first =
        m_selected.size() > 0 ? m_ririz.get_entry_id(m_selected[0].m_id) : nullptr;
    if (first == nullptr || first->get_obj_state() == OmDBObject::E_StateDeleted) {
        m_details->set_entry(m_ririz, m_ririzDisplay, -1);
    }
    omhandle_error(update_calcs(), 2);
    if (m_details->isVisible()) {
        omhandle_error(m_details->update_display(), 2);
    }
    // A details pane that leaves the views no room closes.
    if (details_shown() && width() - m_details->width() <= 99) {
        handle_selection(false, true);
    }
    omhandle_error(update_display(), 2);
}

void RirizMainQt::do_link()
{
    dispatch(C_ActLink);
}

int RirizMainQt::run_process(RirizEntry& entry, const RirizCommand& command)
{
    const string& text = command.get_command();
    if (text.rfind(RirizCommand::C_MacroTag, 0) == 0) {
        OmDBScript* script = entry.edit_script(text.substr(RirizCommand::C_MacroTag.size()));
        if (script != nullptr) {
            // Only a script that ran to its end counts as done: a stopped
            // one leaves the command open.
            const int r = script->run(entry, true);
            if (r != OmErrC_ok) {
                if (isomwarn(r)) {
                    omsysinfo_append(OMLOC);
                    return omerrorvalue();
                }
                return omwarnuser(OmErrC_InvalidValue, OMLOC,
                                  "The script \"%s\" did not complete, so the command stays open.",
                                  script->get_name().c_str());
            }
            OM_PROPAGATE(entry.mark_command(command.get_tag()));
            OM_PROPAGATE(entry.update_vars());
            entry.clear_predicted(true);
        }
        OM_PROPAGATE(on_db_changed());
        return update_display();
    }
    if (text.rfind(RirizCommand::C_ReminderTag, 0) == 0) {
        OM_PROPAGATE(entry.mark_command(command.get_tag()));
        return OmErrC_ok;
    }
    const QUrl url(QString::fromUtf8(text.c_str()), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative()) {
        OmMessageBoxQt::information("Invalid URL", "The URL \"" + text + "\" is not valid.", this);
        return OmErrC_ok;
    }
    // The text comes from the project file: web and mail links open as
    // they are, anything else only when the user agrees.
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        const bool yes = OmMessageBoxQt::question(this, "Open Link",
                                                  "The command asks to open\n\n" + text +
                                                      "\n\nwhich is not a web link. Open it?");
        if (!yes) {
            return OmErrC_ok;
        }
    }
    const OmScreenHooks& hooks = om_screen_hooks();
    const bool opened = hooks.open_url && hooks.open_url(url.toString().toUtf8().toStdString());
    if (!opened) {
        OmMessageBoxQt::information("Could Not Open", "Could not open \"" + text + "\".", this);
        return OmErrC_ok;
    }
    OM_PROPAGATE(entry.mark_command(command.get_tag()));
    return OmErrC_ok;
}
