// The window's clipboard commands, the quick-notes strip and the note entry
// dialog.
#include "dbwindowfixture.h"

#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/omnoteentryqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace dbwindowtest;

namespace
{
// The objects of a loaded project that a cut may take (two quick notes,
// added here) and one it may not, when the project has one.
struct Objects {
    OmIdList removable;
    int mandatory = -1;
};

// Changes the database it inspects: each call adds two more notes, whose ids become the removable
// list. Several mandatory objects leave only the last one found in mandatory, and a project
// without one leaves it at -1, which callers must test before using it as an id.
Objects objects_of(OmDatabase& db)
{
    Objects o;
    for (int i = 0; i < db.get_nobjects(); ++i) {
        const OmDBObject* object = db.get_object_by_index(i);
        // An index may yield null or an object already marked deleted; both are passed over, so
        // the id kept belongs to a live object.
        if (object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted &&
            db.is_mandatory(object->get_id(), false)) {
            o.mandatory = object->get_id();
        }
    }
    for (const char* text : {"cut me", "and me"}) {
        EXPECT_EQ(db.add_note(text), OmErrC_ok);
        // The id is read from the last index straight after the add, so the two steps must stay
        // together. With no notes beforehand, the first pass reads index 0 and the second index 1.
        o.removable.add(db.get_note_no(db.get_nnotes() - 1)->get_id(), -1, -1);
    }
    return o;
}

// Counts the log lines that are exactly "1:Cut Object". The result is a running total, so a test
// that expects 2 and then one more refusal checks for 3.
int cut_boxes()
{
    int n = 0;
    for (const std::string& line : OmWidgetMgrQt::test_log()) {
        n += line == "1:Cut Object" ? 1 : 0;
    }
    return n;
}

// Stands in for the desktop's URL opener. QDesktopServices calls the slot by its name, given as
// "handle", so renaming it here without changing the setUrlHandler calls breaks the tests at run
// time, not at compile time.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    std::vector<QUrl> m_urls;
public Q_SLOTS:
    void handle(const QUrl& url) { m_urls.push_back(url); }
};

// Keeps the texts in the order they arrive, empty ones included. The dialog is given the slot as a
// string, so its name has to agree with the text passed to OmNoteEntryQt::start.
class NoteReceiver : public QWidget
{
    Q_OBJECT
public:
    std::vector<std::string> m_texts;
public Q_SLOTS:
    void add_completed(std::string text) { m_texts.push_back(text); }
};
} // namespace

// --- Clipboard ------------------------------------------------------------------------

TEST_F(DbWindowFixture, CutRefusalsCutNothing)
{
    TestWindow& w = started(project());
    OmDBClipboardQt& clip = w.get_clipboard();
    const Objects o = objects_of(w.get_db());
    ASSERT_GE(o.removable.size(), 1);

    // A refusal still returns OmErrC_ok, because the user is told through a message box. The
    // return value alone cannot tell a refusal from a cut, which is why the boxes and
    // objects_cut() are checked as well.
    EXPECT_EQ(clip.cut_objects(OmIdList(), false), OmErrC_ok);
    EXPECT_EQ(clip.cut_object(OmId(987654, -1, -1), false), OmErrC_ok);
    EXPECT_EQ(cut_boxes(), 2) << "an empty selection and a vanished id are refused";
    EXPECT_FALSE(clip.objects_cut());
    // Whether the loaded project holds a mandatory object depends on its contents, so this part
    // runs only when one was found.
    if (o.mandatory >= 0) {
        OmIdList mixed = o.removable;
        // The mandatory id goes in last, behind the notes. Code that deleted while walking the
        // list would have taken the first note before reaching the refusal, and the lookup below
        // would notice.
        mixed.add(o.mandatory, -1, -1);
        EXPECT_EQ(clip.cut_objects(mixed, true), OmErrC_ok);
        EXPECT_EQ(cut_boxes(), 3);
        EXPECT_FALSE(clip.objects_cut());
        EXPECT_NE(w.get_db().get_object_by_id(o.removable[0].m_id), nullptr)
            << "nothing was deleted";
    }
}

