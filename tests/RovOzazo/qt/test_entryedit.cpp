// The entry editor and its pages: events, journal entries, persons and
// groups edited through their pages (OK commits one undo step, Cancel leaves
// the entry as it was), new entries and their default times, the repeat page
// and the repeat question, and the errors of the start functions.
#include "LibDate/date/datetestutil.h"
#include "ririzscreenfixture.h"

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "LibDate/qt/omdaterepeatqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omselectlistqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/qt/omdentryeditpageqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryeditrepeatqt.h"
#include "RovOzazo/qt/omdgroupeditqt.h"
#include "RovOzazo/qt/omdpersoneditqt.h"
#include "RovOzazo/qt/prayer/omdprayerscheduleeditqt.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace
{

using ririztest::ResultRecorder;
using ririztest::RirizScreenFixture;

// Drives the entry editor by script: a test queues an answer with answer_dialog, then calls one of
// the start functions, which opens the editor, runs the queued callback on it and ends it with the
// queued result before returning. The callback plays the user, and the checks after start look at
// what reached the ririz. The return value of start reports whether the editor could be opened,
// while the user's OK or Cancel arrives through the slot in m_recorder. Some tests build a single
// page without the editor and then have to open and revert the edit themselves.
class EntryEditTest : public RirizScreenFixture
{
protected:
    // The leading 1 is what Qt's SLOT macro puts before a slot signature, so this names the
    // recorder's finished(int) without the macro. A change to that signature shows up only at run
    // time.
    OmSlotQt slot() { return OmSlotQt(&m_recorder, "1finished(int)"); }
    // Gives the text that tests pass to titleform_modified for a time field, so the page has to
    // parse it back into the same moment.
    static std::string date_text(const OmDate& d) { return d.to_string(""); }
    // Holds the result codes in the order in which dialogs finish. Comparing the whole vector also
    // catches a second finish; tests that start several editors look at back() or clear it between
    // rounds.
    ResultRecorder m_recorder;
};

TEST_F(EntryEditTest, StartRefusesIdsThatNameNoEntry)
{
    // The two ids fail at different checks: -1 breaks the range rule, while 987654 passes it and
    // fails at the lookup. The error text tells the two apart.
    EXPECT_TRUE(isomwarn(OmDEntryEditQt::start(*m_ririz, -1, false, slot(), nullptr)));
    EXPECT_EQ(last_error(), "Assertion Failed: id >= 0");
    EXPECT_TRUE(isomwarn(OmDEntryEditQt::start(*m_ririz, 987654, false, slot(), nullptr)));
    EXPECT_EQ(last_error(), "Assertion Failed: entry != nullptr");
    // The log grows by one for each window put up, so an empty log shows that both calls gave up
    // before opening anything.
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
}

TEST_F(EntryEditTest, EventEditedThroughItsDetailsPageIsOneUndoStep)
{
    OmDEvent* event = add_event("Dentist", local(2027, 3, 20, 9, 0, 0));
    const int id = event->get_id();
    // The answer has to be queued before start is called, because the editor opens and ends inside
    // that call.
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "Event");
        EXPECT_EQ(editor.tabWidget->count(), 2);
        EXPECT_TRUE(editor.tabWidget->tabText(0).isEmpty());
        EXPECT_FALSE(editor.tabWidget->tabIcon(0).isNull());
        OmDEntryEditDetailsQt* details = editor.get_details();
        ASSERT_NE(details, nullptr);
        // This calls the page's handler for a changed form field directly, with the field's name
        // and its new text, instead of typing into the widget.
        details->titleform_modified("Title", "Optician");
        // The end follows the start: a one-hour event stays one hour long.
        details->titleform_modified(
            "Start_Time", QString::fromStdString(date_text(local(2027, 3, 20, 14, 0, 0))));
        details->ui.entryDetails->setPlainText("Bring glasses");
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, slot(), nullptr), OmErrC_ok)
        << last_error();
    // Exactly one result is expected, so an editor that reported its end twice would fail here.
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    EXPECT_EQ(event->get_summary(), "Optician");
    EXPECT_EQ(event->get_text(), "Bring glasses");
    // The event ran from 9:00 to 10:00. Moving the start to 14:00 has to carry the end along by
    // the same five hours, to 15:00, although the end field was not touched.
    EXPECT_EQ(event->get_time().m_start, local(2027, 3, 20, 14, 0, 0));
    EXPECT_EQ(event->get_time().m_end, local(2027, 3, 20, 15, 0, 0));
    // OK has to close the edit as well as store the values; an entry left in its edited state
    // would fail here.
    EXPECT_FALSE(event->is_edited());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Event");
    EXPECT_EQ(OmDEntryEditQt::get_last_entry(), id);
    ASSERT_EQ(m_ririz->undo(), OmErrC_ok);
    // The event is looked up again by its id after the undo, so the check does not depend on the
    // old pointer still naming the stored object.
    event = m_ririz->eventE().get_event_id(id);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->get_summary(), "Dentist") << "one undo step takes the whole edit back";
}

