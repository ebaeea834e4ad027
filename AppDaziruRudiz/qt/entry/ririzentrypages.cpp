// The entry editor's pages: filling them from the entry and the handlers
// that write each change into the entry under its edit transaction.
#include "ririzentryqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "itemsearchqt.h"
#include "planqt.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrycommand.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "LibDate/qt/omsloteditqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibMarkup/markup/ommarkuppage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

#include <algorithm>

namespace
{

// True until the first fill of the candidate tags in this process. That fill may find no row whose
// height it could measure, so fill_candidate_tags runs itself a second time, once, with rows in
// place.
bool g_firstTime = true;

// A list of (index, -1, -1) rows for the slots of a set, with the total.
void fill_slots(OmTreeWidgetQt& list, const OmDateSet& set, const Zizev* users)
{
    // Sessions and plans are both listed through here. Passing users adds a fourth text to each
    // row, the name of the slot's owner; with a null pointer a row ends after start, end and
    // duration.
    list.start_refill();
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSetEntry& s = set[i];
        const OmDateSlot& d = s.m_date;
        std::vector<std::string> texts = {d.m_start.to_string("%C"), d.m_end.to_string("%C"),
                                          (d.m_end - d.m_start).to_string(true)};
        if (users != nullptr) {
            // An owner id that finds no resource gives an empty name, so the row still has its
            // four texts.
            const Resource* r = users->get_resource_by_id(s.m_id);
            texts.push_back(r != nullptr ? r->get_username() : std::string());
        }
        // The row id is the slot's index in the set, not an id of the slot itself. The edit and
        // delete handlers index the set with it, so the list has to be refilled after a change
        // that adds, erases or moves slots.
        list.add(OmId(i, -1, -1), texts);
    }
    // Index -1 fails the range checks in the edit and delete handlers, so a button pressed with
    // the total row selected touches no slot.
    list.add(OmId(-1, -1, -1), {"", "Total", set.duration().to_string(true)});
    list.complete_refill();
    // The dates and durations stay whole, also in an empty list (sized for
    // a date shown in full, not one of today's); the last column takes the
    // rest.
    const int dateWidth = list.fontMetrics().horizontalAdvance(QString::fromStdString(
                              (OmDateUtils::now() - OmDuration(60 * 86400)).to_string("%C"))) +
                          12;
    for (int c = 0; c + 1 < list.columnCount(); ++c) {
        list.resizeColumnToContents(c);
        if (c < 2) {
            // Columns 0 and 1 hold start and end. With a dateWidth of 120, a column measured at 70
            // grows to 120, while one measured at 140 stays at 140.
            list.setColumnWidth(c, std::max(list.columnWidth(c), dateWidth));
        }
    }
}

bool derived_var(const RirizEntry& entry, const std::string& tag)
{
    // A variable that is not found counts as not derived, so its control stays enabled. The fill
    // functions disable a control when this returns true.
    const OmVariable* v = entry.get_var_by_tag(tag, true);
    return v != nullptr && v->isderived();
}

} // namespace

int RirizEntryQt::selected_index(OmTreeWidgetQt* list) const
{
    // The lists made by fill_slots carry the slot's index as row id, so the first id is the index.
    // It is returned unchecked: callers must test it against the size of the set before using it.
    return list->m_selected.first_id();
}

// --- Tags --------------------------------------------------------------------

int RirizEntryQt::create_tags_page()
{
    // The create functions run from initialise, at opening and again after a change of type, while
    // the fill functions also run on every refresh. Tags need nothing set up beforehand, so
    // creating the page is just filling it.
    return fill_tags_page();
}

int RirizEntryQt::fill_tags_page()
{
    tagList->start_refill();
    QTreeWidgetItem* last = nullptr;
    for (const int id : m_entry.get_tags()) {
        const RirizEntry* tag = m_ririz.get_entry_id(id);
        // An id whose entry cannot be found gets no row, but it stays among the entry's tags.
        if (tag == nullptr) {
            continue;
        }
        last = tagList->add(OmId(id, -1, -1), {"", tag->get_summary()});
        // This icon works as the row's remove button: remove_tag acts only on column 0, where it
        // stands.
        last->setIcon(0, QIcon(":/LibGui/images/32/Delete.png"));
        last->setIcon(1, m_qtData.get_icon(*tag, true, true, false, m_qtData.get_user()));
    }
    tagList->complete_refill();
    if (last != nullptr) {
        // Brings the last listed tag into view, which has to wait until the list is complete.
        tagList->scrollToItem(last);
    }
    // The candidates are asked for with the entry's present tags, so a change to the tags makes
    // both lists stale and both are filled together.
    return fill_candidate_tags();
}