TEST_F(DbWindowFixture, CutListIsSharedByEveryWindow)
{
    TestWindow& a = started(project("a.gt"));
    TestWindow& b = started(project("b.gt"));
    const Objects o = objects_of(a.get_db());
    ASSERT_GE(o.removable.size(), 1);
    // With false as the second argument the objects are only put on the cut list and stay in their
    // database; with true they are deleted at once.
    ASSERT_EQ(a.get_clipboard().cut_objects(o.removable, false), OmErrC_ok);
    EXPECT_TRUE(a.get_clipboard().objects_cut());
    EXPECT_TRUE(b.get_clipboard().objects_cut()) << "one cut list for the process";
    EXPECT_NE(a.get_db().get_object_by_id(o.removable[0].m_id), nullptr) << "still in place";
    // The copy is made in the other window and from the other database, so it can only clear the
    // first window's cut through state the two share.
    ASSERT_EQ(b.get_clipboard().copy_objects(objects_of(b.get_db()).removable), OmErrC_ok);
    EXPECT_FALSE(a.get_clipboard().objects_cut()) << "a copy elsewhere gives the cut up";
    // The copy above emptied the cut list, so it is filled again. Otherwise the final check would
    // hold even if cancel_cut did nothing.
    ASSERT_EQ(a.get_clipboard().cut_objects(o.removable, false), OmErrC_ok);
    ASSERT_EQ(a.get_clipboard().cancel_cut(), OmErrC_ok);
    EXPECT_FALSE(b.get_clipboard().objects_cut());
}

TEST_F(DbWindowFixture, CutAndDeleteIsOneUndoStep)
{
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    const Objects o = objects_of(db);
    ASSERT_GE(o.removable.size(), 1);
    ASSERT_EQ(w.get_clipboard().cut_objects(o.removable, true), OmErrC_ok) << last_error();
    for (int i = 0; i < o.removable.size(); ++i) {
        // A deleted object may be gone from the lookup or still be found with the deleted state;
        // either counts as removed.
        const OmDBObject* gone = db.get_object_by_id(o.removable[i].m_id);
        EXPECT_TRUE(gone == nullptr || gone->get_obj_state() == OmDBObject::E_StateDeleted);
    }
    EXPECT_FALSE(w.get_clipboard().objects_cut()) << "deleted objects are never pasted";
    // Two notes were cut but undo is called once. If each deletion were a step of its own, one of
    // the notes would still be missing in the loop below.
    ASSERT_EQ(db.undo(), OmErrC_ok) << last_error();
    for (int i = 0; i < o.removable.size(); ++i) {
        const OmDBObject* back = db.get_object_by_id(o.removable[i].m_id);
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back->get_obj_state(), OmDBObject::E_StateDeleted) << "one undo brings all back";
    }
}

// An item that may hold children, in a "CH" container.
class MandatoryTestItem : public DbTestItem
{
public:
    // A virtual call made while the base part is being constructed reaches the base version, so
    // this class has to register again in its own constructors to be known by its own name. The
    // copy constructor needs it for the same reason.
    MandatoryTestItem() { register_omobject(); }
    MandatoryTestItem(const MandatoryTestItem& other) : DbTestItem(other) { register_omobject(); }
    void register_omobject() override
    {
        register_objectname<MandatoryTestItem>("MandatoryTestItem");
    }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<MandatoryTestItem>(out, from, "MandatoryTestItem");
    }
    // The box in the test below is of this class and takes two children, so children have to be
    // allowed.
    bool allow_children() const override { return true; }
};