TEST_F(EntryEditTest, CancelLeavesTheEntryAsItWas)
{
    OmDJournal* journal = add_journal("Walk", local(2027, 3, 14, 8, 0, 0), "By the river");
    const int id = journal->get_id();
    // Adding the journal may have left an undo step of its own, so the name on top is remembered
    // here and compared later instead of expecting none.
    const std::string undo = m_ririz->get_undo_operation();
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "Journal Entry");
        EXPECT_TRUE(editor.tabPage->isHidden()) << "a journal entry has no tab bar";
        editor.get_details()->titleform_modified("Title", "Run");
        editor.get_details()->ui.entryDetails->setPlainText("Changed");
        // The new title is already in the journal while the editor is still open. Cancel therefore
        // has to restore the entry itself; dropping the widgets would not be enough.
        EXPECT_EQ(journal->get_summary(), "Run");
    });
    // Start reports OmErrC_ok for a cancelled edit too, since the editor did open. The Cancel
    // shows up in the recorder.
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, id, false, slot(), nullptr), OmErrC_ok)
        << last_error();
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    journal = m_ririz->journal().get_journal_id(id);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->get_summary(), "Walk");
    EXPECT_EQ(journal->get_text(), "By the river");
    EXPECT_FALSE(journal->is_edited());
    EXPECT_EQ(m_ririz->get_undo_operation(), undo);
    // Cancel resets the last entry to -1, whereas OK leaves the id of the edited entry there.
    EXPECT_EQ(OmDEntryEditQt::get_last_entry(), -1);
}

TEST_F(EntryEditTest, NewEntriesTakeTheirDefaultTimeAndCancelRemovesThem)
{
    // The clock stands at 10:30 on the wall: a new event starts at the next
    // whole hour after an hour from now, a journal entry at this hour.
    freeze(local(2027, 3, 15, 10, 30, 0).get_time_t());
    struct Case {
        bool event;
        // The hour on the frozen day at which the entry should start; the end is checked as one
        // hour later.
        int start_hour;
    };
    for (const Case c : {Case{true, 11}, Case{false, 10}}) {
        // The start functions do not hand back the id of the entry they create, so the callback
        // reads it from get_last_entry while the editor is open.
        int seen = -1;
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
            seen = OmDEntryEditQt::get_last_entry();
            editor.get_details()->titleform_modified("Title", "New one");
        });
        const int r = c.event
                          ? OmDEntryEditQt::start_event(*m_ririz, -1, 0, false, slot(), nullptr)
                          : OmDEntryEditQt::start_journal(*m_ririz, -1, 0, false, slot(), nullptr);
        ASSERT_EQ(r, OmErrC_ok) << last_error();
        // This lookup finds events and journal entries alike, which lets one set of checks serve
        // both cases.
        OmDEntry* entry = m_ririz->get_dentry_id(seen);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_summary(), "New one");
        EXPECT_EQ(entry->get_time().m_start, local(2027, 3, 15, c.start_hour, 0, 0));
        EXPECT_EQ(entry->get_time().m_end, local(2027, 3, 15, c.start_hour + 1, 0, 0));
        EXPECT_EQ(OmDEntryEditQt::get_last_entry(), seen) << "OK keeps the new entry's id";
        // A new entry is recorded under the same undo name as an edit of an existing one.
        EXPECT_EQ(m_ririz->get_undo_operation(), c.event ? "Edit Event" : "Edit Journal");

        // The id has to be taken inside the callback, because Cancel sets the last entry back to
        // -1. If the callback did not run, seen would still name the entry kept above and the null
        // check below would fail.
        answer_dialog<OmDEntryEditQt>(
            OmErrC_okCancel, [&](OmDEntryEditQt&) { seen = OmDEntryEditQt::get_last_entry(); });
        ASSERT_EQ(c.event ? OmDEntryEditQt::start_event(*m_ririz, -1, 0, false, slot(), nullptr)
                          : OmDEntryEditQt::start_journal(*m_ririz, -1, 0, false, slot(), nullptr),
                  OmErrC_ok);
        EXPECT_EQ(m_ririz->get_dentry_id(seen), nullptr) << "Cancel removes the new entry";
    }
}