int RirizEntryQt::fill_candidate_tags()
{
    const std::string filter = tagFilterField->text().toStdString();
    int most = 300;
    if (filter.empty()) {
        // The height is measured on a row left over from the previous fill, so this must come
        // before start_refill. Without any row it is 0 and the minimum below applies.
        const int row = tagAddList->topLevelItemCount() > 0
                            ? tagAddList->visualItemRect(tagAddList->topLevelItem(0)).height()
                            : 0;
        // With no filter typed, about one screenful is requested. A list 610 high with rows of 20
        // gives (610 - 10) / 20 = 30; a height of 210 gives 10, which is raised to 20. With a
        // filter the limit stays at 300.
        most = row > 0 ? std::max(20, (tagAddList->height() - 10) / row) : 20;
    }
    // Stays -1 when no type button is checked.
    int type = -1;
    const std::pair<QPushButton*, char> buttons[] = {
        {tagPersonButton, 'P'},      {tagAddressButton, 'D'}, {tagPlaceButton, 'L'},
        {tagAppointmentButton, 'A'}, {tagTaskButton, 'T'},    {tagObjectButton, 'O'},
        {tagJournalButton, 'J'}};
    for (const auto& b : buttons) {
        // With several buttons checked the last in the array would win. tag_button_pressed leaves
        // at most one checked, so the order does not matter after a press.
        if (b.first->isChecked()) {
            type = b.second;
        }
    }
    const std::vector<int>& tags = m_entry.get_tags();
    OmPtrArray<RirizEntry> found =
        m_ririz.candidate_tags(type, filter, most, std::vector<int>(tags.begin(), tags.end()),
                               m_entry.get_etime().get_orig_date().m_start);
    tagAddList->start_refill();
    for (int i = 0; i < found.size(); ++i) {
        const RirizEntry* e = found[i];
        QTreeWidgetItem* row = tagAddList->add(e->get_ids(-1), {"", e->get_summary()});
        row->setIcon(0, QIcon(":/LibGui/images/32/Add.png"));
        row->setIcon(1, m_qtData.get_icon(*e, true, true, false, m_qtData.get_user()));
    }
    tagAddList->complete_refill();
    if (g_firstTime) {
        // Cleared before the call, so the repetition ends after one more pass. That pass can
        // measure the rows just added and request a number that fits the list.
        g_firstTime = false;
        return fill_candidate_tags();
    }
    return OmErrC_ok;
}

void RirizEntryQt::tag_button_pressed()
{
    // The buttons act as one choice that may also be empty: pressing the checked button again
    // leaves none checked, and the candidates are then not limited to a type.
    QPushButton* buttons[] = {tagPersonButton,      tagAddressButton, tagPlaceButton,
                              tagAppointmentButton, tagTaskButton,    tagObjectButton,
                              tagJournalButton};
    // sender() is null when this is called directly and not through a signal. No button is then
    // the pressed one, and the first checked button in array order is kept.
    auto* from = qobject_cast<QPushButton*>(sender());
    if (from != nullptr) {
        for (QPushButton* b : buttons) {
            if (b != from) {
                // Unchecking the others must not send their signals, or one press could start
                // further rounds of this handler.
                const QSignalBlocker block(b);
                b->setChecked(false);
            }
        }
        {
            // The old filter text belonged to the previous choice of type. It is cleared silently
            // because the candidates are filled once at the end anyway.
            const QSignalBlocker block(tagFilterField);
            tagFilterField->clear();
        }
        if (from->isChecked()) {
            tagFilterField->setFocus();
        } else {
            from->setFocus();
        }
    } else {
        bool kept = false;
        for (QPushButton* b : buttons) {
            // With Place and Task both checked, Place comes first in the array and stays, and Task
            // is unchecked.
            if (b->isChecked() && !kept) {
                kept = true;
            } else if (b->isChecked()) {
                const QSignalBlocker block(b);
                b->setChecked(false);
            }
        }
    }
    omhandle_error(fill_candidate_tags(), 2);
}

