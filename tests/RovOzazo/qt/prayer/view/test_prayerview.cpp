// The viewer's prayer page: what it shows, the review that showing a prayer
// counts as, the quick actions (urgency, today's choice and count, focus,
// e-mail) and the shortcut buttons.
#include "../prayerscreenfixture.h"

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"
#include "RovOzazo/qt/prayer/omdprayerviewqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace
{

using prayertest::PrayerScreenFixture;

// Each test fills a ririz with a type, people and prayers, opens one prayer through show(),
// presses the page's widgets or calls its slots, and then compares the widgets with the prayer
// object. The page writes to that same object, so the tests read results straight from their
// OmDPrayer pointer. Modal dialogs need their answer queued before the press that opens them.
// Entries changed after they were added mostly go through edit_object() and commit_object() first,
// so that the page finds a committed state.
class PrayerViewTest : public PrayerScreenFixture
{
protected:
    // Loads the prayer into the shared viewer and returns the page it built. GoogleTest's ASSERT
    // macros work only in functions returning void, so failures here are recorded with EXPECT and
    // the function goes on; callers that use the page must check it for null themselves.
    OmDPrayerViewQt* show(const OmDPrayer& prayer)
    {
        EXPECT_EQ(m_viewer.initialise(*m_ririz, OmId(prayer.get_id()), false), OmErrC_ok)
            << last_error();
        // The cast gives null when the viewer holds a page of another kind, which the next check
        // reports.
        auto* page = dynamic_cast<OmDPrayerViewQt*>(m_viewer.get_page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Collects the shortcut buttons a user could see, in the order findChildren() finds them; the
    // tests that index the result depend on that order.
    std::vector<QPushButton*> shortcut_buttons(OmDPrayerViewQt& page)
    {
        std::vector<QPushButton*> out;
        for (QPushButton* b : page.get_shortcut_box()->findChildren<QPushButton*>()) {
            // isVisibleTo() asks whether the button would show if the page did, so the answer
            // doesn't depend on the viewer being on screen. Buttons without text are left out too.
            if (!b->text().isEmpty() && b->isVisibleTo(&page)) {
                out.push_back(b);
            }
        }
        return out;
    }
    // Adds a one-hour event (3600 seconds) that belongs to the prayer: the prayer is handed to
    // add_event() where the fixture's own helper hands over the ririz. The history list is tested
    // with these.
    OmDEvent* linked_event(OmDPrayer& prayer, const std::string& title, const OmDate& start,
                           bool complete)
    {
        OmDEvent* event = nullptr;
        EXPECT_EQ(m_ririz->eventE().add_event(&prayer, event), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(event->get_id(), true, -1), OmErrC_ok);
        event->set_summary(title);
        event->set_time(OmDateSlot(start, start + OmDuration(3600)));
        // Completion is marked before the commit, so the title, the time and the completed state
        // go in as one "Add".
        if (complete) {
            event->mark_complete(start);
        }
        EXPECT_EQ(m_ririz->commit_object(event->get_id(), "Add"), OmErrC_ok) << last_error();
        return event;
    }

    // One viewer serves all show() calls of a test. A later call loads another prayer into it, so
    // the tests take the page pointer anew from each call.
    OmDEntryViewQt m_viewer;
};

TEST_F(PrayerViewTest, ShowsThePrayerAndCountsAsItsReview)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* ann = add_person("Ann Lee");
    OmDPrayer* prayer = add_prayer(*type, "Ann's new job", 5.0, ann->get_id());
    ASSERT_EQ(m_ririz->edit_object(prayer->get_id(), false, -1), OmErrC_ok);
    prayer->set_text("She starts on Monday.");
    // The mark is set and asserted before the page opens; otherwise the check that showing removes
    // it would also pass for a prayer that had no mark.
    prayer->mark_needs_review();
    ASSERT_EQ(m_ririz->commit_object(prayer->get_id(), "Edit"), OmErrC_ok);
    ASSERT_TRUE(prayer->needs_review());

    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(prayer->needs_review()) << "showing the prayer reviews it";
    EXPECT_EQ(page->summaryField->text().toStdString(), "Ann's new job");
    EXPECT_EQ(page->typeField->text().toStdString(), "Friends");
    EXPECT_EQ(page->personField->text().toStdString(), "Ann Lee");
    EXPECT_EQ(page->scheduleLabel->text().toStdString(), prayer->get_schedule().get_label());
    EXPECT_EQ(page->scheduleField->text().toStdString(), prayer->get_schedule().get_text());
    EXPECT_EQ(page->prayCheckbox->text().toStdString(), prayer->get_status());
    // Compared with the prayer's own answer instead of a fixed value, so the check holds whichever
    // way the schedule decides.
    EXPECT_EQ(page->prayCheckbox->isChecked(), prayer->needs_prayer(true, true));
    EXPECT_EQ(page->detailsField->toPlainText().toStdString(), "She starts on Monday.");
    EXPECT_EQ(page->creationLabel->text().left(3).toStdString(), "1/1");
    EXPECT_TRUE(page->creationLabel->text().contains("  Created: "));
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
    // false merely because a parent isn't shown.
    EXPECT_TRUE(page->historyList->isHidden()) << "no events or updates";
    EXPECT_TRUE(page->urlButton->isHidden()) << "no contact link for Ann";
    EXPECT_TRUE(page->get_shortcut_box()->isHidden()) << "no shortcuts";
    EXPECT_TRUE(page->emailButton->isFlat());
    grab(m_viewer, "prayer_view");
}

// The go-to-person button shows only when there is a person to go to.
TEST_F(PrayerViewTest, GoToPersonOnlyForAPrayerWithAPerson)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* alone = add_prayer(*type, "Rain for the farms");
    // Without a person argument the prayer's person id is negative, which is the state the hidden
    // button depends on.
    ASSERT_LT(alone->get_person(), 0);
    OmDPrayerViewQt* page = show(*alone);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->goPersonButton->isHidden());
    EXPECT_TRUE(page->personField->text().isEmpty());
    grab(m_viewer, "prayer_view_no_person");

    OmDPerson* ann = add_person("Ann Lee");
    OmDPrayer* hers = add_prayer(*type, "Ann's exams", 5.0, ann->get_id());
    page = show(*hers);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->goPersonButton->isHidden());
}