TEST_F(EntryEditTest, DetailsPageKeepsTheLengthOfTheSlot)
{
    OmDEvent* event = add_event("Choir", local(2027, 3, 20, 9, 0, 0));
    // The page is built here without the editor, so the test opens the edit on the event itself;
    // the revert at the end closes it again.
    ASSERT_EQ(m_ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    OmDEntryEditDetailsQt page(*m_ririz, *event, false, nullptr);
    ASSERT_EQ(page.initialise(), OmErrC_ok) << last_error();
    EXPECT_EQ(page.get_duration().get_seconds(), 3600);
    // Moving the end from 10:00 to 12:00 turns the slot from 9:00 into one of three hours. The
    // start then moves to 10:00 and the end has to follow to 13:00, which shows that the length in
    // use is the current one and not the first hour.
    page.titleform_modified("End_Time",
                            QString::fromStdString(date_text(local(2027, 3, 20, 12, 0, 0))));
    page.titleform_modified("Start_Time",
                            QString::fromStdString(date_text(local(2027, 3, 20, 10, 0, 0))));
    EXPECT_EQ(event->get_time().m_end, local(2027, 3, 20, 13, 0, 0));
    // Clearing the start leaves the end where it was.
    page.titleform_modified("Start_Time", "");
    EXPECT_EQ(event->get_time().m_end, local(2027, 3, 20, 13, 0, 0));
    // A redisplay does not replace what is being typed in the details box.
    page.show();
    page.ui.entryDetails->setFocus();
    ASSERT_TRUE(wait_until([&] { return page.ui.entryDetails->hasFocus(); }));
    page.ui.entryDetails->setPlainText("typing");
    // The event's text is changed behind the page, so a redisplay that ignored the focus would
    // visibly replace what stands in the box.
    event->set_text("elsewhere");
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.ui.entryDetails->toPlainText().toStdString(), "typing");
    // Nothing here was committed, so reverting gives up the changes and ends the edit opened at
    // the top.
    m_ririz->revert_object(event->get_id());
}

// A page inside the entry editor finds it and its button row; a page in
// any other widget has neither; a page that overrides nothing validates and
// reads without complaint.
TEST_F(EntryEditTest, PagesFindTheirEditorAndItsButtonRow)
{
    OmDGroup* group = add_group("Choir");
    // Start_group takes the id by reference and writes the id of a new group back, so it needs a
    // variable that is not const.
    int id = group->get_id();
    // These pointers are carried out of the callback for comparison only. The editor has been
    // ended by then, so they must not be dereferenced.
    const OmDEntryEditQt* host = nullptr;
    const OmButtonBoxQt* row = nullptr;
    const OmDEntryEditQt* found = nullptr;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        host = &editor;
        row = editor.get_toolbar();
        // A failed ASSERT inside a callback leaves the callback, not the test. The null checks
        // after start catch the case in which it did not run to its end.
        ASSERT_NE(editor.get_group(), nullptr);
        found = editor.get_group()->get_editor();
        EXPECT_EQ(editor.get_group()->get_toolbar(), row);
        EXPECT_FALSE(editor.get_group()->is_new_entry());
    });
    ASSERT_EQ(OmDEntryEditQt::start_group(*m_ririz, id, false, slot(), nullptr), OmErrC_ok)
        << last_error();
    EXPECT_NE(host, nullptr);
    EXPECT_NE(row, nullptr);
    EXPECT_EQ(found, host);

    // Pages given this parent belong to it and are destroyed with it at the end of the test; the
    // page without a parent has to be deleted by hand.
    QWidget plain;
    // The cast gives both elements the type QWidget*; with a bare nullptr the list's type could
    // not be deduced.
    for (QWidget* parent : {&plain, static_cast<QWidget*>(nullptr)}) {
        auto* page = new OmDEntryEditPageQt(*m_ririz, *group, true, parent);
        EXPECT_EQ(page->get_editor(), nullptr);
        EXPECT_EQ(page->get_toolbar(), nullptr);
        EXPECT_TRUE(page->is_new_entry());
        EXPECT_TRUE(page->validate_display());
        EXPECT_EQ(page->read_display(true), OmErrC_ok);
        EXPECT_EQ(page->cancel_display(), OmErrC_ok);
        if (parent == nullptr) {
            delete page;
        }
    }
}