// A box whose one "Must" child is mandatory: cutting that child is refused
// with the text for one object, or with its id among several; a refusal cuts
// and deletes nothing.
TEST_F(DbWindowFixture, CutRefusesAMandatoryChildByName)
{
    dbcore_register_test_classes();
    // The name given here must match the one used in register_objectname and om_create_object
    // above.
    omclassindex()->add_library("tests/dbnotes", [](OmObjectIndex& index) {
        index.add<MandatoryTestItem>("MandatoryTestItem");
    });
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(project(), false, "", false, true, true), OmErrC_ok) << last_error();
    // Declared after db, so it is destroyed first and the database it was built on outlives it.
    TestWindow w(db);
    auto* spec = new OmObjectSpec;
    spec->set_name("Box");
    // The two entries differ, besides their names, only in the trailing "[]". With it Kid may
    // occur any number of times, none included; without it Must is required.
    spec->set_text("$[Must] = ${Default};\n$[Kid] = ${Default}[];\n");
    ASSERT_EQ(db.add_objectspec(spec), OmErrC_ok) << last_error();
    ASSERT_EQ(db.parse_objectspecs(false), OmErrC_ok) << last_error();
    const int defaultSpec = db.get_objectspec_by_name("Default")->get_id();
    auto* box = new MandatoryTestItem;
    // The box goes in first because both children name it as their parent, and it carries the new
    // spec's id so that the rules for "Must" and "Kid" apply to it. The children are matched to
    // those rules by the names they are added under.
    ASSERT_EQ(db.add_object(box, &db, "DB:X", "", spec->get_id(), ""), OmErrC_ok) << last_error();
    auto* must = new MandatoryTestItem;
    ASSERT_EQ(db.add_object(must, box, "CH", "Must", defaultSpec, ""), OmErrC_ok) << last_error();
    auto* kid = new MandatoryTestItem;
    ASSERT_EQ(db.add_object(kid, box, "CH", "Kid", defaultSpec, ""), OmErrC_ok) << last_error();
    // Closes the additions as an operation of their own, so that the cut further down becomes a
    // separate undo step with its own name.
    ASSERT_EQ(db.complete_operation("Add"), OmErrC_ok);
    // Checks the setup before the cuts are tried: if the spec had not made Must mandatory, the
    // refusals below would be testing nothing.
    ASSERT_TRUE(db.is_mandatory(must->get_id(), false));
    ASSERT_FALSE(db.is_mandatory(kid->get_id(), false));

    // The whole message list is compared later, so anything left from loading or setting up has to
    // go first.
    om_messagebox_test_messages().clear();
    OmDBClipboardQt& clip = w.get_clipboard();
    EXPECT_EQ(clip.cut_object(OmId(must->get_id(), -1, -1), false), OmErrC_ok);
    OmIdList both;
    // The removable kid is listed ahead of the mandatory child, so its survival shows that the
    // list is checked in full before anything is deleted.
    both.add(kid->get_id(), -1, -1);
    both.add(must->get_id(), -1, -1);
    EXPECT_EQ(clip.cut_objects(both, true), OmErrC_ok);
    EXPECT_EQ(clip.cut_objects(OmIdList(), false), OmErrC_ok);
    const std::vector<std::string> expected = {
        "That object is mandatory and cannot be removed.",
        "Object " + std::to_string(must->get_id()) + " is mandatory and cannot be removed.",
        "You must select and entry to remove.",
    };
    EXPECT_EQ(om_messagebox_test_messages(), expected);
    EXPECT_FALSE(clip.objects_cut());
    EXPECT_NE(db.get_object_by_id(kid->get_id())->get_obj_state(), OmDBObject::E_StateDeleted);

    // The kid alone goes at once, as one undo step named "Delete Objects".
    const int kidId = kid->get_id();
    // The id was copied out beforehand because the cut may free the object, after which kid must
    // not be used.
    EXPECT_EQ(clip.cut_object(OmId(kidId, -1, -1), true), OmErrC_ok) << last_error();
    const OmDBObject* gone = db.get_object_by_id(kidId);
    EXPECT_TRUE(gone == nullptr || gone->get_obj_state() == OmDBObject::E_StateDeleted);
    EXPECT_EQ(db.get_undo_operation(), "Delete Objects");
    db.unload();
}

// --- Notes strip ----------------------------------------------------------------------