TEST_F(PrayerViewTest, AutomaticChoiceNeedingReviewBecomesAChoiceByHand)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Health");
    ASSERT_EQ(m_ririz->edit_object(prayer->get_id(), false, -1), OmErrC_ok);
    // Both conditions are needed together, the automatic selection and the open review; showing
    // the prayer then turns the selection into a manual one, stored as 1.
    mgr().set_autoselected(true, *prayer);
    prayer->mark_needs_review();
    ASSERT_EQ(m_ririz->commit_object(prayer->get_id(), "Edit"), OmErrC_ok);
    ASSERT_TRUE(prayer->get_autoselected());
    show(*prayer);
    EXPECT_EQ(prayer->get_manualselected(), 1);
    EXPECT_EQ(prayer->get_status(), "Will pray ");
}

// The events are added as Packing, Viewing and the update comes last, yet Viewing must end up in
// the bottom row. Row order therefore can't be the order of adding.
TEST_F(PrayerViewTest, HistoryListsOpenEventsThenUpdatesThenCompleteEvents)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Move house");
    const OmDate today = local(2027, 3, 15, 9, 0, 0);
    const OmDate later = local(2027, 3, 20, 9, 0, 0);
    const OmDate earlier = local(2027, 3, 1, 9, 0, 0);
    linked_event(*prayer, "Packing", later, false);
    linked_event(*prayer, "Viewing", earlier, true);
    add_update(*prayer, "Found a flat", today, OmDuration(3600));
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->historyList->isHidden());
    ASSERT_EQ(page->historyList->topLevelItemCount(), 3);
    // Today's entries show their time, the others their date.
    const struct {
        std::string date;
        const char* summary;
    } rows[] = {{later.to_string("%F"), "Packing"},
                {today.to_string("%T"), "Found a flat"},
                {earlier.to_string("%F"), "Viewing"}};
    // If the date and time forms of today came out alike, the check of row 1 couldn't tell which
    // of them the list shows.
    ASSERT_NE(rows[1].date, today.to_string("%F"));
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* row = page->historyList->topLevelItem(i);
        EXPECT_EQ(row->text(0).toStdString(), rows[i].date) << i;
        EXPECT_EQ(row->text(1).toStdString(), rows[i].summary) << i;
        EXPECT_FALSE(row->icon(1).isNull()) << i;
        EXPECT_FALSE(page->historyList->isColumnHidden(1));
    }
    grab(m_viewer, "prayer_view_history");
}