TEST_F(EntryEditTest, PersonPageEditsNamesAddressAndGroups)
{
    OmDGroup* choir = add_group("Choir");
    // A second group gives the list something that must stay out of the result: two rows are shown
    // and one is ticked.
    add_group("Friends");
    int seen = -1;
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        seen = OmDEntryEditQt::get_last_entry();
        EXPECT_EQ(editor.windowTitle().toStdString(), "Person");
        OmDPersonEditQt* page = editor.get_person();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->addLabel->text().toStdString(), "Who is it?");
        EXPECT_EQ(page->firstNameField->get_text(), "Ann");
        EXPECT_EQ(page->groupList->topLevelItemCount(), 2);
        EXPECT_TRUE(page->encouragementField->isReadOnly());
        page->surnameField->set_text("Smith", false);
        page->emailField->set_text("ann@example.org", false);
        page->groupList->set_selected({choir->get_id()});
    });
    // The name and the question passed here are what the callback finds in the first name field
    // and in the label above the form.
    ASSERT_EQ(
        OmDEntryEditQt::start_person(*m_ririz, -1, "Ann", "Who is it?", false, slot(), nullptr),
        OmErrC_ok)
        << last_error();
    const OmDPerson* person = m_ririz->personC().get_person_id(seen);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->get_name(), "Ann Smith");
    EXPECT_EQ(person->get_email(), "ann@example.org");
    // The ticks in the list become the person's groups, so Friends must not appear here.
    EXPECT_EQ(person->get_groups(), std::vector<int>{choir->get_id()});
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Person");
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});

    // An address that would add mail headers is refused and the editor
    // stays open; Cancel then leaves the person as it was.
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        editor.get_person()->emailField->set_text("a@b.org\r\nBcc: x@y.org", false);
    });
    // Start still succeeds although the queued OK is refused, because the return value speaks of
    // opening the editor and not of saving.
    ASSERT_EQ(OmDEntryEditQt::start_person(*m_ririz, seen, "", "", false, slot(), nullptr),
              OmErrC_ok);
    EXPECT_EQ(m_recorder.m_results.size(), 1u) << "the refused edit did not close the editor";
    // The refused editor outlives the call to start, so it has to be found among the application's
    // top-level widgets.
    OmDEntryEditQt* open = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // An editor that has finished can still be listed here until Qt deletes it, so those
        // already closing are skipped.
        if (auto* e = qobject_cast<OmDEntryEditQt*>(w); e != nullptr && !e->is_closing()) {
            open = e;
        }
    }
    ASSERT_NE(open, nullptr);
    // This ends the editor that the refused OK left open. Without it the person would stay in the
    // edited state and no second result would arrive.
    open->get_person()->cancel_pressed();
    EXPECT_EQ(m_recorder.m_results.back(), OmErrC_okCancel);
    EXPECT_EQ(person->get_email(), "ann@example.org");
    EXPECT_FALSE(person->is_edited());
}

