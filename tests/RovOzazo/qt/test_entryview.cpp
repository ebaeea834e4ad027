// The entry viewer, its pages and its dialog on a small ririz: what each page
// shows, the buttons it offers, stepping through the list, links with their
// history, deleting, and the dialog's start and end.
#include "ririzscreenfixture.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryviewdlgqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/omdeventviewqt.h"
#include "RovOzazo/qt/omdjournalviewqt.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QStackedWidget>

namespace
{

using ririztest::ResultRecorder;
using ririztest::RirizScreenFixture;

// Runs the viewer directly as a widget, or inside its dialog through a queued answer, and reads
// back the text and the button row of the page on show. The viewer keeps two pages for each of the
// two kinds of entry tested and alternates between them, so several tests step far enough to fill
// one page twice. Closing is observed through the widget_closed signal, and it can arrive by way
// of the event loop, which is why some checks wait.
class EntryViewTest : public RirizScreenFixture
{
protected:
    // Keeps the order of the entries, so the position passed to initialise counts from 0 in the
    // list written in the test.
    static OmIdList ids_of(const std::vector<OmDEntry*>& entries)
    {
        OmIdList ids;
        for (OmDEntry* e : entries) {
            ids.add(OmId(e->get_id(), -1, -1));
        }
        return ids;
    }
    // Finds the browser by the type of the page on show, since the tests read both kinds through
    // this one helper. A page of any other type gives an empty string, which makes a search for
    // expected text fail.
    static std::string shown_text(OmDEntryViewQt& viewer)
    {
        OmDEntryViewBaseQt* page = viewer.get_page();
        if (auto* e = dynamic_cast<OmDEventViewQt*>(page)) {
            return e->textBrowser->toPlainText().toStdString();
        }
        if (auto* j = dynamic_cast<OmDJournalViewQt*>(page)) {
            return j->textBrowser->toPlainText().toStdString();
        }
        return "";
    }
    // The tooltips of the buttons of a row, in their order.
    static std::vector<std::string> row(OmButtonBoxQt& box)
    {
        std::vector<std::string> tips;
        QHBoxLayout* layout = box.get_button_layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* w = layout->itemAt(i)->widget()) {
                const std::string tip = w->toolTip().toStdString();
                // Keeps the first line of the tooltip. Without a line break find gives npos, and
                // substr then returns the whole text.
                tips.push_back(tip.substr(0, tip.find('\n')));
            } else {
                // A layout item without a widget, such as a stretch, is marked with a bar, so the
                // gap between the two groups of buttons can be checked as well.
                tips.push_back("|");
            }
        }
        return tips;
    }
    ResultRecorder m_recorder;
};

TEST_F(EntryViewTest, EventPageShowsTheEventAndItsLinks)
{
    OmDPerson* ann = add_person("Ann Smith");
    OmDJournal* trip = add_journal("Trip", local(2027, 3, 1, 9, 0, 0));
    OmDEvent* event = nullptr;
    // The event is built by hand because it needs a person, a text and its own end time. Its
    // parent is the ririz itself, which is why no parent line is expected below.
    ASSERT_EQ(m_ririz->eventE().add_event(m_ririz.get(), event), OmErrC_ok) << last_error();
    ASSERT_EQ(m_ririz->edit_object(event->get_id(), true, -1), OmErrC_ok);
    event->set_summary("Train <12:05>");
    event->set_text("Platform 4");
    event->set_person(ann->get_id());
    event->set_time(OmDateSlot(local(2027, 3, 16, 12, 5, 0), local(2027, 3, 16, 13, 0, 0)));
    // The edit is committed before the viewer opens, so the page shows a stored entry.
    ASSERT_EQ(m_ririz->commit_object(event->get_id(), "Add"), OmErrC_ok) << last_error();

    OmDEntryViewQt viewer;
    ASSERT_EQ(viewer.initialise(*m_ririz, OmId(event->get_id()), false), OmErrC_ok) << last_error();
    auto* page = dynamic_cast<OmDEventViewQt*>(viewer.get_page());
    ASSERT_NE(page, nullptr);
    const std::string text = shown_text(viewer);
    EXPECT_NE(text.find("Train <12:05>"), std::string::npos) << text;
    EXPECT_NE(text.find("Person: Ann Smith"), std::string::npos) << text;
    EXPECT_EQ(text.find("Parent: "), std::string::npos) << "the ririz is no entry";
    EXPECT_NE(text.find("Platform 4"), std::string::npos) << text;
    EXPECT_EQ(text.find("Repeating: "), std::string::npos);
    EXPECT_EQ(text.find("Range: "), std::string::npos);
    const std::string html = page->textBrowser->toHtml().toStdString();
    // The link's target is the bare id of the person, the same form that anchor_clicked is given
    // further down.
    EXPECT_NE(html.find("href=\"" + std::to_string(ann->get_id()) + "\""), std::string::npos);
    // The two title checks belong together: the plain text must still show <12:05>, while the HTML
    // must not contain it raw, where it would be taken for a tag.
    EXPECT_EQ(html.find("<12:05>"), std::string::npos) << "entry text is escaped";

    // Help, Edit, Delete, Complete, Acknowledge, Convert, then the navigation.
    EXPECT_EQ(
        row(*page->buttonBox),
        (std::vector<std::string>{
            "Show help for this page.", "Edit this entry", "Delete this entry.",
            "Mark this event as complete.", "Dismiss this warning for the event.",
            "Convert this entry to a journal.", "|", "Go to the previous entry in the list",
            "Go to the next entry in the list", "Go to the last entry.", "Close this window."}));
    EXPECT_TRUE(page->get_previous_button()->isHidden()) << "one entry: no arrows";
    EXPECT_TRUE(page->get_back_button()->isHidden()) << "no history";

    // A link shows the entry it names and puts the event into the history.
    page->anchor_clicked(QUrl(QString::number(trip->get_id())));
    EXPECT_EQ(viewer.get_entry(), trip);
    EXPECT_NE(dynamic_cast<OmDJournalViewQt*>(viewer.get_page()), nullptr);
    EXPECT_TRUE(viewer.has_history());
    auto* jpage = dynamic_cast<OmDJournalViewQt*>(viewer.get_page());
    EXPECT_FALSE(jpage->get_back_button()->isHidden());
    EXPECT_EQ(shown_text(viewer).find("Repeating"), std::string::npos);
}