TEST_F(DbWindowFixture, NotesStripShowsBrowsesAndDeletes)
{
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    // Added before the strip is attached, so that it is initialise_notes that meets the
    // whitespace-only note and drops it.
    ASSERT_EQ(db.add_note(" \n\t "), OmErrC_ok);
    auto* strip = new OmNotesToolbarQt(w.centralWidget());
    // As an application form places it: a row above the views.
    w.centralWidget()->layout()->addWidget(strip);
    w.show();
    ASSERT_EQ(w.initialise_notes(*strip), OmErrC_ok);
    EXPECT_EQ(w.get_notes_toolbar(), strip);
    EXPECT_EQ(db.get_nnotes(), 0) << "a blank note is removed";
    ASSERT_EQ(strip->update_display(), OmErrC_ok);
    // isVisibleTo asks whether the strip would show if the window did, so the answer reflects the
    // strip's own hiding and not the state of the window on screen.
    EXPECT_FALSE(strip->isVisibleTo(&w));

    strip->add_completed("first");
    EXPECT_TRUE(strip->isVisibleTo(&w));
    EXPECT_FALSE(strip->upButton->isVisibleTo(strip));
    EXPECT_FALSE(strip->downButton->isVisibleTo(strip));
    EXPECT_FALSE(strip->urlButton->isVisibleTo(strip)) << "no notes URL";
    strip->add_completed("second");
    // The empty text also leaves the position alone: it stays at 1, on "second".
    strip->add_completed("");
    ASSERT_EQ(db.get_nnotes(), 2) << "an empty text adds nothing";
    EXPECT_EQ(strip->get_position(), 1);
    EXPECT_EQ(strip->noteField->text().toStdString(), "second");
    // Positions run from 0 to 1 here. At 1 there is a note above but none below, so only the up
    // button is offered.
    EXPECT_TRUE(strip->upButton->isVisibleTo(strip));
    EXPECT_FALSE(strip->downButton->isVisibleTo(strip));
    grab(w, "notes_strip");

    strip->up_pressed();
    EXPECT_EQ(strip->noteField->text().toStdString(), "first");
    strip->noteField->setText("first, changed");
    // Setting the field's text is enough to change the stored note and mark the database as
    // unsaved; no Return key or loss of focus is needed.
    EXPECT_EQ(db.get_note_no(0)->get_text(), "first, changed") << "typing edits the note";
    EXPECT_TRUE(db.needs_save());

    QSignalSpy done(strip, &OmNotesToolbarQt::do_go_note);
    // Done reports the note's id through do_go_note and copies its text to the clipboard, but
    // keeps the note: both are still there when the first deletion leaves one.
    strip->done_pressed();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toInt(), db.get_note_no(0)->get_id());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "first, changed");

    // With notes 0 "first, changed" and 1 "second" and the position at 0, the deletion moves
    // "second" down to index 0, so the unchanged position now shows it.
    strip->delete_pressed();
    ASSERT_EQ(db.get_nnotes(), 1);
    EXPECT_EQ(strip->get_position(), 0) << "deleting the first keeps the position";
    EXPECT_EQ(strip->noteField->text().toStdString(), "second");
    strip->delete_pressed();
    EXPECT_FALSE(strip->isVisibleTo(&w)) << "hidden again without notes";
}

