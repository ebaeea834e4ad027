// The viewer's group page: members with their counts and contact icon, the
// schedule and type rows, adding members, deleting (refused with members)
// and the prayers e-mailed to the members.
#include "common/omuserevents.h"
#include "prayerscreenfixture.h"

#include "LibDate/date/omdateutils.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryviewdlgqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/omdgroupviewqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QLabel>
#include <QSignalSpy>

namespace
{

using prayertest::PrayerScreenFixture;

// Puts a group into the entry viewer and works on the page that the viewer makes for it. show()
// must come first, since it initialises the viewer and finds the page; the tests then call the
// page's handlers directly and watch the stored group and persons, the rows and the viewer's
// widget_closed signal. Deletion, closing and storing e-mail recipients finish after the handler
// returns, so those checks wait for the events. The group shown also becomes the static current
// prayer group.
class GroupViewTest : public PrayerScreenFixture
{
protected:
    void SetUp() override
    {
        PrayerScreenFixture::SetUp();
        // The tests count the messages and read the last one, so the log must start empty.
        om_messagebox_test_messages().clear();
    }
    OmDGroupViewQt* show(OmDGroup& group)
    {
        EXPECT_EQ(m_viewer.initialise(*m_ririz, OmId(group.get_id()), false), OmErrC_ok)
            << last_error();
        // The cast gives null when the viewer chose another kind of page, which is why the callers
        // assert the result.
        auto* page = dynamic_cast<OmDGroupViewQt*>(m_viewer.get_page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Membership is stored with the person, not with the group, so it is the person who is edited
    // and committed. An empty email leaves the address as it was.
    void join(OmDPerson& person, const OmDGroup& group, const std::string& email = "")
    {
        ASSERT_EQ(m_ririz->edit_object(person.get_id(), false, -1), OmErrC_ok);
        person.add_group(group.get_id());
        if (!email.empty()) {
            ASSERT_EQ(person.set_email(email), OmErrC_ok);
        }
        ASSERT_EQ(m_ririz->commit_object(person.get_id(), "Edit"), OmErrC_ok) << last_error();
    }
    // add_prayer() has already committed the prayer, so the group and the contact mark go in by a
    // second edit.
    OmDPrayer* prayer_in(const OmDPrayerType& type, const std::string& title, int person, int group,
                         bool contact)
    {
        OmDPrayer* p = add_prayer(type, title, 5.0, person);
        EXPECT_EQ(m_ririz->edit_object(p->get_id(), false, -1), OmErrC_ok);
        p->set_prayergroup(group);
        p->set_contact(contact);
        EXPECT_EQ(m_ririz->commit_object(p->get_id(), "Edit"), OmErrC_ok) << last_error();
        return p;
    }
    // Texts of one column from top to bottom; a placeholder row would be included.
    static std::vector<std::string> rows(const OmDGroupViewQt& page, int column)
    {
        std::vector<std::string> out;
        for (int i = 0; i < page.personList->topLevelItemCount(); ++i) {
            out.push_back(page.personList->topLevelItem(i)->text(column).toStdString());
        }
        return out;
    }

    OmDEntryViewQt m_viewer;
};

TEST_F(GroupViewTest, EmptyGroupShowsThePlaceholderAndIsDeletedAfterTheQuestion)
{
    OmDGroup* group = add_group("Choir");
    const int id = group->get_id();
    ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok);
    // With its schedule off, the page shows "Not Set" for the urgency.
    group->set_useschedule(false);
    ASSERT_EQ(m_ririz->commit_object(id, "Edit"), OmErrC_ok);
    OmDGroupViewQt* page = show(*group);
    ASSERT_NE(page, nullptr);
    // Showing the page is enough to make the group current.
    EXPECT_EQ(OmDPrayer::get_currentgroup(), id);
    EXPECT_EQ(page->nameField->text().toStdString(), "Choir");
    EXPECT_EQ(page->urgencyField->text().toStdString(), "Not Set");
    // isHidden() tells whether the field was hidden itself; the viewer has not been shown yet, so
    // isVisible() would be false for any field.
    EXPECT_TRUE(page->prayerTypeField->isHidden());
    EXPECT_TRUE(page->prayerTypeLabel->isHidden());
    ASSERT_EQ(page->personList->topLevelItemCount(), 1);
    QTreeWidgetItem* row = page->personList->topLevelItem(0);
    EXPECT_EQ(row->text(0).toStdString(), "Press '+' to add people to the list...");
    // The id -1 marks the placeholder as no person.
    EXPECT_EQ(row->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(row->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(row->isFirstColumnSpanned());
    grab(m_viewer, "group_view_empty");

    QSignalSpy closed(&m_viewer, &OmWidgetQt::widget_closed);
    // The first round declines the question, and the group has to survive it.
    answer_message(OmMessageBox::C_Cancel);
    page->delete_pressed();
    // The answer is used up later than the press. The events after it are run too, so that a wrong
    // deletion would have happened before the lookup.
    ASSERT_TRUE(wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete Choir?");
    EXPECT_NE(m_ririz->personC().get_group_id(id), nullptr);
    answer_message(OmMessageBox::C_Delete);
    page->delete_pressed();
    ASSERT_TRUE(wait_until([&] { return m_ririz->personC().get_group_id(id) == nullptr; }));
    // The page closes after the group is gone, so this is a second wait.
    ASSERT_TRUE(wait_until([&] { return !closed.isEmpty(); }));
    // The first argument of the signal is the result, which tells the owner of the viewer that the
    // entry was deleted.
    EXPECT_EQ(closed.front().front().toInt(), OmErrC_okDelete);
}

TEST_F(GroupViewTest, MembersShowTheirCountsAndContactIconAndBlockDeletion)
{
    OmDPrayerType* type = add_type("Daily");
    OmDGroup* choir = add_group("Choir");
    OmDGroup* other = add_group("Other");
    OmDPerson* ann = add_person("Ann Smith");
    OmDPerson* bob = add_person("Bob Jones");
    add_person("Carl Outside");
    // Bob joins before Ann, yet Ann comes first in the list.
    join(*bob, *choir);
    join(*ann, *choir);
    prayer_in(*type, "One", ann->get_id(), choir->get_id(), false);
    prayer_in(*type, "Two", ann->get_id(), choir->get_id(), false);
    // A contact prayer that belongs to another group: it must not raise Ann's count for the choir.
    prayer_in(*type, "Call", ann->get_id(), other->get_id(), true);
    prayer_in(*type, "Visit", bob->get_id(), other->get_id(), true);
    ASSERT_EQ(m_ririz->edit_object(choir->get_id(), false, -1), OmErrC_ok);
    choir->set_prayertype(type->get_id());
    ASSERT_EQ(m_ririz->commit_object(choir->get_id(), "Edit"), OmErrC_ok);

    OmDGroupViewQt* page = show(*choir);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rows(*page, 0), (std::vector<std::string>{"Ann Smith", "Bob Jones"}));
    // Ann has two prayers in the choir, "One" and "Two"; "Call" belongs to Other. Bob has none
    // there and gets a blank, not "0".
    EXPECT_EQ(rows(*page, 1), (std::vector<std::string>{"2", ""}));
    // Both have an icon, although their contact prayers belong to Other.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(page->personList->topLevelItem(i)->icon(1).isNull()) << i;
    }
    EXPECT_FALSE(page->prayerTypeField->isHidden());
    EXPECT_EQ(page->prayerTypeField->text().toStdString(), "Daily");
    EXPECT_EQ(page->urgencyField->text().toStdString(), choir->get_schedule().get_text());
    grab(m_viewer, "group_view");

    // No answer is queued: the group has members, so a notice comes instead of a question.
    page->delete_pressed();
    ASSERT_EQ(om_messagebox_test_messages().size(), 1u);
    EXPECT_EQ(om_messagebox_test_messages().back(),
              "Choir still has members.   You need to remove them before trying again.");
    EXPECT_NE(m_ririz->personC().get_group_id(choir->get_id()), nullptr);
}

// -1 stands for nobody and adds nothing. Choosing Ann twice leaves one membership and one row.
TEST_F(GroupViewTest, ChosenPersonJoinsTheGroupOnce)
{
    OmDGroup* choir = add_group("Choir");
    OmDPerson* ann = add_person("Ann Smith");
    OmDGroupViewQt* page = show(*choir);
    ASSERT_NE(page, nullptr);
    page->person_selected(OmId(-1));
    EXPECT_TRUE(ann->get_groups().empty());
    for (int i = 0; i < 2; ++i) {
        page->person_selected(OmId(ann->get_id()));
    }
    EXPECT_EQ(ann->get_groups(), std::vector<int>{choir->get_id()});
    EXPECT_EQ(rows(*page, 0), std::vector<std::string>{"Ann Smith"});
}

TEST_F(GroupViewTest, AddPicksAMemberFromThePersonList)
{
    OmDGroup* choir = add_group("Choir");
    add_person("Ann Smith");
    OmDPerson* bob = add_person("Bob Jones");
    OmDGroupViewQt* page = show(*choir);
    ASSERT_NE(page, nullptr);
    answer_dialog<OmDPersonListQt>(OmErrC_ok, [&](OmDPersonListQt& list) {
        EXPECT_EQ(list.selectLabel->text().toStdString(),
                  "Select a person to add to the group,\nor '+' to add a new person.");
        // The group is still the current one while the list is open.
        EXPECT_EQ(OmDPrayer::get_currentgroup(), choir->get_id());
        // Clicking the row is what chooses Bob; the list's own OK button is not used.
        ASSERT_TRUE(omtest::click_item(list.personList,
                                       list.personList->get_item(OmId(bob->get_id(), -1, -1))));
    });
    page->add_pressed();
    // Checked right after the press, since add_pressed() returns only when the choice has been
    // stored.
    EXPECT_EQ(bob->get_groups(), std::vector<int>{choir->get_id()});
    EXPECT_EQ(rows(*page, 0), std::vector<std::string>{"Bob Jones"});
}

// The full person list opens in browse mode with its own prompt, the
// group being the current prayer group; a member picked in the list opens
// in an entry view dialog.
TEST_F(GroupViewTest, PeopleListAndOpeningAMember)
{
    OmDGroup* choir = add_group("Choir");
    OmDPerson* ann = add_person("Ann Smith");
    add_person("Carl Outside");
    join(*ann, *choir);
    OmDGroupViewQt* page = show(*choir);
    ASSERT_NE(page, nullptr);
    std::string prompt;
    int current = -1;
    // The prompt and the group are copied out here, because the list is open only while the
    // callback runs.
    answer_dialog<OmDPersonListQt>(OmErrC_okCancel, [&](OmDPersonListQt& list) {
        prompt = list.selectLabel->text().toStdString();
        current = OmDPrayer::get_currentgroup();
    });
    page->people_pressed();
    EXPECT_EQ(prompt, "Select a non group member to add a prayer for.");
    EXPECT_EQ(current, choir->get_id());

    const OmDEntry* opened = nullptr;
    answer_dialog<OmDEntryViewDlgQt>(OmErrC_okCancel, [&](OmDEntryViewDlgQt& dialog) {
        opened = dialog.entryView->get_entry();
    });
    // The click below goes to a tree on the screen, so the window that holds the page is shown
    // first.
    page->window()->show();
    ASSERT_TRUE(omtest::click_item(page->personList,
                                   page->personList->get_item(OmId(ann->get_id(), -1, -1))));
    // Compares addresses: the dialog shows the stored person itself.
    EXPECT_EQ(opened, ann);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// Cancel and a plain ok leave the page open; okFinished closes it and is passed on as its result.
TEST_F(GroupViewTest, OnlyAFinishedGroupPrayerClosesThePage)
{
    OmDGroup* choir = add_group("Choir");
    OmDGroupViewQt* page = show(*choir);
    ASSERT_NE(page, nullptr);
    QSignalSpy closed(&m_viewer, &OmWidgetQt::widget_closed);
    page->prayer_closed(OmErrC_okCancel);
    page->prayer_closed(OmErrC_ok);
    // Closing arrives through events, so an empty spy proves something only after they have run.
    QApplication::processEvents();
    EXPECT_TRUE(closed.isEmpty());
    page->prayer_closed(OmErrC_okFinished);
    ASSERT_TRUE(wait_until([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(closed.front().front().toInt(), OmErrC_okFinished);
}

TEST_F(GroupViewTest, EmailGoesToMembersWithAddressesAndKeepsTheAcceptedList)
{
    OmDPrayerType* type = add_type("Daily");
    OmDGroup* choir = add_group("Choir");
    OmDPerson* ann = add_person("Ann Smith");
    OmDPerson* bob = add_person("Bob Jones");
    join(*ann, *choir, "ann@example.com");
    // Bob joins without an address and must therefore be missing from the recipients.
    join(*bob, *choir);
    OmDGroupViewQt* page = show(*choir);
    ASSERT_NE(page, nullptr);
    // The heading holds today's date, so it is built in the same way as the page builds it.
    const std::string heading =
        "Prayers for Choir on " + OmDateUtils::now().to_string("%D") + "\n\n";
    // Without prayers the text is the heading alone.
    EXPECT_EQ(page->email_text(), heading);
    const OmDPrayer* health = prayer_in(*type, "Health", ann->get_id(), choir->get_id(), false);
    // The prayer was added after the page was shown, so the text has to be put together at each
    // call. A line of "=" comes before the prayer.
    EXPECT_EQ(page->email_text(), heading + "===================================\n" +
                                      m_ririz->prayerC().get_text(*health, false));

    answer_dialog<OmDPrayerEmailQt>(OmErrC_okCancel, [&](OmDPrayerEmailQt&) {
        // Read while the dialog is open: the page offers only Ann, the member with an address.
        EXPECT_EQ(page->get_recipients(), std::vector<int>{ann->get_id()});
    });
    page->email_pressed();
    // The offered recipients are not kept by the group until the dialog is accepted.
    EXPECT_TRUE(choir->get_email().empty()) << "a cancelled e-mail stores nothing";
    // Accepts the preset ticks; the fixture's hook takes the link, so no mail program starts.
    answer_dialog<OmDPrayerEmailQt>(OmErrC_ok, [](OmDPrayerEmailQt&) {});
    page->email_pressed();
    // The list is stored after email_pressed() returns, hence the wait.
    ASSERT_TRUE(wait_until([&] { return !choir->get_email().empty(); }));
    EXPECT_EQ(choir->get_email(), std::vector<int>{ann->get_id()});
}

} // namespace