void RirizEntryQt::add_tag(int column)
{
    const int id = tagAddList->m_selected.first_id();
    // A tag change does not count as a change for Cancel's question.
    if (column == 0 && id >= 0) {
        // Only column 0, under the Add icon, adds the tag. A click on another column, or no valid
        // id, just refills both lists.
        omhandle_error(m_entry.add_tag(m_ririz, id), 2);
    }
    omhandle_error(fill_tags_page(), 2);
}

void RirizEntryQt::remove_tag(int column)
{
    // The id is read before the refill, which rebuilds the rows the selection came from.
    const int id = tagList->m_selected.first_id();
    if (column == 0 && id >= 0) {
        omhandle_error(m_entry.remove_tag(m_ririz, id), 2);
    }
    omhandle_error(fill_tags_page(), 2);
}

// --- Repeat and command -----------------------------------------------------------

OmDateSlot RirizEntryQt::repeat_seed_slot() const
{
    // An appointment repeats from its own time slot, other types from the span between start-after
    // and due. These are the original dates, whereas seed_slot takes the calculated ones for a
    // task.
    if (m_entry.get_derived_entrytype() == 'A') {
        return m_entry.get_etime().get_orig_date();
    }
    return OmDateSlot(m_entry.get_due().get_startafter_orig(), m_entry.get_due().get_due_orig());
}

int RirizEntryQt::create_repeat_page()
{
    const char type = m_entry.get_derived_entrytype();
    // The form receives the entry's repeat rule only here. The last argument is true for tasks and
    // appointments, judged by the derived type.
    OM_PROPAGATE(repeatForm->initialise(m_entry.get_repeat(), &m_entry, repeat_seed_slot(),
                                        type == 'T' || type == 'A'));
    return fill_repeat_page();
}

int RirizEntryQt::fill_repeat_page()
{
    // A refresh passes on the seed slot but not the entry's rule, so a rule changed in the form
    // and not yet saved is not replaced from the entry. ok_pressed later compares the two.
    repeatForm->update_slot(repeat_seed_slot());
    return repeatForm->update_display();
}

int RirizEntryQt::create_command_page()
{
    return fill_command_page();
}

int RirizEntryQt::fill_command_page()
{
    // Filling the field must not reach url_changed, which would write the text straight back into
    // the command and mark the entry as modified.
    const QSignalBlocker block(urlField);
    const QString text = QString::fromStdString(m_entry.get_command().get_expanded_command());
    // Setting even the same text would reset the cursor and the undo history, and a refresh
    // happens on every change of tab.
    if (urlField->toPlainText() != text) {
        urlField->setPlainText(text);
    }
    urlField->setEnabled(!derived_var(m_entry, OmDEntry::C_SysCommand));
    urlField->setToolTip(QString::fromStdString(RirizDisplay::command_help_text()));
    return OmErrC_ok;
}

void RirizEntryQt::url_changed()
{
    // The field shows the expanded command, so it is stored through the setter for that form. The
    // write happens on each change, leaving OK nothing to collect from this page.
    m_entry.edit_command().set_expanded_command(urlField->toPlainText().toStdString());
    m_modified = true;
}

// --- Dependencies -----------------------------------------------------------------

int RirizEntryQt::create_dependent_page()
{
    return fill_dependent_page();
}

int RirizEntryQt::fill_dependent_page()
{
    const EntryDepend& dep = m_entry.get_depend();
    specificDependList->start_refill();
    // The two headings take the negative ids -1 and -2. depend_selected recognises -2 as the
    // heading for blocked entries, so the numbers here and there must agree.
    QTreeWidgetItem* head = specificDependList->add(OmId(-1, -1, -1), {"Depends on these..."});
    for (const auto& p : dep.get_depends(m_ririz, false, 7)) {
        specificDependList->add(head, OmId(p.first, -1, -1), {p.second});
    }
    QTreeWidgetItem* blocks = specificDependList->add(OmId(-2, -1, -1), {"Blocks these..."});
    for (const auto& p : dep.get_blocks(m_ririz, false, 7)) {
        specificDependList->add(blocks, OmId(p.first, -1, -1), {p.second});
    }
    specificDependList->complete_refill();
    head->setExpanded(true);
    blocks->setExpanded(true);
    nameDependList->setEnabled(!derived_var(m_entry, OmDEntry::C_SysDependTitle));
    nameDependList->start_refill();
    for (int i = 0; i < dep.get_ntitles(); ++i) {
        // The row id is the title's position, which name_edit_pressed uses to find the name again.
        nameDependList->add(OmId(i, -1, -1), {dep.get_title_no(i)});
    }
    nameDependList->complete_refill();
    // Without the blockers, setChecked would run the toggle handlers, and merely showing the page
    // would count as a change by the user.
    const QSignalBlocker b1(preventOthersCheckbox);
    const QSignalBlocker b2(preventDependCheckbox);
    preventOthersCheckbox->setChecked(dep.get_preventothers());
    preventDependCheckbox->setChecked(dep.get_preventdepend());
    return OmErrC_ok;
}