// A refused address is said in the user's own words when Ok is clicked,
// never as "Internal program error.": the editor stays open for it to be
// mended, and Cancel leaves the person as it was.
TEST_F(EntryEditTest, RefusedAddressesAreToldInTheUsersWordsAndTheEditorStays)
{
    const OmDPerson* person = add_person("Ann");
    ASSERT_NE(person, nullptr);
    const int id = person->get_id();
    struct Case {
        const char* note;
        const char* email; // typed, unless it holds a line break: pasted
        const char* url;
        // The complete message expected, compared as a whole string.
        const char* told;
    };
    const Case cases[] = {
        {"a pasted address that would add a mail header", "a@b.org\nBcc: x@y.org", "",
         "An e-mail address cannot contain a line break."},
        {"a contact address of another scheme", "ann@example.org", "file:///etc/passwd",
         "The contact address file:///etc/passwd is not an http, https, mailto, tel or "
         "radarudidizar address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ririztest::ShownErrors shown;
        // The messages and the state of the editor are copied out during the callback, because the
        // queued Cancel ends the editor right after it.
        std::vector<std::string> seen;
        bool stayed = false;
        // Cancel is queued and OK is clicked inside the callback. The refused OK must leave the
        // editor standing, so that the Cancel can end it afterwards.
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
            OmDPersonEditQt* page = editor.get_person();
            ASSERT_NE(page, nullptr);
            // Key clicks go in at the cursor, so each field is emptied first; otherwise its old
            // content would be joined to the typed text. The surname is a valid change that must
            // also be gone after the refusal.
            page->surnameField->clear();
            QTest::keyClicks(page->surnameField, "Smith");
            page->emailField->clear();
            if (std::string(c.email).find('\n') != std::string::npos) {
                page->emailField->set_text(c.email, false);
            } else {
                QTest::keyClicks(page->emailField, c.email);
            }
            page->urlField->clear();
            QTest::keyClicks(page->urlField, c.url);
            ASSERT_NE(editor.get_toolbar(), nullptr);
            // A real click goes through the button and its signal, the way a user's OK does, and
            // not straight to a handler of the page.
            QTest::mouseClick(editor.get_toolbar()->get_ok(), Qt::LeftButton);
            seen = shown.take();
            stayed = !editor.is_closing();
        });
        ASSERT_EQ(OmDEntryEditQt::start_person(*m_ririz, id, "", "", false, slot(), nullptr),
                  OmErrC_ok)
            << last_error();
        // Exactly one message may appear, so an additional general error next to the specific one
        // would fail as well.
        EXPECT_EQ(seen, std::vector<std::string>{c.told});
        EXPECT_TRUE(stayed) << "the refused edit closed the editor";
        // Results pile up over the cases, so only the last one belongs to this round.
        EXPECT_EQ(m_recorder.m_results.back(), OmErrC_okCancel);
        const OmDPerson* kept = m_ririz->personC().get_person_id(id);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->get_name(), "Ann");
        // In the second case the e-mail address is valid and just the contact address is refused,
        // yet the e-mail address must not be kept either: the edit is stored whole or not at all.
        EXPECT_EQ(kept->get_email(), "");
        EXPECT_EQ(kept->get_contacturl(), "");
        EXPECT_FALSE(kept->is_edited());
    }
}

// A repeating reminder frequency without a reminder date: reading the page
// sets the first reminder to the start of today when contact reminders are
// on, and none when they are off; a frequency that does not repeat blanks
// the date. The frequency is chosen in the repeat dialog, never typed.
TEST_F(EntryEditTest, PersonsFirstReminderAndTheFrequencyButton)
{
    // Midnight at the start of the day, not the clock's 10:30: a reminder carrying the current
    // time of day would not be equal to it.
    const OmDate today = local(2027, 3, 15, 0, 0, 0); // the fixture's clock
    const struct {
        const char* name;
        bool repeats;
        bool contact;
        bool reminded;
    } cases[] = {
        {"repeating, reminders on", true, true, true},
        {"repeating, reminders off", true, false, false},
        {"not repeating", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OmDPerson* person = add_person(std::string("Ann ") + c.name);
        const int id = person->get_id();
        ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok);
        if (c.repeats) {
            // A frequency of every 7 days makes the rule repeat; persons in the last case keep the
            // rule they were created with.
            person->edit_encouragement().set_type(OmDateRepeat::Repeat_Days);
            person->edit_encouragement().set_interval(7);
        }
        // Each case starts from the opposite of what a lazy page would leave right by chance.
        // Repeating persons begin without a date, so a date must have been set by the page; the
        // other begins with 1 March, so a blank must have been made by it.
        person->set_reminder(c.repeats ? OmDate::C_Blank : local(2027, 3, 1, 0, 0, 0));
        ASSERT_EQ(m_ririz->commit_object(id, "Set up"), OmErrC_ok);
        // Nothing but the checkbox is touched; the reminder is worked out when OK reads the page.
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
            editor.get_person()->contactCheckbox->setChecked(c.contact);
        });
        ASSERT_EQ(OmDEntryEditQt::start_person(*m_ririz, id, "", "", false, slot(), nullptr),
                  OmErrC_ok)
            << last_error();
        const OmDPerson* stored = m_ririz->personC().get_person_id(id);
        ASSERT_NE(stored, nullptr);
        if (c.reminded) {
            EXPECT_EQ(stored->get_reminder(), today) << stored->get_reminder().to_string("%E %T");
        } else {
            EXPECT_FALSE(stored->get_reminder().is_ok())
                << stored->get_reminder().to_string("%E %T");
        }
    }

    OmDPerson* bob = add_person("Bob");
    bool readOnly = false;
    QWidget* repeat = nullptr;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        OmDPersonEditQt* page = editor.get_person();
        readOnly = page->encouragementField->isReadOnly();
        // The answer for the inner dialog is queued from within the outer callback, just before
        // the button handler opens that dialog.
        answer_dialog<OmDateRepeatQt>(OmErrC_okCancel, [&](OmDateRepeatQt& d) { repeat = &d; });
        page->encouragement_pressed();
    });
    ASSERT_EQ(OmDEntryEditQt::start_person(*m_ririz, bob->get_id(), "", "", false, slot(), nullptr),
              OmErrC_ok);
    EXPECT_TRUE(readOnly);
    // The pointer is compared and nothing else, since the repeat dialog has already ended here.
    EXPECT_NE(repeat, nullptr) << "the repeat dialog opened";
}

