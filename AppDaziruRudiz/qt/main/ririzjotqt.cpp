/*
 * Runs a window around one stored note, from which the user adds an entry, goes to a matching one,
 * deletes the note or just closes. start() looks the note up, connects the caller's two slots and
 * runs the dialog; update_display() fills the lists of bookmarks and matching titles. Picking a
 * row or pressing Delete goes through finish(), which copies the text, settles what becomes of the
 * note and ends the run, while Close skips it. Each of these handlers first checks is_closing(),
 * so a request that arrives while the window goes away does nothing.
 */
#include "ririzjotqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"

#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

namespace
{

// Compared with std::string::size(), so it counts bytes of the raw text, before cleaning: 29 are
// searched, 30 are not, and 15 letters of two bytes each in UTF-8 are already too long.
const std::size_t C_MostSearched = 29;

// Titles are matched as plain text, without regard to case: the note is
// the user's text, never a pattern.
bool contains(const QString& title, const QString& text)
{
    // An empty text is contained in every title, so a note that is empty after cleaning matches
    // all entries.
    return title.contains(text, Qt::CaseInsensitive);
}

// Walks an entry and its descendants depth first, and goes on below an entry whose own title does
// not match. out holds borrowed pointers, good only while the project keeps those entries.
void collect(const RirizEntry& entry, const QString& text, std::set<int>& seen,
             std::vector<const RirizEntry*>& out)
{
    // seen carries over from one starting entry to the next. If the project's list yields parent 1
    // and later its child 2, the child was already reached through 1 and is skipped, so no entry
    // is listed twice.
    if (!seen.insert(entry.get_id()).second) {
        return;
    }
    if (contains(QString::fromStdString(entry.get_summary()), text)) {
        out.push_back(&entry);
    }
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        if (const RirizEntry* child = entry.get_child_no(i)) {
            collect(*child, text, seen, out);
        }
    }
}

} // namespace

RirizJotQt::RirizJotQt(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                       OmDBClipboardQt& clipboard, OmDBNote& note, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_note(note), m_qtData(qtData), m_display(display),
      m_clipboard(clipboard)
{
    setObjectName("RirizJotQt");
    setWindowTitle("Note...");
    resize(374, 545);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    outer->addWidget(mButtonBox);
    auto* frame = new QFrame(this);
    frame->setObjectName("mainFrame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet("QFrame { background: white; }");
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(3);
    layout->setContentsMargins(3, 3, 3, 3);
    pasteLabel = new QLabel("This text is now available to paste...", frame);
    pasteLabel->setObjectName("pasteLabel");
    layout->addWidget(pasteLabel);
    noteField = new OmTextEditQt(frame);
    noteField->setObjectName("noteField");
    noteField->setTabChangesFocus(true);
    layout->addWidget(noteField, 1);
    newList = new OmTreeWidgetQt(frame);
    newList->setObjectName("newList");
    newList->setHeaderLabels({"Add a new entry..."});
    newList->setRootIsDecorated(false);
    layout->addWidget(newList, 1);
    findList = new OmTreeWidgetQt(frame);
    findList->setObjectName("findList");
    findList->setHeaderLabels({"Go to an existing entry..."});
    findList->setRootIsDecorated(false);
    layout->addWidget(findList, 1);
    keepCheck = new QCheckBox("Keep this note (otherwise delete)", frame);
    keepCheck->setObjectName("keepCheck");
    layout->addWidget(keepCheck);
    outer->addWidget(frame, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    outer->addWidget(buttonBox);
    set_defaults(false);
}

int RirizJotQt::start(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                      OmDBClipboardQt& clipboard, int noteId, const OmSlotQt& create_slot,
                      const OmSlotQt& go_slot, QWidget* parent)
{
    OmDBNote* note = ririz.get_note_id(noteId);
    if (note == nullptr) {
        return omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: note != nullptr");
    }
    auto* dialog = new RirizJotQt(ririz, qtData, display, clipboard, *note, parent);
    int c = create_slot.connect(dialog, "2create_entry(OmId)");
    if (!isomwarn(c)) {
        c = go_slot.connect(dialog, "2go_entry(OmId)");
    }
    // c holds the first failed connection. The dialog has not been run yet, so it is still this
    // function's to delete.
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return c;
    }
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    if (isomwarn(r) && r != OmErrC_okCancel) {
        omsysinfo_append(OMLOC);
        return r;
    }
    return OmErrC_ok;
}

std::ostream& RirizJotQt::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizJotQt", os, indent);
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const RirizJotQt& dialog)
{
    return dialog.dump(os, 0);
}

void RirizJotQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &RirizJotQt::close_pressed, "Close this window", true);
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this note.", true, true, this,
                          &RirizJotQt::delete_pressed, "Del");
    connect(newList, &OmTreeWidgetQt::idSelected, this, &RirizJotQt::create_selected);
    connect(findList, &OmTreeWidgetQt::idSelected, this, &RirizJotQt::find_selected);
    connect(this, &OmDialogQt::reject_dialog, this, &RirizJotQt::close_pressed);
}