void RirizEntryQt::add_depend_spec_pressed()
{
    // merge_pressed uses the same member, so it is reset first; otherwise the exclusions of an
    // earlier search would carry over into this one.
    m_constraints = OmItemSearchConstraints();
    std::vector<int> ids;
    EntryDepend::get_exclude_depend(m_ririz, m_entry, ids, false);
    m_constraints.m_excludeIds.assign(ids.begin(), ids.end());
    m_constraints.m_entryId = m_entry.get_id();
    // The leading 1 is the code that Qt's SLOT macro puts before a signature. The text is matched
    // at run time, so renaming depend_selected or changing its parameter means changing this
    // string too.
    omhandle_error(ItemSearchQt::start(m_ririz, m_qtData, m_display, m_constraints,
                                       OmSlotQt(this, "1depend_selected(int)"), this),
                   2);
}

void RirizEntryQt::depend_selected(int id)
{
    // The row selected when the search answers decides the direction of the new link, so it is
    // read before update_display rebuilds the list.
    const int row = specificDependList->m_selected.first_id();
    if (id >= 0) {
        // The heading -2 and any row listed under it mean that this entry blocks the picked one.
        // With row 42 among the blocked entries and 57 picked, add_block(57) is called; with 42
        // under the other heading it is add_depend(57).
        bool block = row == -2;
        if (!block) {
            for (const auto& p : m_entry.get_depend().get_blocks(m_ririz, false, 7)) {
                block = block || p.first == row;
            }
        }
        if (block) {
            m_entry.edit_depend().add_block(id, m_ririz);
        } else {
            m_entry.edit_depend().add_depend(id);
        }
        m_modified = true;
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::remove_depend_spec_pressed()
{
    const int id = specificDependList->m_selected.first_id();
    if (id != 0) {
        // The id alone does not tell which heading the row stood under, so the blocks are searched
        // for it. An id present in both lists is treated as a block.
        bool block = false;
        for (const auto& p : m_entry.get_depend().get_blocks(m_ririz, false, 7)) {
            block = block || p.first == id;
        }
        if (block) {
            m_entry.edit_depend().remove_block(id, m_ririz);
        } else {
            m_entry.edit_depend().remove_depend(id);
        }
    }
    // A result below 2 from omhandle_error is taken as success throughout the editor; 2 or more
    // means the step failed.
    if (omhandle_error(update_display(), 2) < 2) {
        m_modified = true;
    }
}

void RirizEntryQt::add_depend_name_pressed()
{
    omhandle_error(
        OmDetailsEditQt::start(this, &RirizEntryQt::add_depend, "Dependency Name", "", this), 2);
}

void RirizEntryQt::add_depend(std::string text)
{
    // This callback serves both a new name and an edited one. With titles A and B, editing A to C
    // removes A and then adds C, leaving B and C.
    if (m_editingName) {
        m_editingName = false;
        m_entry.edit_depend().remove_title(m_editedName);
        // An edit that ends with empty text deletes the name. The refresh is done here because the
        // function returns before reaching the one at the end.
        if (text.empty() && omhandle_error(update_display(), 2) < 2) {
            m_modified = true;
        }
    }
    // For a new name, empty text adds nothing and leaves the modified flag alone.
    if (text.empty()) {
        return;
    }
    m_entry.edit_depend().add_title(text);
    if (omhandle_error(update_display(), 2) < 2) {
        m_modified = true;
    }
}

void RirizEntryQt::remove_depend_name_pressed()
{
    for (QTreeWidgetItem* row : nameDependList->selectedItems()) {
        // Titles are removed by their text and not by position, so taking out one does not shift
        // the others still to be removed.
        m_entry.edit_depend().remove_title(row->text(0).toStdString());
    }
    if (omhandle_error(update_display(), 2) < 2) {
        m_modified = true;
    }
}

void RirizEntryQt::name_edit_pressed()
{
    const int index = nameDependList->m_selected.first_id();
    const EntryDepend& depend = m_entry.get_depend();
    // With no row selected, or an index beyond the titles, no editor opens and m_editingName stays
    // as it is.
    if (index < 0 || index >= depend.get_ntitles()) {
        return;
    }
    // The edited text comes back through add_depend, on Cancel the text as
    // it was: either way it replaces the old name at the end of the list.
    // The old name goes only then, so an editor closed without an answer
    // loses nothing.
    m_editedName = depend.get_title_no(index);
    // Has to be set before the start, because add_depend is called while the modal editor is still
    // running inside it.
    m_editingName = true;
    omhandle_error(OmDetailsEditQt::start(this, &RirizEntryQt::add_depend, "Dependency Name",
                                          m_editedName, this),
                   2);
    // The editor runs modally: its answer, if any, has come. One closed by
    // its title bar gave none, and the name it was opened on stays; the
    // next name added must not take it away.
    m_editingName = false;
}

void RirizEntryQt::prevent_others_toggled(bool checked)
{
    // Runs on the user's click only: fill_dependent_page sets the box with signals blocked. The
    // value goes straight into the entry, and the flag makes Cancel ask before dropping it.
    m_entry.edit_depend().set_preventothers(checked);
    m_modified = true;
}

void RirizEntryQt::prevent_depend_toggled(bool checked)
{
    m_entry.edit_depend().set_preventdepend(checked);
    m_modified = true;
}

// --- Time spent -------------------------------------------------------------------

int RirizEntryQt::create_spent_page()
{
    // initialise runs again after a change of type, so the baseline form is emptied before its
    // variables are added anew.
    baselineForm->remove_items();
    return fill_spent_page();
}

int RirizEntryQt::fill_spent_page()
{
    fill_slots(*spentList, m_entry.get_spent().get_session(), &m_ririz);
    // Column 3 holds the owner's name, which is shown only when the settings allow several users.
    spentList->setColumnHidden(3, !m_ririz.get_settings().has_multi_user());
    struct Field {
        const std::string& tag;
        const char* tip;
    };
    const Field fields[] = {
        {OmDEntry::C_SysBaselineDuration, "The time to set as the baseline duration for the task."},
        {OmDEntry::C_SysBaselineStart, "The start time for the task baseline."},
        {OmDEntry::C_SysBaselineEnd, "The end time for the task baseline."},
        {OmDEntry::C_SysBaselineProgress,
         "Should we assume even progress as against the baseline as time progressed?"},
        {OmDEntry::C_SysBaselineAuto,
         "Should we automatically set a baseline as the task is created."}};
    for (const Field& f : fields) {
        // An error while adding one variable leaves the function at once, so the form is not
        // updated with only part of its fields.
        OM_PROPAGATE(OmDBManagerQt::add_variable_to_form(m_ririz, m_entry, false, f.tag, f.tip,
                                                         false, *baselineForm, false, false));
    }
    return baselineForm->update_display();
}

void RirizEntryQt::add_spent_pressed()
{
    // The slot editor starts from a blank slot and answers through add_spent_complete, which
    // refreshes the pages.
    omhandle_error(OmSlotEditQt::start(OmDateSlot(OmDate::E_InitBlank), OmDuration::C_Zero,
                                       OmSlotQt(this, "1add_spent_complete(OmDateSlot)"), this),
                   2);
}

void RirizEntryQt::add_spent_complete(OmDateSlot slot)
{
    if (slot.is_ok()) {
        // The new session is recorded under the current user, which is the id edit_spent and
        // delete_spent_pressed later compare before allowing a change.
        m_entry.edit_spent().edit_session().add(slot, m_qtData.get_user());
        m_entry.mark_changed(OM_CHANGELOC, true);
        m_modified = true;
    }
    omhandle_error(update_display(), 2);
}

int RirizEntryQt::edit_spent(int index)
{
    const OmDateSet& set = m_entry.get_spent().get_session();
    // Also catches the total row with its index -1. The result is still OmErrC_ok, so a caller
    // cannot tell from it whether an editor opened; start_edit works that out separately.
    if (index < 0 || index >= set.size()) {
        return OmErrC_ok;
    }
    if (set[index].m_id != m_qtData.get_user()) {
        OmMessageBoxQt::information(
            "Edit Session", "You cannot delete that session because it belongs to another user.",
            this);
        return OmErrC_ok;
    }
    // The slot is copied and its index travels in the OmId, so edit_spent_complete can find the
    // place to write to when the answer comes.
    const OmDateSlot slot = set[index].m_date;
    return OmSlotEditQt::start(slot, OmDuration::C_Zero, OmId(index, -1, -1),
                               OmSlotQt(this, "1edit_spent_complete(OmDateSlot,OmId)"), this);
}

void RirizEntryQt::edit_spent_pressed()
{
    if (omhandle_error(edit_spent(selected_index(spentList)), 2) < 2 &&
        omhandle_error(update_display(), 2) < 2) {
        m_modified = true;
    }
}

void RirizEntryQt::slot_edited(OmDateSet& set, const OmDateSlot& slot, const OmId& id)
{
    // The index is checked again because it was taken when the editor opened, and the set may have
    // changed since. A slot that is not valid leaves the set untouched.
    if (id.m_id >= 0 && id.m_id < set.size() && slot.is_ok()) {
        set[id.m_id].m_date = slot;
        set.cleanup(true);
        m_entry.mark_changed(OM_CHANGELOC, true);
    }
    // A part index means this hidden dialog exists only for one plan or session. The edit is then
    // committed and closed here, even when the check above wrote nothing.
    if (m_partIndex >= 0) {
        end_part_edit();
        return;
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::edit_spent_complete(OmDateSlot slot, OmId id)
{
    slot_edited(m_entry.edit_spent().edit_session(), slot, id);
}

void RirizEntryQt::delete_spent_pressed()
{
    const int index = selected_index(spentList);
    const OmDateSet& set = m_entry.get_spent().get_session();
    if (index >= 0 && index < set.size()) {
        // Only the session's own user may delete it, the same rule that edit_spent applies.
        if (set[index].m_id != m_qtData.get_user()) {
            OmMessageBoxQt::information(
                "Edit Session",
                "You cannot delete that session because it belongs to another user.", this);
        } else {
            OmMessageBoxQt::question(OmId(index, -1, -1), this,
                                     &RirizEntryQt::confirm_delete_session, "Delete Session",
                                     "Are you sure you want to delete this session",
                                     OmMessageBox::C_Yes, OmMessageBox::C_No, this);
        }
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::confirm_delete_session(std::string option, OmId id)
{
    if (option == OmMessageBox::C_Yes) {
        OmDateSet& set = m_entry.edit_spent().edit_session();
        // The answer carries only an index, so it is tested against the set as it is now, not as
        // it was when the question was asked.
        if (id.m_id >= 0 && id.m_id < set.size()) {
            set.erase(id.m_id);
            m_entry.mark_changed(OM_CHANGELOC, true);
            m_modified = true;
        }
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::auto_progress_changed(int index)
{
    // The stored value is the item's data (0 manual, 1 time spent, 2 time range), not its position
    // in the list.
    m_entry.edit_due().set_autoprogress(autoProgressCombo->itemData(index).toInt());
    m_modified = true;
}

// --- Plan -------------------------------------------------------------------------

int RirizEntryQt::create_plan_page()
{
    {
        const QSignalBlocker block(timeTypeCombo);
        timeTypeCombo->clear();
        // Used as it stands when there is no parent or the parent's calculated time type is not
        // found. With a parent type called Office, the text ends in Office in place of Unassigned.
        std::string parentText = TimeType::C_ParentTimeTypeName + ": Unassigned";
        if (const RirizEntry* parent = m_entry.get_parent_entry()) {
            if (const TimeType* t =
                    m_ririz.get_timetype_by_id(parent->get_props().get_timetype_calc())) {
                parentText = TimeType::C_ParentTimeTypeName + ": " + t->get_name();
            }
        }
        // An appointment chooses between blocking and free time, while the other types can be
        // unassigned or follow the parent. The project's own time types come after these for both.
        if (m_entry.get_entrytype() == 'A') {
            timeTypeCombo->addItem(QString::fromStdString(TimeType::C_BlockingTimeTypeName),
                                   TimeType::C_BlockingTimeTypeId);
            timeTypeCombo->addItem(QString::fromStdString(TimeType::C_FreeTimeTypeName),
                                   TimeType::C_FreeTimeTypeId);
        } else {
            timeTypeCombo->addItem(QString::fromStdString(TimeType::C_UnassignedTimeTypeName),
                                   TimeType::C_UnassignedTimeTypeId);
            timeTypeCombo->addItem(QString::fromStdString(parentText),
                                   TimeType::C_ParentTimeTypeId);
        }
        for (int i = 0; i < m_ririz.get_ntimetypes(); ++i) {
            const TimeType* t = m_ririz.get_timetype_by_index(i);
            timeTypeCombo->addItem(QString::fromStdString(t->get_name()), t->get_id());
        }
    }
    return fill_plan_page();
}

int RirizEntryQt::fill_plan_page()
{
    {
        const QSignalBlocker block(timeTypeCombo);
        // The entry is matched by time type id. findData returns -1 for an id that is not in the
        // list, and the combo then shows no choice.
        timeTypeCombo->setCurrentIndex(
            timeTypeCombo->findData(m_entry.get_props().get_timetype_orig()));
        // Sorting moves the items, but the combo follows its current item. Positions mean nothing
        // afterwards, which is why time_type_changed reads the item's data.
        timeTypeCombo->model()->sort(0);
    }
    {
        const QSignalBlocker block(autoProgressCombo);
        // Clearing and refilling changes the current index several times. Unblocked,
        // auto_progress_changed would write those passing values into the entry.
        autoProgressCombo->clear();
        autoProgressCombo->addItem("Manual Progress", 0);
        autoProgressCombo->addItem("Progress Match Time Spent", 1);
        autoProgressCombo->addItem("Progress Match Time Range", 2);
        autoProgressCombo->setCurrentIndex(
            autoProgressCombo->findData(m_entry.get_due().get_autoprogress()));
    }
    fill_slots(*planList, m_entry.get_plan().get_planned(), nullptr);
    return OmErrC_ok;
}

void RirizEntryQt::add_plan_pressed()
{
    // The plan editor gets a list holding just this entry, the current user and the present moment
    // as its start values.
    const int r = PlanQt::start_edit(m_ririz, {m_entry.get_id()}, m_qtData.get_user(),
                                     OmDateUtils::now(), this);
    if (omhandle_error(r, 2) < 2 && omhandle_error(update_display(), 2) < 2) {
        m_modified = true;
    }
}

int RirizEntryQt::edit_planned(int index)
{
    const OmDateSet& set = m_entry.get_plan().get_planned();
    // Unlike a session, a planned slot is not checked for its owner; only the index has to be in
    // range.
    if (index < 0 || index >= set.size()) {
        return OmErrC_ok;
    }
    const OmDateSlot slot = set[index].m_date;
    return OmSlotEditQt::start(slot, OmDuration::C_Zero, OmId(index, -1, -1),
                               OmSlotQt(this, "1edit_planned_complete(OmDateSlot,OmId)"), this);
}

void RirizEntryQt::edit_plan_pressed()
{
    if (omhandle_error(edit_planned(selected_index(planList)), 2) < 2 &&
        omhandle_error(update_display(), 2) < 2) {
        m_modified = true;
    }
}

void RirizEntryQt::edit_planned_complete(OmDateSlot slot, OmId id)
{
    // Shares slot_edited with the sessions; only the set that is written to differs.
    slot_edited(m_entry.edit_plan().edit_planned(), slot, id);
}

void RirizEntryQt::delete_plan_pressed()
{
    const int index = selected_index(planList);
    if (index >= 0 && index < m_entry.get_plan().get_planned().size()) {
        // The question carries the index to confirm_delete_plan, which does the erasing and tests
        // the range again.
        OmMessageBoxQt::question(OmId(index, -1, -1), this, &RirizEntryQt::confirm_delete_plan,
                                 "Delete Plan", "Are you sure you want to delete this plan",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::confirm_delete_plan(std::string option, OmId id)
{
    if (option == OmMessageBox::C_Yes) {
        OmDateSet& set = m_entry.edit_plan().edit_planned();
        if (id.m_id >= 0 && id.m_id < set.size()) {
            set.erase(id.m_id);
            m_entry.mark_changed(OM_CHANGELOC, true);
            m_modified = true;
        }
    }
    omhandle_error(update_display(), 2);
}

void RirizEntryQt::time_type_changed(int index)
{
    m_entry.edit_props().set_timetype_orig(timeTypeCombo->itemData(index).toInt());
    m_modified = true;
}

// --- Properties -------------------------------------------------------------------

int RirizEntryQt::create_properties_page()
{
    return fill_properties_page();
}

int RirizEntryQt::fill_properties_page()
{
    const OmDate& created = m_entry.get_create_time();
    const OmDate& modified = m_entry.get_modify_time();
    // A time that is invalid or has a time_t of 0 counts as not set, and the field stays empty.
    createdField->setText(created.is_ok() && created.get_time_t() != 0
                              ? QString::fromStdString(created.to_string("%D %T"))
                              : QString());
    modifiedField->setText(modified.is_ok() && modified.get_time_t() != 0
                               ? QString::fromStdString(modified.to_string("%D %T"))
                               : QString());
    {
        const QSignalBlocker block(typeCombo);
        typeCombo->setEnabled(!derived_var(m_entry, OmDEntry::C_SysEntryType));
        // The order must match the one in which set_defaults fills the combo. For 'T' the position
        // is 5, the sixth item; a letter that is not listed selects item 0, the plain object.
        const std::string letters = "OJPDLTA";
        const std::size_t at = letters.find(m_entry.get_entrytype());
        typeCombo->setCurrentIndex(at == std::string::npos ? 0 : static_cast<int>(at));
    }
    OmDBChecker checker;
    checker.set_database(&m_ririz);
    std::vector<std::string> extra;
    // The names are listed one to a line, and the label above the tabs points to this page. With
    // no such names, the label is hidden and the remove button disabled.
    if (checker.extra_variables(m_entry.get_id(), extra)) {
        std::string text = "Redundant Fields: \n";
        for (const std::string& name : extra) {
            text += "- " + name + "\n";
        }
        removeLabel->setText(QString::fromStdString(text));
        warningLabel->setText("This entry has extra fields (see properties).");
    } else {
        removeLabel->setText("No redundant fields.");
    }
    removeButton->setEnabled(!extra.empty());
    warningLabel->setVisible(!extra.empty());
    // Showing or hiding the warning changes the room the dialog needs, so the layout is told to
    // ask for its size again.
    updateGeometry();
    const OmObjectSpec* spec = m_ririz.get_objectspec_by_id(m_entry.get_specid());
    specLabel->setText(QString::fromStdString(
        "Object Spec - " + (spec != nullptr ? spec->get_name() : std::string("N/A"))));
    // These blockers last until the function returns, so setting the three boxes does not run
    // their toggle handlers and mark the entry modified.
    const QSignalBlocker b1(bookmarkCheckBox);
    const QSignalBlocker b2(preserveCheckBox);
    const QSignalBlocker b3(reportCheckBox);
    bookmarkCheckBox->setEnabled(!derived_var(m_entry, OmDEntry::C_SysBookmark));
    preserveCheckBox->setEnabled(!derived_var(m_entry, OmDEntry::C_SysPreserve));
    reportCheckBox->setEnabled(!derived_var(m_entry, OmDEntry::C_SysReport));
    bookmarkCheckBox->setChecked(m_entry.get_bookmark());
    preserveCheckBox->setChecked(m_entry.get_preserve());
    reportCheckBox->setChecked(m_entry.get_props().get_report());
    // The entry's whole dump is laid out when its page is shown: showing
    // the tab refills the pages.
    if (tabWidget->currentWidget() == propertiesTab) {
        RirizDisplay display(m_ririz);
        debugField->set_html(display.dump_markup(m_entry.get_id(), -1, true, true, false, false));
    }
    return OmErrC_ok;
}

void RirizEntryQt::bookmark_toggled(bool checked)
{
    m_entry.set_bookmark(checked);
    m_modified = true;
}

void RirizEntryQt::preserve_toggled(bool checked)
{
    m_entry.set_preserve(checked);
    m_modified = true;
}

void RirizEntryQt::report_toggled(bool checked)
{
    m_entry.edit_props().set_report(checked);
    m_modified = true;
}