TEST_F(EntryEditTest, NewPersonJoinsTheCurrentPrayerGroupAndCancelRemovesIt)
{
    OmDGroup* group = add_group("Home group");
    // The current group is static and so outlives this test. It is put back to -1 straight after
    // start and before the first ASSERT, because a failed ASSERT would return early and leave the
    // group set for later tests.
    OmDPrayer::set_currentgroup(group->get_id());
    int seen = -1;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        seen = OmDEntryEditQt::get_last_entry();
        // The new person comes up with the current group already ticked, before the user has done
        // anything.
        EXPECT_EQ(editor.get_person()->groupList->m_ticked.get_ids(),
                  std::vector<int>{group->get_id()});
        EXPECT_TRUE(editor.get_person()->addLabel->isHidden());
    });
    const int r = OmDEntryEditQt::start_person(*m_ririz, -1, "Bob", "", false, slot(), nullptr);
    OmDPrayer::set_currentgroup(-1);
    ASSERT_EQ(r, OmErrC_ok) << last_error();
    EXPECT_EQ(m_ririz->personC().get_person_id(seen), nullptr);
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
}

TEST_F(EntryEditTest, GroupPageRenamesAndKeepsTheDefaultType)
{
    // An id of -1 asks for a new group, and start_group replaces it with the id it created.
    int id = -1;
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "Group");
        OmDGroupEditQt* page = editor.get_group();
        ASSERT_NE(page, nullptr);
        // The entry for the application's default stands for a stored type of -1, which is checked
        // again once OK has read the page.
        EXPECT_EQ(page->prayerTypeCombo->get_text(), "<App Default>");
        page->nameField->set_text("Bible study", false);
        page->applyCheckbox->setChecked(true);
    });
    ASSERT_EQ(OmDEntryEditQt::start_group(*m_ririz, id, false, slot(), nullptr), OmErrC_ok)
        << last_error();
    ASSERT_GE(id, 0) << "the new group's id comes back";
    const OmDGroup* group = m_ririz->personC().get_group_id(id);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->get_summary(), "Bible study");
    EXPECT_EQ(group->get_prayertype(), -1);
    EXPECT_TRUE(group->get_useschedule());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Group");

    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        editor.get_group()->nameField->set_text("", false);
        // Reading without saving must not store the changed name either, so after Cancel the group
        // is still called Bible study.
        editor.get_group()->read_display(false);
    });
    ASSERT_EQ(OmDEntryEditQt::start_group(*m_ririz, id, false, slot(), nullptr), OmErrC_ok);
    EXPECT_EQ(group->get_summary(), "Bible study");
}

// The schedule button writes what was typed into the group at once, opens
// the schedule editor on the group's own schedule, and shows the accepted
// schedule; the editor's Cancel takes all of it back.
TEST_F(EntryEditTest, GroupScheduleButtonEditsTheScheduleInPlace)
{
    OmDGroup* group = add_group("Choir");
    const int id = group->get_id();
    std::string nameAtOpen;
    std::string field;
    std::string label;
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
        OmDGroupEditQt* page = editor.get_group();
        ASSERT_NE(page, nullptr);
        page->nameField->set_text("Singers", false);
        // The schedule editor's answer is queued first, because the click below opens that editor
        // and returns only after it has been answered. The field and label read after the click
        // therefore show the accepted schedule.
        answer_dialog<OmDPrayerScheduleEditQt>(OmErrC_ok, [&](OmDPrayerScheduleEditQt& d) {
            nameAtOpen = group->get_summary();
            d.urgencyField->setText("7.5");
        });
        page->scheduleButton->click();
        field = page->scheduleField->text().toStdString();
        label = page->scheduleLabel->text().toStdString();
    });
    // Start_group needs an id it may write to, so it gets a copy and the original stays fixed for
    // the lookup below.
    int opened = id;
    ASSERT_EQ(OmDEntryEditQt::start_group(*m_ririz, opened, false, slot(), nullptr), OmErrC_ok)
        << last_error();
    EXPECT_EQ(nameAtOpen, "Singers") << "written before the schedule editor opened";
    EXPECT_EQ(field, "7.5");
    EXPECT_EQ(label, "Urgency");
    const OmDGroup* stored = m_ririz->personC().get_group_id(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_summary(), "Choir") << "Cancel took the name back";
    // The inner editor ended with OK, yet its result is part of the outer edit and has to go when
    // the outer editor is cancelled.
    EXPECT_NE(stored->get_schedule().get_text(), "7.5") << "and the schedule";
}

