/*
 * Shows a database's notes one at a time in an editable line, with buttons to step through them,
 * mark one done, send it to a URL or delete it. m_current is the position of the shown note;
 * update_display brings it back into range and redraws the bar. Typing goes straight into the
 * current note through note_changed. Handlers that change the note move the focus out of the field
 * first, because update_display leaves a focused field alone. Signals then tell the owner to
 * refresh or to go to a note.
 */
#include "omnotestoolbarqt.h"
#include "omdbfileimages.h"
#include "omnoteentryqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <ostream>

namespace
{
// Only schemes that send a text somewhere the user chose; never local
// files or other programs' handlers.
bool safe_scheme(const QUrl& url)
{
    // A URL without a scheme, such as "example.com/x", has an empty one here and is refused.
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}
} // namespace

OmNotesToolbarQt::OmNotesToolbarQt(QWidget* parent) : OmWidgetQt(parent)
{
    om_dbfile_images();
    setup_ui();
    // textChanged also fires when the program sets the text, which is why update_display blocks
    // it.
    connect(noteField, &QLineEdit::textChanged, this, &OmNotesToolbarQt::note_changed);
    connect(noteField, &OmLineEditQt::focused, this, &OmNotesToolbarQt::note_focused);
    connect(downButton, &QPushButton::clicked, this, &OmNotesToolbarQt::down_pressed);
    connect(upButton, &QPushButton::clicked, this, &OmNotesToolbarQt::up_pressed);
    connect(doneButton, &QPushButton::clicked, this, &OmNotesToolbarQt::done_pressed);
    connect(urlButton, &QPushButton::clicked, this, &OmNotesToolbarQt::url_pressed);
    connect(deleteButton, &QPushButton::clicked, this, &OmNotesToolbarQt::delete_pressed);
}

// Needs mainFrame to exist, as it becomes the button's parent.
QPushButton* OmNotesToolbarQt::make_button(const char* name, const char* icon, const char* tip)
{
    auto* b = new QPushButton(mainFrame);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMaximumSize(40, 40);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    return b;
}

void OmNotesToolbarQt::setup_ui()
{
    setObjectName("OmNotesToolbarQt");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("background: white;");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    outer->addWidget(mainFrame);
    auto* row = new QHBoxLayout(mainFrame);
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    noteField = new OmLineEditQt(mainFrame);
    noteField->setObjectName("noteField");
    row->addWidget(noteField);
    downButton = make_button("downButton", ":/LibGui/images/32/Down.png", "Next note");
    upButton = make_button("upButton", ":/LibGui/images/32/Up.png", "Previous note");
    doneButton = make_button("doneButton", ":/LibGui/images/32/Tick.png", "Mark the note done");
    urlButton = make_button("urlButton", ":/LibGui/images/32/SendURL.png", "Send the note");
    deleteButton = make_button("deleteButton", ":/LibGui/images/32/Delete.png", "Delete the note");
    for (QPushButton* b : {downButton, upButton, doneButton, urlButton, deleteButton}) {
        row->addWidget(b);
    }
}

std::ostream& OmNotesToolbarQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotesToolbarQt", os, indent);
    d.add("m_current", m_current);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

// Takes the database, which must outlive the toolbar, and removes notes that are blank once
// cleaned. It does not redraw; that is left to update_display.
int OmNotesToolbarQt::initialise(OmDatabase& db)
{
    m_db = &db;
    // Counts down so that a deletion does not shift the notes still to be looked at. Counting up,
    // removing note 1 would move note 2 into its place and skip it.
    for (int i = db.get_nnotes() - 1; i >= 0; --i) {
        const OmDBNote* note = db.get_note_no(i);
        if (note != nullptr && om_clean_string(note->get_text(), true, true, true, true).empty()) {
            OM_PROPAGATE(db.delete_note(note->get_id()));
        }
    }
    return OmErrC_ok;
}

// Notes can be removed while m_current stays as it was, so the handlers check this before they use
// the position.
bool OmNotesToolbarQt::has_current() const
{
    return m_db != nullptr && m_current >= 0 && m_current < m_db->get_nnotes() &&
           m_db->get_note_no(m_current) != nullptr;
}

int OmNotesToolbarQt::update_display()
{
    if (m_db == nullptr || m_db->get_nnotes() == 0) {
        hide();
        return OmErrC_ok;
    }
    show();
    const int n = m_db->get_nnotes();
    // With three notes left, a position of 4 becomes 2. There is at least one note here, so n - 1
    // is never negative.
    if (m_current >= n) {
        m_current = n - 1;
    }
    if (m_current < 0) {
        m_current = 0;
    }
    // A field being typed in is not overwritten, which would disturb the cursor.
    if (!noteField->hasFocus()) {
        // Without the block, merely showing a note would run note_changed and write the text back
        // as if the user had edited it.
        const QSignalBlocker block(noteField);
        noteField->setText(QString::fromUtf8(get_current().c_str()));
    }
    // With three notes, position 0 shows just the down button, 1 shows both and 2 just the up
    // button.
    upButton->setVisible(m_current > 0);
    downButton->setVisible(m_current < n - 1);
    urlButton->setVisible(!m_db->get_noteurls().empty());
    return OmErrC_ok;
}

int OmNotesToolbarQt::go_note(int position)
{
    // Takes the focus off the field so that update_display replaces its text. A position out of
    // range changes nothing else.
    doneButton->setFocus();
    if (m_db != nullptr && position >= 0 && position < m_db->get_nnotes()) {
        m_current = position;
        return update_display();
    }
    return OmErrC_ok;
}

