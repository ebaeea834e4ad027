// The viewer's person page: what it shows for a person, the contact quick
// actions, the tick modes over the prayers and the deletions.
#include "prayerscreenfixture.h"

#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/omdpersonviewqt.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace
{

using prayertest::PrayerScreenFixture;

// The tests load a person into a real viewer with show() and then drive the page it returns by
// calling its handlers directly. Changes made to the person behind the page's back need
// update_display() before the widgets are checked. Answers to message boxes are queued before the
// handler that asks, and answered() waits until they have been used.
class PersonViewTest : public PrayerScreenFixture
{
protected:
    void SetUp() override
    {
        PrayerScreenFixture::SetUp();
        // Clears what earlier message boxes logged, so back() finds messages of this test.
        om_messagebox_test_messages().clear();
    }
    // Loads the person into m_viewer and returns the page shown, or null if the viewer chose
    // another kind of page. Callers assert on the pointer themselves, because the EXPECT here does
    // not stop the test.
    OmDPersonViewQt* show(OmDPerson& person)
    {
        EXPECT_EQ(m_viewer.initialise(*m_ririz, OmId(person.get_id()), false), OmErrC_ok)
            << last_error();
        auto* page = dynamic_cast<OmDPersonViewQt*>(m_viewer.get_page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Call this after queueing an answer and triggering the question. It waits until the answer
    // has been taken, then processes events so that the code acting on the answer can finish.
    void answered()
    {
        ASSERT_TRUE(wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }));
        QApplication::processEvents();
    }

    // Built with the fixture and so in place for the whole test; the page that show() returns is
    // obtained from it.
    OmDEntryViewQt m_viewer;
};

TEST_F(PersonViewTest, ShowsNameAddressGroupsAndPrayers)
{
    OmDPrayerType* type = add_type("Daily");
    OmDGroup* choir = add_group("Choir");
    OmDGroup* home = add_group("Home");
    OmDPerson* ann = add_person("Ann Smith");
    add_prayer(*type, "Health", 5.0, ann->get_id());
    add_prayer(*type, "Work", 5.0, ann->get_id());
    OmDPersonViewQt* page = show(*ann);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField->text().toStdString(), "Ann Smith");
    // Ann has neither an email address nor a group yet, so these labels have nothing to show and
    // stay hidden.
    EXPECT_TRUE(page->emailLabel->isHidden());
    EXPECT_TRUE(page->groupLabel->isHidden());
    EXPECT_TRUE(page->groupField->isHidden());
    EXPECT_TRUE(page->encField->isHidden());
    EXPECT_TRUE(page->eventList->isHidden()) << "no open events";
    EXPECT_EQ(page->prayerList->topLevelItemCount(), 2);
    // Add and edit belong to the plain mode, in which the page starts. The pray button takes over
    // once ticking begins, as the tick mode test shows.
    EXPECT_FALSE(page->get_add_button()->isHidden());
    EXPECT_FALSE(page->get_edit_button()->isHidden());
    EXPECT_TRUE(page->get_pray_button()->isHidden());
    EXPECT_TRUE(page->get_review_button()->isHidden());

    struct Case {
        std::vector<int> groups;
        const char* label;
        const char* text;
    };
    // One group gives the label "Group" and the text "Choir."; two give "Groups" and "Choir,
    // Home.", joined by commas and ended by a full stop.
    for (const Case& c : {Case{{choir->get_id()}, "Group", "Choir."},
                          Case{{choir->get_id(), home->get_id()}, "Groups", "Choir, Home."}}) {
        ASSERT_EQ(m_ririz->edit_object(ann->get_id(), false, -1), OmErrC_ok);
        ann->set_groups(c.groups);
        ASSERT_EQ(ann->set_email("ann@example.com"), OmErrC_ok);
        ASSERT_EQ(m_ririz->commit_object(ann->get_id(), "Edit"), OmErrC_ok);
        // The page is already showing Ann, so it is asked to redraw before the new values are read
        // from it.
        ASSERT_EQ(page->update_display(), OmErrC_ok);
        EXPECT_EQ(page->groupLabel->text().toStdString(), c.label);
        EXPECT_EQ(page->groupField->text().toStdString(), c.text);
        EXPECT_EQ(page->emailLabel->text().toStdString(), "ann@example.com");
    }
    grab(m_viewer, "person_view");
}