TEST_F(EntryViewTest, PassedOrDoneEventsOfferFewerActionsAndPagesAlternate)
{
    // The clock stands at 15 March 2027 10:30.
    OmDEvent* past = add_event("Past", local(2027, 3, 1, 9, 0, 0));
    // Tomorrow's event is due a reminder; one a month away is not yet.
    OmDEvent* future = add_event("Future", local(2027, 3, 16, 9, 0, 0));
    OmDEvent* done = add_event("Done", local(2027, 3, 16, 11, 0, 0));
    // Completing an event changes it, so it takes place between edit and commit like any other
    // edit.
    ASSERT_EQ(m_ririz->edit_object(done->get_id(), false, -1), OmErrC_ok);
    ASSERT_EQ(done->mark_complete(local(2027, 3, 15, 10, 0, 0)), OmErrC_ok);
    ASSERT_EQ(m_ririz->commit_object(done->get_id(), "Done"), OmErrC_ok);

    OmDEntryViewQt viewer;
    ASSERT_EQ(viewer.initialise(*m_ririz, ids_of({past, future, done}), 0, false), OmErrC_ok);
    // Gives the number of buttons with this tooltip on a page: 0 when it is not offered, 1 when it
    // is, and 2 when a refilled page has kept an old button.
    const auto count = [](OmDEventViewQt* p, const std::string& tip) {
        const auto r = row(*p->buttonBox);
        return std::count(r.begin(), r.end(), tip);
    };
    EXPECT_EQ(viewer.get_page(), viewer.eventPage1);
    EXPECT_EQ(count(viewer.eventPage1, "Dismiss this warning for the event."), 0);
    viewer.next_pressed();
    EXPECT_EQ(viewer.get_page(), viewer.eventPage2);
    EXPECT_EQ(count(viewer.eventPage2, "Dismiss this warning for the event."), 1);
    viewer.next_pressed();
    // The third event comes back to the first page, which still carried the row of the past event.
    // The row must be rebuilt for the new entry.
    EXPECT_EQ(viewer.get_page(), viewer.eventPage1);
    EXPECT_EQ(count(viewer.eventPage1, "Mark this event as complete."), 0);
    for (const char* tip : {"Edit this entry", "Delete this entry.", "Show help for this page.",
                            "Convert this entry to a journal.", "Close this window."}) {
        EXPECT_EQ(count(viewer.eventPage1, tip), 1) << tip;
        EXPECT_EQ(count(viewer.eventPage2, tip), 1) << tip;
    }
    // The last entry of the list is on show and Next is still offered, because pressing it there
    // closes the viewer.
    EXPECT_FALSE(viewer.eventPage1->get_next_button()->isHidden());

    // Acknowledging tomorrow's event is kept for the file and closes the viewer.
    viewer.previous_pressed();
    ASSERT_EQ(viewer.get_entry(), future);
    // Saving first clears the need to save, so that the flag found after acknowledging can only
    // come from the acknowledgement.
    ASSERT_EQ(m_ririz->save(true, false, false), OmErrC_ok) << last_error();
    ASSERT_FALSE(m_ririz->needs_save());
    // The spy has to exist before the signal can be sent, so it is set up ahead of the
    // acknowledgement.
    QSignalSpy closed(&viewer, &OmWidgetQt::widget_closed);
    dynamic_cast<OmDEventViewQt*>(viewer.get_page())->acknowledge();
    EXPECT_TRUE(future->is_acknowleged());
    EXPECT_TRUE(m_ririz->needs_save());
    EXPECT_TRUE(wait_until([&] { return closed.count() == 1; }));
}