TEST_F(PrayerViewTest, UrgencyButtonsStopAtOneAndWidenARepeatingSchedule)
{
    OmDPrayerType* type = add_type("Friends");
    struct Case {
        double start;
        bool add;
        double expected;
    };
    // A press moves the urgency by 1: 5.0 goes to 4.0 or 6.0, and 99.0 to 100.0. Lowering works
    // only from above 1, so 1.0 and 0.5 stay as they are, while 1.5 still loses a full step and
    // lands on 0.5.
    for (const Case& c : {Case{1.0, false, 1.0}, Case{0.5, false, 0.5}, Case{1.5, false, 0.5},
                          Case{5.0, false, 4.0}, Case{5.0, true, 6.0}, Case{99.0, true, 100.0}}) {
        OmDPrayer* prayer = add_prayer(*type, "Urgent", c.start);
        OmDPrayerViewQt* page = show(*prayer);
        ASSERT_NE(page, nullptr);
        if (c.add) {
            // Emits the signal directly, without a real mouse press; only slots connected to
            // pressed() run, not those waiting for clicked().
            page->addButton->pressed();
        } else {
            page->subtractButton->pressed();
        }
        EXPECT_DOUBLE_EQ(prayer->get_schedule().get_urgency(), c.expected) << c.start;
        EXPECT_EQ(page->scheduleField->text().toStdString(), prayer->get_schedule().get_text());
    }

    OmDPrayer* weekly = add_prayer(*type, "Weekly");
    ASSERT_EQ(m_ririz->edit_object(weekly->get_id(), false, -1), OmErrC_ok);
    // The rule is a reference into the weekly prayer's schedule, so it is changed between
    // edit_object() and commit_object().
    OmDateRepeat& rule = weekly->edit_schedule().edit_repeat();
    rule.set_type(OmDateRepeat::Repeat_Weeks);
    rule.set_interval(2);
    ASSERT_EQ(m_ririz->commit_object(weekly->get_id(), "Edit"), OmErrC_ok);
    ASSERT_TRUE(weekly->get_schedule().get_repeat().is_repeating());
    // Both values are read after the commit, as the starting point for the presses below.
    const double urgency = weekly->get_schedule().get_urgency();
    const int interval = weekly->get_schedule().get_repeat().get_interval();
    OmDPrayerViewQt* page = show(*weekly);
    ASSERT_NE(page, nullptr);
    // With a repeating schedule the buttons change the interval and leave the urgency alone. From
    // 2 weeks, one press of add gives 3, and two of subtract go through 2 to 1, which is interval
    // - 1.
    page->addButton->pressed();
    EXPECT_EQ(weekly->get_schedule().get_repeat().get_interval(), interval + 1);
    page->subtractButton->pressed();
    page->subtractButton->pressed();
    EXPECT_EQ(weekly->get_schedule().get_repeat().get_interval(), interval - 1);
    EXPECT_DOUBLE_EQ(weekly->get_schedule().get_urgency(), urgency);
}