// The open events of all the person's prayers in one list, earliest start
// first whichever prayer they belong to; completed ones are left out.
TEST_F(PersonViewTest, EventsOfEveryPrayerAreListedEarliestFirst)
{
    OmDPrayerType* type = add_type("Daily");
    OmDPerson* ann = add_person("Ann Smith");
    OmDPrayer* health = add_prayer(*type, "Health", 5.0, ann->get_id());
    OmDPrayer* work = add_prayer(*type, "Work", 5.0, ann->get_id());
    // Adds an event under the given prayer, fills it in between edit_object() and commit_object(),
    // and marks it complete at its own start time if asked to.
    const auto event = [&](OmDPrayer& under, const char* title, const OmDate& start, bool done) {
        OmDEvent* e = nullptr;
        EXPECT_EQ(m_ririz->eventE().add_event(&under, e), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(e->get_id(), true, -1), OmErrC_ok);
        e->set_summary(title);
        // The slot lasts 3600 seconds, so an event starting at 9:00 ends at 10:00.
        e->set_time(OmDateSlot(start, start + OmDuration(3600)));
        if (done) {
            EXPECT_EQ(e->mark_complete(start), OmErrC_ok);
        }
        EXPECT_EQ(m_ririz->commit_object(e->get_id(), "Add"), OmErrC_ok) << last_error();
    };
    // The two prayers' events are added out of order and interleaved in time. Two fall on 18
    // March, at 14:00 and 9:00, so sorting by day alone would not be enough. "Check-up" on 12
    // March is the earliest of all but completed, and would come first if it were not left out.
    event(*health, "Scan results", local(2027, 3, 20, 9, 0, 0), false);
    event(*work, "Interview", local(2027, 3, 18, 14, 0, 0), false);
    event(*health, "Check-up", local(2027, 3, 12, 9, 0, 0), true);
    event(*work, "First day", local(2027, 4, 1, 8, 0, 0), false);
    event(*health, "Call the clinic", local(2027, 3, 18, 9, 0, 0), false);
    OmDPersonViewQt* page = show(*ann);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->eventList->isHidden());
    std::vector<std::string> rows;
    for (int i = 0; i < page->eventList->topLevelItemCount(); ++i) {
        // Column 1 holds the event's title; column 0, checked below, holds its start.
        rows.push_back(page->eventList->topLevelItem(i)->text(1).toStdString());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Call the clinic", "Interview", "Scan results",
                                              "First day"}));
    EXPECT_EQ(page->eventList->topLevelItem(0)->text(0).toStdString(),
              local(2027, 3, 18, 9, 0, 0).to_string("%C"));
}

TEST_F(PersonViewTest, ContactRowFollowsTheReminderAndTheLinkRecordsAContactFirst)
{
    OmDPerson* ann = add_person("Ann Smith");
    ASSERT_EQ(m_ririz->edit_object(ann->get_id(), false, -1), OmErrC_ok);
    // Turning contact reminders off must hide the whole reminder group, not just its date.
    ann->set_contact(false);
    ASSERT_EQ(m_ririz->commit_object(ann->get_id(), "Edit"), OmErrC_ok);
    OmDPersonViewQt* page = show(*ann);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->reminderGroup->isHidden()) << "reminders off";
    EXPECT_TRUE(page->urlButton->isHidden()) << "no link";

    ASSERT_EQ(m_ririz->edit_object(ann->get_id(), false, -1), OmErrC_ok);
    ann->set_contact(true);
    // The address and first name are placeholders in the link. The email set on the next line
    // supplies the first of them.
    ASSERT_EQ(ann->set_contacturl("mailto:$<Email>?subject=Hello $<FirstName>"), OmErrC_ok);
    ASSERT_EQ(ann->set_email("ann@example.com"), OmErrC_ok);
    ASSERT_EQ(m_ririz->commit_object(ann->get_id(), "Edit"), OmErrC_ok);
    // 86400 seconds is one day, so the reminder lies in the past and the field must turn red.
    ann->set_reminder(OmDateUtils::now() - OmDuration(86400));
    ASSERT_EQ(page->update_display(), OmErrC_ok);
    EXPECT_FALSE(page->reminderGroup->isHidden());
    EXPECT_FALSE(page->urlButton->isHidden());
    EXPECT_EQ(page->reminderField->styleSheet().toStdString(), "background: rgba(255,0,0,120)")
        << "a contact is due";
    grab(m_viewer, "person_view_contact");

    // A chosen date is kept and stamped as a change; an invalid one changes nothing.
    const std::string loc_before = ann->get_modify_loc();
    page->reminder_set(OmDate::C_Blank);
    EXPECT_EQ(ann->get_modify_loc(), loc_before);
    // Seven days ahead, cut back to the start of that day, is still more than five days away at
    // whatever hour the test runs, so the contact is no longer due.
    const OmDate next = OmDateUtils::start_day(OmDateUtils::now() + OmDuration(7 * 86400));
    page->reminder_set(next);
    EXPECT_EQ(ann->get_reminder(), next);
    EXPECT_NE(ann->get_modify_loc(), loc_before) << "the change reaches the file";
    // An alpha of 0 makes the background fully transparent, which is how the field looks when
    // nothing is due.
    EXPECT_EQ(page->reminderField->styleSheet().toStdString(), "background: rgba(255,255,255,0)");

    page->url_pressed();
    EXPECT_TRUE(ann->get_lastcontact().is_ok()) << "the contact is recorded";
    // Stops the test before front() is called if no link was opened.
    ASSERT_EQ(m_urls.size(), 1u);
    EXPECT_EQ(m_urls.front().scheme().toStdString(), "mailto");
    EXPECT_EQ(page->reminderField->styleSheet().toStdString(), "background: rgba(255,255,255,0)");
}