TEST_F(EntryViewTest, StepsThroughTheListAndClosesAtItsEnds)
{
    OmDJournal* a = add_journal("A", local(2027, 3, 1, 9, 0, 0));
    OmDJournal* b = add_journal("B", local(2027, 3, 2, 9, 0, 0));
    OmDJournal* c = add_journal("C", local(2027, 3, 3, 9, 0, 0));
    OmDEntryViewQt viewer;
    QSignalSpy closed(&viewer, &OmWidgetQt::widget_closed);
    ASSERT_EQ(viewer.initialise(*m_ririz, ids_of({a, b, c}), 0, false), OmErrC_ok);
    // Closing does not end the object, which lives on the test's stack, so the same viewer can go
    // on stepping afterwards.
    viewer.previous_pressed();
    EXPECT_EQ(closed.count(), 1) << "Previous on the first entry closes";
    viewer.next_pressed();
    // From A, two steps lead to C, the last entry, without another close; the third step is the
    // one that closes.
    viewer.next_pressed();
    EXPECT_EQ(viewer.get_entry(), c);
    EXPECT_EQ(closed.count(), 1);
    viewer.next_pressed();
    EXPECT_EQ(closed.count(), 2) << "Next on the last entry closes";
    // Three journal entries shown in turn leave one Edit and Delete on each page.
    for (OmDJournalViewQt* p : {viewer.journalPage1, viewer.journalPage2}) {
        const auto r = row(*p->buttonBox);
        EXPECT_EQ(std::count(r.begin(), r.end(), "Edit this entry"), 1);
        EXPECT_EQ(std::count(r.begin(), r.end(), "Delete this entry."), 1);
        // The Edit button must also keep its place at the front after a page has been filled
        // again.
        EXPECT_EQ(r.front(), "Edit this entry");
    }
}

TEST_F(EntryViewTest, LinksKeepAHistoryThatBackWalksFromTheOldest)
{
    OmDJournal* a = add_journal("A", local(2027, 3, 1, 9, 0, 0));
    OmDJournal* b = add_journal("B", local(2027, 3, 2, 9, 0, 0));
    OmDJournal* c = add_journal("C", local(2027, 3, 3, 9, 0, 0));
    OmDEntryViewQt viewer;
    ASSERT_EQ(viewer.initialise(*m_ririz, OmId(a->get_id()), false), OmErrC_ok);
    // The four links go a to b, b to a, a to b and b to c. Leaving a adds a, leaving b adds b, and
    // the next two departures find their entries already there, so the history stays a, b.
    viewer.go_id(OmId(b->get_id()), false);
    viewer.go_id(OmId(a->get_id()), false);
    viewer.go_id(OmId(b->get_id()), false);
    viewer.go_id(OmId(c->get_id()), false);
    ASSERT_EQ(viewer.get_history().size(), 2) << "an entry left twice is kept once";
    EXPECT_EQ(viewer.get_history()[0].m_id, a->get_id());
    EXPECT_EQ(viewer.get_history()[1].m_id, b->get_id());
    // Back takes the front of the history, so it goes to a and then to b. It does not add the
    // entry it leaves, otherwise the history could not be empty after two steps.
    viewer.back_pressed();
    EXPECT_EQ(viewer.get_entry(), a);
    viewer.back_pressed();
    EXPECT_EQ(viewer.get_entry(), b);
    EXPECT_FALSE(viewer.has_history());
    EXPECT_TRUE(viewer.get_page()->get_back_button()->isHidden());
}