TEST_F(PrayerViewTest, TodaysChoiceAndCount)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Exams");
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    // setChecked() emits no clicked(), so the page has to react to the change of state itself. The
    // box must start unchecked, or no change would be signalled.
    page->prayCheckbox->setChecked(true);
    EXPECT_EQ(prayer->get_manualselected(), 1);
    EXPECT_TRUE(page->prayCheckbox->isChecked());
    EXPECT_FALSE(page->countField->isHidden());

    struct Case {
        const char* text;
        int count;
        const char* label;
    };
    // An empty field counts as 1, while a typed 0 is kept as 0. The label is plural from 2
    // upwards, with a leading space that the singular form lacks.
    for (const Case& c : {Case{"3", 3, " times today."}, Case{"", 1, "time today."},
                          Case{"0", 0, "time today."}, Case{"2", 2, " times today."}}) {
        page->countField->setText(c.text);
        EXPECT_EQ(prayer->get_prayercount(), c.count) << c.text;
        EXPECT_EQ(page->countLabel->text().toStdString(), c.label) << c.text;
    }
    // Text the field would refuse, handed to the slot straight away.
    page->count_set("x2");
    // The count stood at 2 after the last case, so 0 shows that the text was read as no number and
    // not just ignored.
    EXPECT_EQ(prayer->get_prayercount(), 0);

    page->prayCheckbox->setChecked(false);
    // Unchecking is stored as a choice by hand as well: 2, where checking gave 1.
    EXPECT_EQ(prayer->get_manualselected(), 2);
    EXPECT_FALSE(page->prayCheckbox->isChecked());
    EXPECT_TRUE(page->countField->isHidden());
}

TEST_F(PrayerViewTest, FocusSetThenDatedOnASecondPressThenCleared)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Interview");
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(prayer->is_focus());
    page->focusButton->click();
    EXPECT_TRUE(prayer->is_focus());
    EXPECT_TRUE(page->focusButton->isChecked());
    // The running timer is what makes the next press mean "choose a date" instead of "clear the
    // focus".
    EXPECT_TRUE(page->get_focus_timer().isActive());

    // A second press while the timer runs opens the date chooser.
    int chooser = 0;
    // The answer is queued first because the click doesn't return until the modal dialog has
    // closed. Counting in the callback proves that the chooser opened.
    answer_dialog<OmDialogQt>(OmErrC_okCancel, [&](OmDialogQt&) { ++chooser; });
    page->focusButton->click();
    EXPECT_EQ(chooser, 1);
    EXPECT_TRUE(prayer->is_focus());
    // A click flips a checkable button, so after the cancelled chooser the page has to bring it
    // back in line with the prayer, which is still in focus.
    EXPECT_TRUE(page->focusButton->isChecked());

    const OmDate end = local(2027, 3, 20, 23, 59, 0);
    page->focus_set(end);
    EXPECT_TRUE(prayer->is_focus());
    page->focus_set(OmDateUtils::invalid_date());
    EXPECT_TRUE(prayer->is_focus()) << "an invalid date changes nothing";

    // Ends the waiting time by hand: the timer is stopped and its slot called directly. The next
    // press then counts as a new first press and clears the focus, with no real delay in the test.
    page->get_focus_timer().stop();
    page->focus_timer();
    page->focusButton->click();
    EXPECT_FALSE(prayer->is_focus());
    EXPECT_FALSE(page->focusButton->isChecked());
}

TEST_F(PrayerViewTest, FourShortcutsAreButtonsFiveGiveAMoreMenu)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayer* prayer = add_prayer(*type, "Health");
    for (const char* name : {"Answered", "Better", "Call", "Doctor"}) {
        add_shortcut(name, type);
    }
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->get_shortcut_box()->isHidden());
    std::vector<QPushButton*> buttons = shortcut_buttons(*page);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(page->get_shortcut_menu(), nullptr);

    add_shortcut("Easter", type);
    // The shortcut was added while the page was open, so the page must be refreshed before its
    // buttons can change.
    ASSERT_EQ(page->update_display(), OmErrC_ok);
    buttons = shortcut_buttons(*page);
    // Still four, but now three shortcuts and "More". The fourth shortcut, Doctor, has moved into
    // the menu together with the new fifth one, since "More" takes up a place itself.
    ASSERT_EQ(buttons.size(), 4u);
    QPushButton* more = nullptr;
    for (QPushButton* b : buttons) {
        if (b->text() == "More") {
            more = b;
        }
    }
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->menu(), nullptr);
    const QList<QAction*> actions = more->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text().toStdString(), "Doctor");
    EXPECT_EQ(actions[1]->text().toStdString(), "Easter");
    grab(m_viewer, "prayer_view_shortcuts");
}