TEST_F(PersonViewTest, TickModesMarkOrDeletePrayersAndEndInPlainMode)
{
    OmDPrayerType* type = add_type("Daily");
    OmDPerson* ann = add_person("Ann Smith");
    OmDPrayer* health = add_prayer(*type, "Health", 5.0, ann->get_id());
    // Just the id is kept, because this prayer is deleted further down and is then looked up by
    // id.
    const int work = add_prayer(*type, "Work", 5.0, ann->get_id())->get_id();
    OmDPersonViewQt* page = show(*ann);
    ASSERT_NE(page, nullptr);

    page->prayerList->multiselect_pressed();
    EXPECT_FALSE(page->get_pray_button()->isHidden()) << "the mode change redisplays";
    EXPECT_TRUE(page->get_add_button()->isHidden());
    // Ticks the prayer through the set of ids instead of a click on its box; the other two parts
    // of the id are -1.
    page->prayerList->m_ticked.add(OmId(health->get_id(), -1, -1));
    page->mark_pray();
    // Mode 0 is the plain mode. Marking leaves tick mode by itself, so each later step has to call
    // multiselect_pressed() again.
    EXPECT_EQ(page->prayerList->get_mode(), 0);
    EXPECT_TRUE(page->get_pray_button()->isHidden());

    // Nothing ticked still asks; No ends the ticking.
    page->prayerList->multiselect_pressed();
    // The answer must be waiting before delete_pressed() brings up the question.
    answer_message(OmMessageBox::C_No);
    page->delete_pressed();
    answered();
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete 0 prayers?");
    EXPECT_EQ(page->prayerList->get_mode(), 0);

    page->prayerList->multiselect_pressed();
    page->prayerList->m_ticked.add(OmId(work, -1, -1));
    answer_message(OmMessageBox::C_Yes);
    page->delete_pressed();
    answered();
    // The count is put into fixed wording, so a single prayer is still asked about as "1 prayers".
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete 1 prayers?");
    EXPECT_EQ(m_ririz->prayerC().get_prayer_id(work), nullptr);
    EXPECT_EQ(page->prayerList->get_mode(), 0);
    // Two prayers were added and "Work" is gone, which leaves "Health"; the list has refreshed
    // without a call to update_display().
    EXPECT_EQ(page->prayerList->topLevelItemCount(), 1);
}

TEST_F(PersonViewTest, DeletingRefusesPeopleWithPrayersAndClosesAfterDelete)
{
    OmDPrayerType* type = add_type("Daily");
    OmDPerson* ann = add_person("Ann Smith");
    OmDPrayer* health = add_prayer(*type, "Health", 5.0, ann->get_id());
    const int id = ann->get_id();
    OmDPersonViewQt* page = show(*ann);
    ASSERT_NE(page, nullptr);
    // In plain mode this same handler deletes the person, whereas in tick mode it deletes the
    // ticked prayers. With "Health" still there it refuses at once, so no answer is queued.
    page->delete_pressed();
    EXPECT_EQ(om_messagebox_test_messages().back(), "You can only delete people with no prayers.");
    // Removes Ann's one prayer, which lifts the refusal and lets the next attempt reach the
    // question.
    ASSERT_EQ(m_ririz->prayer().delete_prayer(*health), OmErrC_ok);

    // The spy has to be listening before the deletion, as it records only signals sent after it
    // was created.
    QSignalSpy closed(&m_viewer, &OmWidgetQt::widget_closed);
    // Cancel comes first and must leave Ann in place for the Delete answer to act on.
    answer_message(OmMessageBox::C_Cancel);
    page->delete_pressed();
    answered();
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete Ann Smith?");
    EXPECT_NE(m_ririz->personC().get_person_id(id), nullptr);
    answer_message(OmMessageBox::C_Delete);
    page->delete_pressed();
    // Waits for the results themselves: first the person disappearing, then the viewer reporting
    // that it closed. Both happen after delete_pressed() has returned, so checking at once would
    // be too early.
    ASSERT_TRUE(wait_until([&] { return m_ririz->personC().get_person_id(id) == nullptr; }));
    ASSERT_TRUE(wait_until([&] { return !closed.isEmpty(); }));
}

} // namespace