TEST_F(EntryViewTest, DeletingTheOnlyEntryClosesTheViewer)
{
    OmDJournal* a = add_journal("Old note", local(2027, 3, 1, 9, 0, 0));
    // The id is kept because the journal pointer must not be used once the entry has been deleted.
    const int id = a->get_id();
    OmDEntryViewQt viewer;
    QSignalSpy closed(&viewer, &OmWidgetQt::widget_closed);
    ASSERT_EQ(viewer.initialise(*m_ririz, OmId(id), false), OmErrC_ok);
    // The answer of the question is handed in as text, without showing a message box. Two answers
    // that are not exactly Yes come first, and both must leave the entry and the viewer alone.
    viewer.get_page()->confirm_delete("No");
    viewer.get_page()->confirm_delete(std::string(OmMessageBox::C_Yes) + " ");
    EXPECT_NE(m_ririz->get_dentry_id(id), nullptr) << "only the exact Yes deletes";
    viewer.get_page()->confirm_delete(OmMessageBox::C_Yes);
    EXPECT_EQ(m_ririz->get_dentry_id(id), nullptr);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Entry");
    // The single close belongs to the deletion; the two refused answers must not have closed
    // anything.
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(EntryViewTest, DialogOpensAtItsPositionAndEndsWithTheViewer)
{
    OmDJournal* a = add_journal("A", local(2027, 3, 1, 9, 0, 0));
    OmDJournal* b = add_journal("B", local(2027, 3, 2, 9, 0, 0));
    OmDEvent* c = add_event("C", local(2027, 4, 3, 9, 0, 0));
    answer_dialog<OmDEntryViewDlgQt>(OmErrC_ok, [&](OmDEntryViewDlgQt& dialog) {
        // Position 2 counts from 0, so the third entry is shown, here an event after two journal
        // entries.
        EXPECT_EQ(dialog.entryView->get_entry(), c);
        EXPECT_FALSE(dialog.entryView->get_page()->get_next_button()->isHidden());
        // Close goes through the viewer and ends the dialog.
        dialog.entryView->get_page()->close_pressed();
        // Waiting inside the callback shows that the viewer's Close ended the dialog, before the
        // queued answer has its turn. The single result below shows that the answer did not end it
        // again.
        ASSERT_TRUE(wait_until([&] { return dialog.is_closing(); }));
    });
    ASSERT_EQ(OmDEntryViewDlgQt::start(*m_ririz, ids_of({a, b, c}), 2, false,
                                       OmSlotQt(&m_recorder, "1finished(int)"), nullptr),
              OmErrC_ok);
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});

    // One id with the always-arrows marker keeps the arrows.
    OmIdList ids = ids_of({a});
    // The marker travels in the list like an id but is not an entry, so the count stays at 1 while
    // the arrows are shown.
    ids.add(OmDEntryViewQt::C_AlwaysArrows);
    OmDEntryViewQt viewer;
    ASSERT_EQ(viewer.initialise(*m_ririz, ids, 0, false), OmErrC_ok);
    EXPECT_EQ(viewer.view_count(), 1);
    EXPECT_FALSE(viewer.get_page()->get_previous_button()->isHidden());
}