TEST_F(DbWindowFixture, NotesStripSendsANoteOnlyToASafeAddress)
{
    UrlRecorder recorder;
    // The other schemes are captured too, so an address opened by mistake is recorded and fails
    // the size check instead of starting a real program.
    for (const char* scheme : {"http", "https", "mailto", "file"}) {
        QDesktopServices::setUrlHandler(scheme, &recorder, "handle");
    }
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    auto* strip = new OmNotesToolbarQt(w.centralWidget());
    ASSERT_EQ(w.initialise_notes(*strip), OmErrC_ok);
    ASSERT_EQ(db.set_noteurl("mailto:me@example.com?subject=Reminder&body=$<Note>"), OmErrC_ok);
    // The ampersand, the question mark and the spaces have meaning in an address, so the text
    // shows whether the note is encoded before it replaces $<Note>.
    strip->add_completed("call Anne & Bob?");
    EXPECT_TRUE(strip->urlButton->isVisibleTo(strip));
    strip->url_pressed();
    ASSERT_EQ(recorder.m_urls.size(), 1u);
    EXPECT_EQ(recorder.m_urls[0].scheme().toStdString(), "mailto");
    EXPECT_EQ(recorder.m_urls[0].query(QUrl::FullyDecoded).toStdString(),
              "subject=Reminder&body=call Anne & Bob?");
    // Counted in the encoded form, where the one "&" is the separator between subject and body and
    // the note's own appears as %26. A count of 2 would mean the note had split the query.
    EXPECT_EQ(QUrl(recorder.m_urls[0]).toString(QUrl::FullyEncoded).count("&"), 1)
        << "the note cannot add a field of its own";
    EXPECT_EQ(db.get_nnotes(), 0) << "sent, then deleted";

    // A note that is itself the address is never opened, and stays.
    ASSERT_EQ(db.set_noteurl("$<Note>"), OmErrC_ok);
    strip->add_completed("file:///etc/passwd");
    strip->url_pressed();
    EXPECT_EQ(recorder.m_urls.size(), 1u);
    EXPECT_EQ(db.get_nnotes(), 1) << "not sent, so not deleted";
    // URL handlers are registered for the whole process and the recorder is a local object, so
    // they are removed before it goes out of scope.
    for (const char* scheme : {"http", "https", "mailto", "file"}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

// A new note through the entry dialog; stepping down; focusing the field
// copies it; with two notes URLs a choice box asks which one.
TEST_F(DbWindowFixture, NotesStripAddsStepsCopiesAndAsksForTheURL)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "handle");
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    auto* strip = new OmNotesToolbarQt(w.centralWidget());
    w.centralWidget()->layout()->addWidget(strip);
    w.show();
    ASSERT_EQ(w.initialise_notes(*strip), OmErrC_ok);
    OmWidgetMgrQt::Answer entry;
    entry.result = OmErrC_ok;
    // Runs on the dialog that add_note opens, after which the Ok result closes it. The button
    // delivers "first" and Ok delivers "second", which makes the two notes expected below.
    entry.act = [](OmDialogQt& d) {
        // A cast to a reference throws if some other dialog was opened, so the test fails here and
        // does not go on with the wrong one.
        auto& dialog = dynamic_cast<OmNoteEntryQt&>(d);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Note Details");
        EXPECT_EQ(dialog.detailsField->placeholderText().toStdString(), "Enter the note details");
        dialog.detailsField->setPlainText("first");
        dialog.anotherButton->click();
        dialog.detailsField->setPlainText("second");
    };
    OmWidgetMgrQt::script(entry);
    strip->add_note(&w);
    ASSERT_EQ(db.get_nnotes(), 2);
    EXPECT_EQ(strip->get_position(), 1);
    EXPECT_EQ(strip->noteField->text().toStdString(), "second");
    strip->up_pressed();
    EXPECT_TRUE(strip->downButton->isVisibleTo(strip));
    EXPECT_FALSE(strip->upButton->isVisibleTo(strip));
    strip->down_pressed();
    EXPECT_EQ(strip->noteField->text().toStdString(), "second");
    // Emptied first, so that the text found afterwards can only have come from note_focused.
    QApplication::clipboard()->setText("");
    strip->note_focused();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "second");
    // Deleting the last note steps back to the one before it.
    strip->add_completed("third");
    ASSERT_EQ(strip->get_position(), 2);
    strip->delete_pressed();
    EXPECT_EQ(strip->get_position(), 1);
    EXPECT_EQ(strip->noteField->text().toStdString(), "second");

    // A comma separates the two addresses, and each holds its own $<Note>.
    ASSERT_EQ(db.set_noteurl("https://a.example/?n=$<Note>,https://b.example/?n=$<Note>"),
              OmErrC_ok);
    ASSERT_EQ(strip->update_display(), OmErrC_ok);
    EXPECT_TRUE(strip->urlButton->isVisibleTo(strip));
    OmWidgetMgrQt::Answer choice;
    // The choice travels through the box's selected signal, not its result, so the note is still
    // sent although the box closes with Cancel.
    choice.result = OmErrC_okCancel;
    choice.act = [](OmDialogQt& d) {
        auto& box = dynamic_cast<OmSelectBoxQt&>(d);
        EXPECT_EQ(box.windowTitle().toStdString(), "Select URL");
        EXPECT_EQ(box.selectList->topLevelItemCount(), 2);
        Q_EMIT box.selected("https://b.example/?n=$<Note>");
    };
    OmWidgetMgrQt::script(choice);
    strip->url_pressed();
    ASSERT_EQ(recorder.m_urls.size(), 1u);
    EXPECT_EQ(recorder.m_urls[0].host().toStdString(), "b.example");
    EXPECT_EQ(recorder.m_urls[0].query(QUrl::FullyDecoded).toStdString(), "n=second");
    // The note sent was the last one, at position 1; once it is deleted the strip falls back to
    // "first" at position 0.
    EXPECT_EQ(db.get_nnotes(), 1) << "sent, then deleted";
    EXPECT_EQ(strip->noteField->text().toStdString(), "first");
    QDesktopServices::unsetUrlHandler("https");
}