std::string OmNotesToolbarQt::get_current() const
{
    return has_current() ? m_db->get_note_no(m_current)->get_text() : string();
}

// The text arrives in add_completed, once for each note if the user adds several in one dialog.
void OmNotesToolbarQt::add_note(QWidget* parent)
{
    omhandle_error(
        OmNoteEntryQt::start("", "Enter the note details", parent, "1add_completed(string)", this),
        2);
}

void OmNotesToolbarQt::add_completed(string text)
{
    // A cancelled dialog sends an empty text, which adds no note but still refreshes the display.
    if (!text.empty() && m_db != nullptr) {
        if (omhandle_error(m_db->add_note(text), 2) < 2) {
            m_current = m_db->get_nnotes() - 1;
        }
    }
    if (omhandle_error(update_display(), 2) < 2) {
        emit do_update_display();
    }
}

void OmNotesToolbarQt::note_changed(const QString& text)
{
    if (m_db == nullptr || m_db->get_nnotes() == 0) {
        return;
    }
    // The list is not empty here, so the upper bound is at least 0 and the result is a valid
    // position.
    m_current = std::max(0, std::min(m_current, m_db->get_nnotes() - 1));
    OmDBNote* note = m_db->get_note_no(m_current);
    if (note != nullptr) {
        // Marked changed, so autosave and the close question see it; each
        // keystroke is no undo step of its own.
        note->set_text(text.toUtf8().toStdString());
    }
}

// Copies what the field shows and replaces the clipboard's contents. Simply clicking into the
// field does this too, through note_focused.
void OmNotesToolbarQt::copy_field()
{
    noteField->selectAll();
    QApplication::clipboard()->setText(noteField->text());
}

void OmNotesToolbarQt::note_focused()
{
    copy_field();
}

void OmNotesToolbarQt::up_pressed()
{
    if (!has_current() || m_current <= 0) {
        return;
    }
    // Must come before the refresh: with the focus still in the field, the old note's text would
    // stay and the next keystroke would store it in the newly current note.
    doneButton->setFocus();
    --m_current;
    update_display();
    emit do_update_display();
}

void OmNotesToolbarQt::down_pressed()
{
    if (!has_current() || m_current >= m_db->get_nnotes() - 1) {
        return;
    }
    doneButton->setFocus();
    ++m_current;
    update_display();
    emit do_update_display();
}

// Does not delete the note. It leaves the text on the clipboard and passes the note's id to
// whoever handles do_go_note.
void OmNotesToolbarQt::done_pressed()
{
    if (!has_current()) {
        return;
    }
    copy_field();
    doneButton->setFocus();
    update_display();
    emit do_go_note(m_db->get_note_no(m_current)->get_id());
    emit do_update_display();
}

// The caller must have checked has_current, as the note is used here without a test.
void OmNotesToolbarQt::delete_current()
{
    deleteButton->setFocus();
    omhandle_error(m_db->delete_note(m_db->get_note_no(m_current)->get_id()), 2);
    // Moves to the note before the deleted one: deleting position 2 shows position 1. At position
    // 0 it stays, and the following note moves up into view.
    if (m_current > 0) {
        --m_current;
    }
    update_display();
    emit do_update_display();
}

void OmNotesToolbarQt::delete_pressed()
{
    if (!has_current()) {
        return;
    }
    delete_current();
}

void OmNotesToolbarQt::url_pressed()
{
    if (!has_current()) {
        return;
    }
    const std::vector<string> urls = m_db->get_noteurls();
    if (urls.empty()) {
        return;
    }
    // A single URL is used without asking; with several, the select box calls url_selected with
    // the choice.
    if (urls.size() == 1) {
        url_selected(urls.front());
        return;
    }
    omhandle_error(OmSelectBoxQt::start(this, &OmNotesToolbarQt::url_selected, "Select URL",
                                        "Select URL", urls, false, this),
                   2);
}

void OmNotesToolbarQt::url_selected(string url)
{
    // Checked again because the choice may come back from the select box after the notes have
    // changed.
    if (!has_current() || url.empty()) {
        return;
    }
    // The note goes in percent-encoded, so its text can never change which
    // address or scheme is opened.
    const QString note =
        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(get_current().c_str())));
    QString text = QString::fromUtf8(url.c_str());
    // "Buy milk & eggs" turns "body=$<Note>" into "body=Buy%20milk%20%26%20eggs"; a bare "&" would
    // have started a new parameter. A URL without the placeholder is opened unchanged.
    text.replace("$<Note>", note);
    // Strict parsing rejects a malformed URL instead of repairing it.
    const QUrl target(text, QUrl::StrictMode);
    bool opened = false;
    if (!text.isEmpty() && target.isValid() && safe_scheme(target)) {
        opened = QDesktopServices::openUrl(target);
    }
    // An invalid URL, a refused scheme and a failed opening all end here, and the note is kept.
    if (!opened) {
        omwarnuser(OmErrC_InvalidValue, OMLOC, "Could not send the note to %s", url.c_str());
        omhandle_error(omerrorvalue(), 2);
        return;
    }
    // Leaves a copy of the text on the clipboard before the note is deleted.
    copy_field();
    doneButton->setFocus();
    // Sent: the note is done with only now.
    delete_current();
}