TEST_F(PrayerViewTest, AShortcutIsAppliedByItsNameTheFirstOfTwins)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPrayerType* other = add_type("Family");
    OmDPrayer* prayer = add_prayer(*type, "Health", 5.0);
    OmDPrayerShortcut* first = add_shortcut("Boost", type);
    first->edit_schedule().set_urgency(3.0);
    first->set_modfunction(10);
    OmDPrayerShortcut* twin = add_shortcut("Boost", type);
    // The twin would change the type and the first one the urgency, so the result shows which of
    // the two was applied.
    twin->set_newtype(other->get_id());
    OmDPrayerViewQt* page = show(*prayer);
    ASSERT_NE(page, nullptr);
    std::vector<QPushButton*> buttons = shortcut_buttons(*page);
    ASSERT_EQ(buttons.size(), 2u);
    // Presses the second "Boost". The unchanged type alone would also fit a press that did
    // nothing; the urgency going from 5.0 to 8.0 with the first shortcut's 3.0 shows that the
    // first was applied.
    buttons[1]->click();
    EXPECT_EQ(prayer->get_type(), type->get_id()) << "the twin is never applied";
    EXPECT_DOUBLE_EQ(prayer->get_schedule().get_urgency(), 8.0);
}

TEST_F(PrayerViewTest, EmailButtonTurnsRedAfterAnEditUntilTheDialogOpens)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* ann = add_person_with_email("Ann Lee", "ann@example.com");
    OmDPrayer* prayer = add_prayer(*type, "Health");
    OmDPrayer* mailed = add_prayer(*type, "Travel");
    mailed->set_email({ann->get_id()});
    OmDPrayerShortcut* edits = add_shortcut("Note", type);
    edits->set_addupdate(true);

    // The order matters: mailed comes last, so its page, with the red button, is the one still
    // open after the loop.
    for (OmDPrayer* p : {prayer, mailed}) {
        OmDPrayerViewQt* page = show(*p);
        ASSERT_NE(page, nullptr);
        // The update editor the shortcut opens is cancelled.
        answer_dialog<OmDialogQt>(OmErrC_okCancel, [](OmDialogQt&) {});
        std::vector<QPushButton*> buttons = shortcut_buttons(*page);
        ASSERT_EQ(buttons.size(), 1u);
        buttons[0]->click();
        // The edit is pending for both prayers, even though the update editor was cancelled. Only
        // the prayer with recipients turns the button red, once the display is updated.
        EXPECT_TRUE(page->is_email_pending());
        ASSERT_EQ(page->update_display(), OmErrC_ok);
        const bool red = p == mailed;
        EXPECT_EQ(page->emailButton->isFlat(), !red);
        EXPECT_EQ(page->emailButton->styleSheet().contains("red"), red);
    }
    // The loop's page pointer is gone with its scope, so the page is taken from the viewer again.
    auto* page = dynamic_cast<OmDPrayerViewQt*>(m_viewer.get_page());
    ASSERT_NE(page, nullptr);
    grab(m_viewer, "prayer_view_email_pending");

    // Cancelled: the recipients stay; the button is plain again all the same.
    answer_dialog<OmDPrayerEmailQt>(OmErrC_okCancel, [](OmDPrayerEmailQt&) {});
    page->emailButton->click();
    // Opening the dialog is enough to clear the pending state, whatever the answer; cancelling
    // only keeps the recipients from changing.
    EXPECT_FALSE(page->is_email_pending());
    EXPECT_TRUE(page->emailButton->isFlat());
    EXPECT_EQ(mailed->get_email(), std::vector<int>{ann->get_id()});
}

} // namespace