// --- Note entry dialog --------------------------------------------------------------

TEST_F(DbWindowFixture, NoteEntryDeliversEveryText)
{
    NoteReceiver receiver;
    OmWidgetMgrQt::Answer answer;
    answer.kind = OmWidgetMgrQt::E_ModalDialog;
    answer.result = OmErrC_ok;
    answer.act = [](OmDialogQt& d) {
        auto& dialog = dynamic_cast<OmNoteEntryQt&>(d);
        EXPECT_EQ(dialog.detailsField->placeholderText().toStdString(), "Enter the note details");
        // Each press delivers the text and empties the field for the next one. The fourth text is
        // left in the field for Ok to deliver, so four texts arrive from three presses.
        for (const char* text : {"one", "two", "three"}) {
            dialog.detailsField->setPlainText(text);
            dialog.anotherButton->click();
            EXPECT_TRUE(dialog.detailsField->toPlainText().isEmpty());
        }
        dialog.detailsField->setPlainText("four");
        grab(dialog, "note_entry");
    };
    OmWidgetMgrQt::script(answer);
    // The leading "1" is the code Qt's SLOT() macro puts before a slot's signature; the string is
    // written out here without the macro.
    ASSERT_EQ(OmNoteEntryQt::start("", "Enter the note details", nullptr, "1add_completed(string)",
                                   &receiver),
              OmErrC_ok);
    EXPECT_EQ(receiver.m_texts, (std::vector<std::string>{"one", "two", "three", "four"}));

    receiver.m_texts.clear();
    answer.result = OmErrC_okCancel;
    // Only the result and the action are replaced, so the modal kind set above still applies. The
    // typed text is dropped, and the receiver gets the text the dialog was started with.
    answer.act = [](OmDialogQt& d) {
        dynamic_cast<OmNoteEntryQt&>(d).detailsField->setPlainText("typed");
    };
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(OmNoteEntryQt::start("start", "", nullptr, "1add_completed(string)", &receiver),
              OmErrC_ok);
    EXPECT_EQ(receiver.m_texts, (std::vector<std::string>{"start"})) << "Cancel gives the start";
}

// The J key adds another note only while the field does not have the focus;
// in the field it types the letter. Ok with an empty field gives "".
TEST_F(DbWindowFixture, NoteEntryJKeyAndAnEmptyOk)
{
    NoteReceiver receiver;
    OmWidgetMgrQt::Answer answer;
    answer.result = OmErrC_ok;
    answer.act = [](OmDialogQt& d) {
        auto& dialog = dynamic_cast<OmNoteEntryQt&>(d);
        dialog.show();
        // Keyboard focus and shortcuts work only in the active window, so the dialog is shown and
        // activated before any key is sent.
        QApplication::setActiveWindow(&dialog);
        // rfind with position 0 tests whether the tooltip begins with this text; whatever follows
        // it is left open.
        EXPECT_EQ(dialog.anotherButton->toolTip().toStdString().rfind(
                      "Add another note after this one", 0),
                  0u);
        EXPECT_EQ(dialog.anotherButton->shortcut().toString().toStdString(), "J");
        dialog.detailsField->setFocus();
        // The word starts with the shortcut's own letter: were the shortcut to win inside the
        // field, the "j" would be missing from the text.
        QTest::keyClicks(dialog.detailsField, "jot");
        EXPECT_EQ(dialog.detailsField->toPlainText().toStdString(), "jot");
        dialog.anotherButton->setFocus();
        QTest::keyClick(dialog.anotherButton, Qt::Key_J);
        // Qt animates a button pressed by its shortcut and delivers the click a moment later, so
        // the test waits for the field to empty instead of checking at once.
        EXPECT_TRUE(
            omtest::wait_until([&] { return dialog.detailsField->toPlainText().isEmpty(); }));
    };
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(OmNoteEntryQt::start("", "prompt", nullptr, "1add_completed(string)", &receiver),
              OmErrC_ok);
    // "jot" was delivered by the J key, and the empty string by Ok on the field it had just
    // cleared.
    EXPECT_EQ(receiver.m_texts, (std::vector<std::string>{"jot", ""}));
}