TEST_F(EntryEditTest, RepeatPageWritesTheRuleOnlyWhenSaving)
{
    OmDEvent* event = add_event("Choir", local(2027, 3, 15, 19, 0, 0));
    ASSERT_EQ(m_ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    OmDEntryEditRepeatQt page(*m_ririz, *event, false, nullptr);
    ASSERT_EQ(page.initialise(event, event->get_time(), true), OmErrC_ok) << last_error();
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    OmDateRepeat weekly;
    ASSERT_EQ(weekly.from_string("T=3@N=1@D=1@A=68400;"), OmErrC_ok);
    ASSERT_EQ(page.repeatForm->reload_repeat(weekly), OmErrC_ok);
    // The rule is taken back from the form, since the form may hold it in a slightly different
    // shape from the one loaded. The later comparison uses the form's own rule for the same
    // reason.
    const OmDateRepeat edited = page.repeatForm->get_repeat();
    ASSERT_TRUE(edited.is_repeating());

    // The order matters: the read without saving comes first, while the event still has no repeat,
    // so a rule written too early would be seen.
    ASSERT_EQ(page.read_display(false), OmErrC_ok);
    EXPECT_FALSE(event->get_repeat().is_repeating()) << "a read without saving changes nothing";
    ASSERT_EQ(page.read_display(true), OmErrC_ok);
    EXPECT_EQ(event->get_repeat(), page.repeatForm->get_repeat());
    EXPECT_TRUE(event->get_repeat().is_repeating());

    // The seed follows the entry's time.
    const OmDate before = page.repeatForm->base_date();
    event->set_time(OmDateSlot(local(2027, 3, 23, 8, 0, 0), local(2027, 3, 23, 9, 0, 0)));
    page.reset_seed();
    // The start moves from 15 March 19:00 to 23 March 8:00, which is 7 days and 13 hours. Asking
    // for more than 6 days proves that the seed moved with the entry without tying the test to its
    // exact time of day.
    EXPECT_GT(page.repeatForm->base_date(), before + OmDuration(6 * 86400));
    m_ririz->revert_object(event->get_id());
}

TEST_F(EntryEditTest, RepeatPageShowsCreateSequenceOnlyWhenAllowed)
{
    OmDEvent* event = add_event("Choir", local(2027, 3, 15, 19, 0, 0));
    OmDateRepeat weekly;
    ASSERT_EQ(weekly.from_string("T=3@N=1@D=1@A=68400;"), OmErrC_ok);
    for (const bool allow : {false, true}) {
        // Each round builds a fresh page, so the button's state comes from this initialise and not
        // from the round before.
        OmDEntryEditRepeatQt page(*m_ririz, *event, false, nullptr);
        ASSERT_EQ(page.initialise(event, event->get_time(), allow), OmErrC_ok) << last_error();
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        // A repeating rule does not bring the button back.
        ASSERT_EQ(page.repeatForm->reload_repeat(weekly), OmErrC_ok);
        // The button is found by its Qt object name, so renaming it in the form makes this lookup
        // return null and the next line fail.
        auto* button = page.repeatForm->findChild<QPushButton*>("sequenceButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isHidden(), !allow) << allow;
    }
}

TEST_F(EntryEditTest, SummaryToDetailsMovesTheTitleIntoTheText)
{
    OmDJournal* journal = add_journal("A long first line", local(2027, 3, 14, 8, 0, 0), "Old text");
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        editor.summary_to_details();
        // The title replaces the old text; it is not put in front of it, so nothing of the former
        // text remains.
        EXPECT_EQ(editor.get_details()->ui.entryDetails->toPlainText().toStdString(),
                  "A long first line");
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, journal->get_id(), false, slot(), nullptr),
              OmErrC_ok);
    EXPECT_EQ(journal->get_text(), "A long first line");
    EXPECT_EQ(journal->get_summary(), "");
}