// Edit opens the entry editor on the page's entry. Inside a view dialog a
// link opens a second view dialog on the linked entry (no history), and a
// link to edit shows the entry at once and opens its editor; an entry added
// to the list is added once.
TEST_F(EntryViewTest, EditAndLinksInsideAViewDialog)
{
    OmDJournal* a = add_journal("A", local(2027, 3, 1, 9, 0, 0));
    OmDJournal* b = add_journal("B", local(2027, 3, 2, 9, 0, 0));
    OmDJournal* c = add_journal("C", local(2027, 3, 3, 9, 0, 0));
    {
        // This viewer has a scope of its own and is gone before the dialogs below are opened.
        OmDEntryViewQt viewer;
        ASSERT_EQ(viewer.initialise(*m_ririz, OmId(a->get_id()), false), OmErrC_ok);
        int edited = -1;
        answer_dialog<OmDEntryEditQt>(
            OmErrC_okCancel, [&](OmDEntryEditQt&) { edited = OmDEntryEditQt::get_last_entry(); });
        viewer.get_page()->edit_pressed();
        EXPECT_EQ(edited, a->get_id());
        // The list takes an id once.
        const int count = viewer.view_count();
        // Adding the same id twice must raise the count by one; the count before is measured, so
        // the entry already shown does not matter.
        viewer.add_entry_id(OmId(b->get_id(), -1, -1));
        viewer.add_entry_id(OmId(b->get_id(), -1, -1));
        EXPECT_EQ(viewer.view_count(), count + 1);
    }

    const OmDEntry* second = nullptr;
    bool secondIsDialog = false;
    int edited = -1;
    const OmDEntry* shownAfterEdit = nullptr;
    // Starts as true, the wrong answer, so the test fails if the callback does not get as far as
    // setting it.
    bool historyUsed = true;
    answer_dialog<OmDEntryViewDlgQt>(OmErrC_ok, [&](OmDEntryViewDlgQt& dialog) {
        OmDEntryViewQt* viewer = dialog.entryView;
        ASSERT_TRUE(viewer->is_dialog());
        // Queued inside the first dialog's callback, right before the link that opens the second
        // dialog.
        answer_dialog<OmDEntryViewDlgQt>(OmErrC_ok, [&](OmDEntryViewDlgQt& further) {
            second = further.entryView->get_entry();
            // The address is compared to make sure that a second dialog was opened and that the
            // first was not answered again.
            secondIsDialog = &further != &dialog;
        });
        viewer->go_id(OmId(b->get_id(), -1, -1), false);
        EXPECT_EQ(viewer->get_entry(), a) << "the first dialog stays on its entry";
        answer_dialog<OmDEntryEditQt>(
            OmErrC_okCancel, [&](OmDEntryEditQt&) { edited = OmDEntryEditQt::get_last_entry(); });
        // With true the link is one to edit: this viewer moves to c itself and opens the editor,
        // instead of leaving the entry to a second dialog.
        viewer->go_id(OmId(c->get_id(), -1, -1), true);
        shownAfterEdit = viewer->get_entry();
        historyUsed = viewer->has_history();
        dialog.entryView->get_page()->close_pressed();
        ASSERT_TRUE(wait_until([&] { return dialog.is_closing(); }));
    });
    ASSERT_EQ(OmDEntryViewDlgQt::start(*m_ririz, ids_of({a}), 0, false,
                                       OmSlotQt(&m_recorder, "1finished(int)"), nullptr),
              OmErrC_ok);
    EXPECT_EQ(second, b);
    EXPECT_TRUE(secondIsDialog);
    EXPECT_EQ(edited, c->get_id());
    EXPECT_EQ(shownAfterEdit, c);
    EXPECT_FALSE(historyUsed);
    // No queued answer may be left over; one that remained would mean that an expected window did
    // not open.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// The journal page: title, time, then "Person: " only when the journal
// names a person, no "Parent: " for a journal at the top, then the details.
TEST_F(EntryViewTest, JournalPageShowsAPersonOnlyWhenItNamesOne)
{
    OmDPerson* ann = add_person("Ann Smith");
    OmDJournal* plain = add_journal("Alone", local(2027, 3, 1, 9, 0, 0));
    // This journal is added directly under the ririz, so naming a person is what sets its page
    // apart from that of the plain one.
    OmDJournal* under = nullptr;
    ASSERT_EQ(m_ririz->journal().add_journal(m_ririz.get(), under), OmErrC_ok) << last_error();
    ASSERT_EQ(m_ririz->edit_object(under->get_id(), true, -1), OmErrC_ok);
    under->set_summary("Day one");
    under->set_text("Sunny.");
    under->set_person(ann->get_id());
    under->set_time(OmDateSlot(local(2027, 3, 20, 9, 0, 0), local(2027, 3, 20, 18, 0, 0)));
    ASSERT_EQ(m_ririz->commit_object(under->get_id(), "Add"), OmErrC_ok) << last_error();

    OmDEntryViewQt viewer;
    ASSERT_EQ(viewer.initialise(*m_ririz, ids_of({plain, under}), 0, false), OmErrC_ok);
    ASSERT_NE(dynamic_cast<OmDJournalViewQt*>(viewer.get_page()), nullptr);
    std::string text = shown_text(viewer);
    EXPECT_NE(text.find("Alone"), std::string::npos) << text;
    EXPECT_EQ(text.find("Person: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Parent: "), std::string::npos) << text;

    // Stepping on puts the second journal on the other page, so the person line is checked on a
    // page that has not shown the plain entry.
    viewer.next_pressed();
    ASSERT_EQ(viewer.get_entry(), under);
    text = shown_text(viewer);
    EXPECT_NE(text.find("Day one"), std::string::npos) << text;
    EXPECT_NE(text.find("Person: Ann Smith"), std::string::npos) << text;
    EXPECT_EQ(text.find("Parent: "), std::string::npos) << text;
    EXPECT_NE(text.find("Sunny."), std::string::npos) << text;
    // The order is compared by position. A text that is not found gives npos, the largest value,
    // so these two lines mean something only together with the checks above that each part is
    // present.
    EXPECT_LT(text.find("Day one"), text.find("Person: "));
    EXPECT_LT(text.find("Person: "), text.find("Sunny."));
}

} // namespace