void RirizJotQt::add_row(OmTreeWidgetQt& list, const RirizEntry& entry)
{
    QTreeWidgetItem* row = list.add(OmId(entry.get_id(), -1, -1), {entry.get_summary()});
    row->setIcon(0, m_qtData.get_icon(entry, true, true, false, m_qtData.get_user()));
    // An item without a size hint reports a width of -1 and is left alone; a hint of 120 by 18
    // becomes 120 by 30.
    const QSize hint = row->sizeHint(0);
    if (hint.width() >= 0) {
        row->setSizeHint(0, QSize(hint.width(), 30));
    }
}

int RirizJotQt::update_display()
{
    newList->start_refill();
    for (const int id : m_ririz.get_bookmarks(-1, true)) {
        if (const RirizEntry* e = m_ririz.get_entry_id(id)) {
            add_row(*newList, *e);
        }
    }
    newList->complete_refill();
    const std::string& text = m_note.get_text();
    noteField->setPlainText(QString::fromStdString(text));
    // Hiding is for good: m_findHidden is never set back, so later refreshes return here without
    // searching, even if the text has become short.
    if (m_findHidden || text.size() > C_MostSearched) {
        m_findHidden = true;
        findList->hide();
        return OmErrC_ok;
    }
    const QString cleaned = QString::fromStdString(om_clean_string(text, false, true, true, true));
    std::vector<const RirizEntry*> found;
    std::set<int> seen;
    for (int i = 0; i < m_ririz.get_nentries(); ++i) {
        if (const RirizEntry* e = m_ririz.get_entry_index(i)) {
            collect(*e, cleaned, seen, found);
        }
    }
    // Stable, so entries that compare equal by type stay in the order of the tree walk.
    std::stable_sort(found.begin(), found.end(), [](const RirizEntry* a, const RirizEntry* b) {
        return EntryOrder::compare_type(*a, *b) < 0;
    });
    if (found.empty()) {
        m_findHidden = true;
        findList->hide();
        return OmErrC_ok;
    }
    findList->start_refill();
    for (const RirizEntry* e : found) {
        add_row(*findList, *e);
    }
    findList->complete_refill();
    return OmErrC_ok;
}

void RirizJotQt::copy_text()
{
    // Taken from the field and not from m_note, so the clipboard gets what the window shows.
    noteField->selectAll();
    QApplication::clipboard()->setText(noteField->toPlainText());
}

void RirizJotQt::finish(bool remove)
{
    copy_text();
    const int noteId = m_note.get_id();
    // With remove false the note is handed to the project together with the keep choice instead of
    // being deleted here, since the new entry has yet to be created. With remove true it is
    // deleted at once unless the box is ticked.
    if (!remove) {
        m_ririz.set_active_note(noteId, keepCheck->isChecked(), -1);
    } else if (!keepCheck->isChecked()) {
        m_ririz.delete_object(noteId, "Finished with note.");
    }
    dialog_done(OmErrC_ok, false);
}

void RirizJotQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

void RirizJotQt::delete_pressed()
{
    if (is_closing()) {
        return;
    }
    // finish(true) spares a note whose keep box is ticked, so the tick is removed first to make
    // Delete delete.
    keepCheck->setChecked(false);
    finish(true);
}

void RirizJotQt::create_selected()
{
    if (is_closing()) {
        return;
    }
    copy_text();
    const int id = newList->m_selected.first_id();
    // Comes before the signal, so the note is already set as the project's active one when the
    // create slot runs. The id was read above, while the dialog was still open.
    finish(false);
    Q_EMIT create_entry(OmId(id, -1, -1));
}

void RirizJotQt::find_selected()
{
    if (is_closing()) {
        return;
    }
    copy_text();
    const int id = findList->m_selected.first_id();
    // Here the signal goes first: the slot gets only the entry's id, and finish() may delete the
    // note afterwards.
    Q_EMIT go_entry(OmId(id, -1, -1));
    finish(true);
}