// A note's notification shows that note in the strip, when selected (and no
// script error is selected with it) and when activated; the ids still reach
// the application's selection. The two schemes the window adds.
TEST_F(DbWindowFixture, NoteNotificationsShowTheirNote)
{
    TestWindow& w = started(project());
    ASSERT_EQ(w.get_notify().get_nschemes(), 2);
    // The schemes are fetched by position, so the order in which the window adds them matters
    // here: the system scheme first, then the notes.
    const OmNotifyScheme& system = *w.get_notify().get_scheme_no(0);
    const OmNotifyScheme& notes = *w.get_notify().get_scheme_no(1);
    EXPECT_EQ(system.get_id(), 1000);
    EXPECT_EQ(system.get_requested(), 100);
    EXPECT_TRUE(system.has_list());
    EXPECT_TRUE(system.get_colour() == OmColour(100, 50, 50, 100));
    EXPECT_EQ(notes.get_id(), 1001);
    EXPECT_EQ(notes.get_requested(), 60);
    EXPECT_TRUE(notes.has_list());
    EXPECT_TRUE(notes.get_colour() == OmColour(0, 100, 0, 100));

    // Without a strip the ids are only passed on.
    OmIdList picked;
    // A note's notification is identified by the negated id of the notes scheme, 1001, with the
    // note's index as the second number; this one means note 1. The plain id 7 stands for
    // something that is not a note.
    picked.add(OmId(-1001, 1, -1));
    picked.add(OmId(7, -1, -1));
    w.notify_selected(picked);
    EXPECT_EQ(w.m_selected.size(), 2);
    // Even with no strip to show it, an activated note is not handed to the application.
    w.notify_triggered(OmId(-1001, 1, -1));
    EXPECT_TRUE(w.m_activated.empty());

    auto* strip = new OmNotesToolbarQt(w.centralWidget());
    w.centralWidget()->layout()->addWidget(strip);
    ASSERT_EQ(w.initialise_notes(*strip), OmErrC_ok);
    // Adding three notes leaves the strip on the last, position 2, so the move to 1 below must
    // come from the selection.
    for (const char* text : {"zero", "one", "two"}) {
        strip->add_completed(text);
    }
    ASSERT_EQ(strip->get_position(), 2);
    w.notify_selected(picked);
    EXPECT_EQ(strip->get_position(), 1);
    EXPECT_EQ(strip->noteField->text().toStdString(), "one");
    ASSERT_EQ(w.m_selected.size(), 2);
    EXPECT_EQ(w.m_selected[0], OmId(-1001, 1, -1));
    EXPECT_EQ(w.m_selected[1], OmId(7, -1, -1));

    w.notify_triggered(OmId(-1001, 0, -1));
    EXPECT_EQ(strip->get_position(), 0);
    EXPECT_EQ(strip->noteField->text().toStdString(), "zero");
    EXPECT_TRUE(w.m_activated.empty()) << "a note is not the application's to activate";

    // With a script error selected too, the note is not shown.
    picked.clear();
    picked.add(OmId(-1001, 2, -1));
    picked.add(OmId(OmDBManager::C_ScriptError, -1, -1));
    w.notify_selected(picked);
    // The strip stays on note 0 although note 2 was picked. Of the two ids passed in, only the
    // note's reaches the application; the script error's is held back.
    EXPECT_EQ(strip->get_position(), 0);
    ASSERT_EQ(w.m_selected.size(), 1);
    EXPECT_EQ(w.m_selected[0], OmId(-1001, 2, -1));
}

#include "test_dbnotes.moc"