// Adds an event with a stored repeat rule, for edits that move the event's time away from the
// rule. The editor may then ask a question before OK goes through, and these tests count the
// windows to see whether it did.
class RepeatQuestionTest : public EntryEditTest
{
protected:
    // Commits the rule before returning, so the editor opens on a stored repeat and not on a
    // pending edit. The checks are EXPECTs because ASSERT needs a function returning void, so a
    // failed step does not stop the helper.
    OmDEvent* repeating_event()
    {
        OmDEvent* event = add_event("Choir", local(2027, 3, 15, 19, 0, 0));
        EXPECT_EQ(m_ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
        OmDateRepeat& rule = event->edit_repeat();
        EXPECT_EQ(rule.from_string("T=3@N=1@D=1@A=68400;"), OmErrC_ok);
        // The rule read from text is tied to its event here, before the commit stores it.
        EXPECT_EQ(rule.initialise(event), OmErrC_ok);
        EXPECT_EQ(m_ririz->commit_object(event->get_id(), "Repeat"), OmErrC_ok) << last_error();
        return event;
    }
    // Returns the first editor that is not closing, or null when none is left open.
    static OmDEntryEditQt* open_editor()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<OmDEntryEditQt*>(w); e != nullptr && !e->is_closing()) {
                return e;
            }
        }
        return nullptr;
    }
};

TEST_F(RepeatQuestionTest, MovedTimeAsksOnceAndYesReseedsTheRule)
{
    for (const bool yes : {true, false}) {
        OmDEvent* event = repeating_event();
        // A copy, not a reference, since the event's own rule may change during the edit.
        const OmDateRepeat before = event->get_repeat();
        answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
            editor.get_details()->titleform_modified(
                "Start_Time", QString::fromStdString(date_text(local(2027, 3, 16, 18, 0, 0))));
        });
        // Both answers are queued before start: one for the editor, one for the question that its
        // OK brings up.
        answer_message(yes ? OmMessageBox::C_Yes : OmMessageBox::C_No);
        const std::size_t logged = OmWidgetMgrQt::test_log().size();
        ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, event->get_id(), false, slot(), nullptr),
                  OmErrC_ok);
        // The first OK stops at the question, and the answer to it runs OK again through the event
        // loop, so the result may arrive after start has returned.
        ASSERT_TRUE(wait_until([&] { return !m_recorder.m_results.empty(); }))
            << "the answer runs OK again";
        // One window is the editor and the other the question. If the second OK asked again, the
        // count would rise by three.
        EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged + 2) << "one question";
        EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
        EXPECT_FALSE(event->is_edited());
        // Yes must change the rule and No must leave it equal to the copy, so the comparison has
        // to match the answer given.
        EXPECT_EQ(event->get_repeat() != before, yes);
        EXPECT_EQ(event->get_time().m_start, local(2027, 3, 16, 18, 0, 0));
        // Without clearing, the wait in the second round would be satisfied at once by the result
        // of the first.
        m_recorder.m_results.clear();
    }
}

TEST_F(RepeatQuestionTest, EditsInTheRepeatTabAreNeverThrownAway)
{
    OmDEvent* event = repeating_event();
    OmDateRepeat daily;
    ASSERT_EQ(daily.from_string("T=2@N=1@A=68400;"), OmErrC_ok);
    OmDateRepeat editor_rule;
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        // The same move that raises the question in the test above, so its absence here is due to
        // the rule changed below.
        editor.get_details()->titleform_modified(
            "Start_Time", QString::fromStdString(date_text(local(2027, 3, 16, 18, 0, 0))));
        ASSERT_EQ(editor.get_repeat()->repeatForm->reload_repeat(daily), OmErrC_ok);
        // Taken after the reload, so it is the form's own version of the daily rule that must end
        // up in the event.
        editor_rule = editor.get_repeat()->repeatForm->get_repeat();
    });
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, event->get_id(), false, slot(), nullptr), OmErrC_ok);
    // The editor alone accounts for the one new window.
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged + 1) << "no question over a changed rule";
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    EXPECT_EQ(event->get_repeat(), editor_rule);
    // An editor still waiting for an answer would be found here.
    EXPECT_EQ(open_editor(), nullptr);
}

} // namespace
