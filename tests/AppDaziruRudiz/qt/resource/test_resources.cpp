// The resource list and editor, the time type list and editor, and the
// change of user, driven through their slots and scripted answers.
#include "resdlgfixture.h"

#include "AppDaziruRudiz/qt/main/loginqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/resource/resourcesqt.h"
#include "AppDaziruRudiz/qt/resource/timetypemgrqt.h"
#include "AppDaziruRudiz/qt/resource/timetypeqt.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace
{

// Works on the m_project that ResDlgFixture supplies. The tests below change it directly or
// through the dialogs and then read it back with these two helpers.
class ResourcesTest : public ResDlgFixture
{
protected:
    // A deleted resource stays known by id (for undo) but leaves the list.
    static bool listed(const Zizev& project, int id)
    {
        // Walking the list by index, rather than looking the id up, is what makes a deleted
        // resource count as absent.
        for (int i = 0; i < project.get_nresources(); ++i) {
            if (project.get_resource_by_index(i)->get_id() == id) {
                return true;
            }
        }
        return false;
    }
    // Gives null when no resource has the name; the cancelled add relies on that.
    Resource* named(const std::string& name) const { return m_project->get_resource_by_name(name); }
};

TEST_F(ResourcesTest, ListIsSortedByNameWithDates)
{
    // Added out of order, zed before amy, so a list in order of creation would fail the sort
    // check.
    Resource* zed = add_resource(*m_project, "zed");
    add_resource(*m_project, "amy");
    zed->set_startdate(pdate(2027, 2, 1));
    auto list = own(new ResourcesQt(*m_project, nullptr));
    ASSERT_EQ(list->update_display(), OmErrC_ok);
    std::vector<std::string> names = rows(*list->resourceList);
    // A sort check passes trivially on fewer than two rows, so their number is checked first. It
    // is a lower bound because the project may hold other resources.
    ASSERT_GE(names.size(), 2U);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Rows are keyed by the object id in the first part of OmId, with -1 in the other two.
    QTreeWidgetItem* zedRow = list->resourceList->get_item(OmId(zed->get_id(), -1, -1));
    ASSERT_NE(zedRow, nullptr);
    // The expected text is built with the same "%E" format the column uses. Column 2 stays empty
    // because zed was given a start date and nothing else.
    EXPECT_EQ(zedRow->text(1).toStdString(), pdate(2027, 2, 1).to_string("%E"));
    EXPECT_TRUE(zedRow->text(2).isEmpty());
    list->resize(548, 406);
    shoot(*list, "resources");
}

TEST_F(ResourcesTest, AddEditAndCancel)
{
    const int before = m_project->get_nresources();
    auto list = own(new ResourcesQt(*m_project, nullptr));
    // Add then Cancel: no new resource.
    answer_dialog<ResourceQt>(OmErrC_okCancel,
                              [](ResourceQt& d) { d.nameField->setText("ghost"); });
    // The answer has to be queued before this call: the checks follow at once, so the editor has
    // been opened, filled and closed by the time it returns.
    list->add_pressed();
    EXPECT_EQ(m_project->get_nresources(), before);
    EXPECT_EQ(named("ghost"), nullptr);
    // The Work time type has to be there even though the add itself was cancelled.
    EXPECT_NE(m_project->get_timetype_by_name(TimeType::C_Work), nullptr);

    // Add then OK: a new resource with its dates and a calendar of its own.
    answer_dialog<ResourceQt>(OmErrC_ok, [this](ResourceQt& d) {
        d.nameField->setText("bea");
        d.startField->setText(QString::fromStdString(pdate(2027, 1, 11).to_string("%E")));
        shoot(d, "resource_editor");
    });
    list->add_pressed();
    Resource* bea = named("bea");
    ASSERT_NE(bea, nullptr);
    // start_day reduces the stored start to its day, so the check does not depend on a time of day
    // within it.
    EXPECT_EQ(OmDateUtils::start_day(bea->get_startdate()), pdate(2027, 1, 11));
    // No end was typed, and an unset date is one whose is_ok() is false.
    EXPECT_FALSE(bea->get_enddate().is_ok());
    EXPECT_TRUE(bea->get_calendar().default_created());
    ASSERT_NE(list->resourceList->get_item(OmId(bea->get_id(), -1, -1)), nullptr);

    // Edit: clearing a date removes it; the name is taken as typed.
    bea->set_enddate(pdate(2027, 6, 1));
    select(*list->resourceList, OmId(bea->get_id(), -1, -1));
    answer_dialog<ResourceQt>(OmErrC_ok, [](ResourceQt& d) {
        // The end date was set on the resource with no refresh of the list, so a filled field
        // shows that the editor reads the resource itself.
        EXPECT_FALSE(d.endField->text().isEmpty());
        d.endField->setText("");
        d.nameField->setText("Bea B");
    });
    list->edit_pressed();
    EXPECT_EQ(bea->get_username(), "Bea B");
    EXPECT_FALSE(bea->get_enddate().is_ok());
    // The id is unchanged by the edit, so the same key finds the row. Its new text shows that
    // edit_pressed refreshes the list, as no update_display is called here.
    EXPECT_EQ(list->resourceList->get_item(OmId(bea->get_id(), -1, -1))->text(0).toStdString(),
              "Bea B");

    // Nothing selected: edit and delete do nothing.
    list->resourceList->m_selected.clear();
    list->edit_pressed();
    list->delete_pressed();
    // Lets pending events run first, so that a question raised late would still be caught by the
    // check.
    settle();
    EXPECT_TRUE(om_messagebox_test_messages().empty());
}

TEST_F(ResourcesTest, DeleteAsksByUseAndAnswer)
{
    Resource* idle = add_resource(*m_project, "idle");
    Resource* busy = add_resource(*m_project, "busy");
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', "Job");
    RirizEntry* sub = add_entry(*m_project, task, 'T', "Sub");
    // This assignment is what makes busy count as used; idle gets no work and so gets the plain
    // question.
    sub->edit_props().set_resource_orig(busy->get_id());
    ASSERT_EQ(m_project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    auto list = own(new ResourcesQt(*m_project, nullptr));
    ASSERT_EQ(list->update_display(), OmErrC_ok);
    struct Case {
        Resource* who;
        const char* answer;
        std::string text;
        bool gone;
    };
    const int busyId = busy->get_id();
    // The order matters: busy is refused first and must survive, so that the third case still has
    // something to delete. idle is never removed.
    const Case cases[] = {
        {idle, OmMessageBox::C_No, "Are you sure you want to remove idle?", false},
        {busy, OmMessageBox::C_No,
         "busy is assigned tasks or has worked on tasks.\nAre you sure you want to remove them?",
         false},
        {busy, OmMessageBox::C_Yes,
         "busy is assigned tasks or has worked on tasks.\nAre you sure you want to remove them?",
         true},
    };
    for (const Case& c : cases) {
        // The id is taken before the delete, because c.who is not to be followed once the answer
        // was Yes.
        const int id = c.who->get_id();
        select(*list->resourceList, OmId(id, -1, -1));
        answer_message(c.answer);
        list->delete_pressed();
        settle();
        EXPECT_EQ(last_message(), c.text);
        // For idle with No, listed gives true, so !listed is false and equals gone. After Yes for
        // busy both sides are true. The row in the list must agree.
        EXPECT_EQ(!listed(*m_project, id), c.gone) << c.text;
        EXPECT_EQ(list->resourceList->get_item(OmId(id, -1, -1)) == nullptr, c.gone);
    }
    // Work of a deleted resource falls back to the parent's resource instead of keeping the dead
    // id.
    EXPECT_EQ(sub->get_props().get_resource_orig(), Resource::C_ParentResourceId);
    EXPECT_FALSE(listed(*m_project, busyId));
}

TEST_F(ResourcesTest, EditorKeysActAsButtons)
{
    Resource* r = add_resource(*m_project, "key");
    // The editor is built here without the list, so the test itself puts the existing resource
    // into edit first; Escape then has a state to go back to.
    ASSERT_EQ(m_project->edit_object(r->get_id(), false, -1), OmErrC_ok);
    auto* editor = new ResourceQt(*m_project, *r, nullptr);
    // Escape closes the editor. With deletion on close turned off, the unique_ptr stays the one
    // owner and get_result() can still be read afterwards.
    editor->set_delete_close(false);
    std::unique_ptr<ResourceQt> owned(editor);
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, omtest::C_EventWaitMs));
    editor->nameField->setText("changed");
    // The key goes to the name field, not to the dialog, so it must also work while the user is
    // typing.
    QTest::keyClick(editor->nameField, Qt::Key_Escape);
    EXPECT_EQ(r->get_username(), "key") << "Escape reverts";
    EXPECT_EQ(editor->get_result(), OmErrC_okCancel);
}

// Adds nothing to the fixture; it gives the time type tests a suite name of their own.
class TimeTypesTest : public ResDlgFixture
{
};

TEST_F(TimeTypesTest, AddRenameDeleteAndRefuseInUse)
{
    // Creates the Work type and a calendar that uses it, which the refused delete further down
    // depends on.
    ASSERT_EQ(m_project->setup_default_calendar(), OmErrC_ok);
    TimeType* work = m_project->get_timetype_by_name(TimeType::C_Work);
    ASSERT_NE(work, nullptr);
    add_timetype(*m_project, "Zeta");
    add_timetype(*m_project, "Admin");
    auto list = own(new TimeTypeMgrQt(*m_project, nullptr));
    ASSERT_EQ(list->update_display(), OmErrC_ok);
    std::vector<std::string> names = rows(*list->timeTypeList);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Counted after all the set-up, so that the cancelled add can be compared with it.
    const int count = m_project->get_ntimetypes();

    // Edit and Delete with nothing selected open and ask nothing.
    const std::size_t runs = OmWidgetMgrQt::test_log().size();
    list->timeTypeList->clearSelection();
    list->edit_pressed();
    list->delete_pressed();
    settle();
    // Comparing the log's length before and after works whatever was logged earlier.
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs);
    // Add, then Cancel: nothing new.
    answer_dialog<TimeTypeQt>(OmErrC_okCancel,
                              [](TimeTypeQt& d) { d.timeTypeField->setText("Gone"); });
    list->add_pressed();
    EXPECT_EQ(m_project->get_ntimetypes(), count);
    // Add with a name.
    answer_dialog<TimeTypeQt>(OmErrC_ok, [this](TimeTypeQt& d) {
        d.timeTypeField->setText("Meetings");
        shoot(d, "timetype_editor");
    });
    list->add_pressed();
    TimeType* meetings = m_project->get_timetype_by_name("Meetings");
    ASSERT_NE(meetings, nullptr);
    // Rename: sorted into place at once.
    select(*list->timeTypeList, OmId(meetings->get_id(), -1, -1));
    answer_dialog<TimeTypeQt>(OmErrC_ok, [](TimeTypeQt& d) {
        EXPECT_EQ(d.timeTypeField->text().toStdString(), "Meetings");
        d.timeTypeField->setText("Calls");
    });
    list->edit_pressed();
    EXPECT_EQ(meetings->get_name(), "Calls");
    // The vector is a copy of the rows, so it must be read again to see the rename.
    names = rows(*list->timeTypeList);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The sort check alone would also pass if the renamed row had vanished.
    EXPECT_NE(std::find(names.begin(), names.end(), "Calls"), names.end());

    // "Work" is used by the default calendar's work day: refused with the reason.
    select(*list->timeTypeList, OmId(work->get_id(), -1, -1));
    answer_message(OmMessageBox::C_Ok);
    list->delete_pressed();
    settle();
    std::string reason;
    // The expected wording is asked of the project, so the test does not repeat it and checks that
    // the list passes the reason on unaltered.
    EXPECT_TRUE(m_project->timetype_is_used(work->get_id(), &reason));
    EXPECT_EQ(last_message(), reason);
    EXPECT_NE(m_project->get_timetype_by_id(work->get_id()), nullptr);

    // An unused type: No keeps it, Yes removes it.
    const int calls = meetings->get_id();
    select(*list->timeTypeList, OmId(calls, -1, -1));
    answer_message(OmMessageBox::C_No);
    list->delete_pressed();
    settle();
    EXPECT_EQ(last_message(), "Are you sure you want to delete this time type?");
    EXPECT_NE(m_project->get_timetype_by_id(calls), nullptr);
    // Nothing is selected again: after No the row is still selected, so the second press asks
    // about the same type.
    answer_message(OmMessageBox::C_Yes);
    list->delete_pressed();
    settle();
    EXPECT_EQ(m_project->get_timetype_by_name("Calls"), nullptr);
    EXPECT_EQ(list->timeTypeList->get_item(OmId(calls, -1, -1)), nullptr);
    list->resize(422, 424);
    shoot(*list, "timetypes");
}

// In a project with a file every change is an undo step of its own: the
// new type as "Create Time Type", its name as "Edit Time Type", a rename as
// "Edit Time Type", the removal as "Delete Time Type"; a cancelled new
// type is taken away as "Cancel object creation".
TEST_F(TimeTypesTest, EachChangeIsAnUndoStepWithItsLabel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Replaces the fixture's project by one with a file in the temporary folder, so pointers into
    // the former project must not be used from here on.
    m_project = std::make_unique<Zizev>();
    ASSERT_EQ(m_project->create(dir.filePath("types.omp").toStdString(), false), OmErrC_ok)
        << last_raised().text;
    // Closes the set-up as a step of its own, keeping it apart from the steps checked below.
    m_project->complete_operation("Set up");
    auto list = own(new TimeTypeMgrQt(*m_project, nullptr));
    ASSERT_EQ(list->update_display(), OmErrC_ok);
    // Used just in the failure text, to show which label stood there before the add.
    const std::string before = m_project->get_undo_operation();

    answer_dialog<TimeTypeQt>(OmErrC_okCancel,
                              [](TimeTypeQt& d) { d.timeTypeField->setText("Dropped"); });
    list->add_pressed();
    EXPECT_EQ(m_project->get_timetype_by_name("Dropped"), nullptr);
    EXPECT_EQ(m_project->get_undo_operation(), "Cancel object creation")
        << "the new type taken away again, as the database names it (was " << before << ")";

    answer_dialog<TimeTypeQt>(OmErrC_ok, [](TimeTypeQt& d) { d.timeTypeField->setText("Calls"); });
    list->add_pressed();
    TimeType* calls = m_project->get_timetype_by_name("Calls");
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(m_project->get_undo_operation(), "Edit Time Type");
    ASSERT_TRUE(m_project->can_undo());
    // One undo takes back the name alone. The label then reads "Create Time Type", which proves
    // that adding made two steps, with the creation beneath the edit.
    ASSERT_EQ(m_project->undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_project->get_undo_operation(), "Create Time Type");
    ASSERT_EQ(m_project->redo(), OmErrC_ok) << last_raised().text;
    // Looked up afresh, since a pointer from before the undo and redo need not still be good.
    calls = m_project->get_timetype_by_name("Calls");
    ASSERT_NE(calls, nullptr);
    // Undo and redo were called on the project, not through the list, so the rows are rebuilt
    // before one is selected.
    ASSERT_EQ(list->update_display(), OmErrC_ok);

    select(*list->timeTypeList, OmId(calls->get_id(), -1, -1));
    answer_dialog<TimeTypeQt>(OmErrC_ok, [](TimeTypeQt& d) { d.timeTypeField->setText("Phone"); });
    list->edit_pressed();
    EXPECT_EQ(m_project->get_undo_operation(), "Edit Time Type");
    ASSERT_EQ(m_project->undo(), OmErrC_ok) << last_raised().text;
    EXPECT_NE(m_project->get_timetype_by_name("Calls"), nullptr) << "the rename undone";
    ASSERT_EQ(m_project->redo(), OmErrC_ok) << last_raised().text;
    TimeType* phone = m_project->get_timetype_by_name("Phone");
    ASSERT_NE(phone, nullptr);
    ASSERT_EQ(list->update_display(), OmErrC_ok);

    select(*list->timeTypeList, OmId(phone->get_id(), -1, -1));
    answer_message(OmMessageBox::C_Yes);
    list->delete_pressed();
    settle();
    EXPECT_EQ(m_project->get_timetype_by_name("Phone"), nullptr);
    EXPECT_EQ(m_project->get_undo_operation(), "Delete Time Type");
    // The project outlives this function but dir does not, so the file is let go before the folder
    // is removed.
    m_project->unload();
}

TEST_F(TimeTypesTest, EditorOfAMissingTypeOpensNothing)
{
    EXPECT_NE(TimeTypeQt::start_edit(*m_project, 987654, nullptr), OmErrC_ok);
    // Searches within the text, so wording around the message does not matter.
    EXPECT_NE(last_raised().text.find("Could not locate time type with ID 987654"),
              std::string::npos);
}

class LoginTest : public ResDlgFixture
{
protected:
    // Starts each login test with no resources, so that the tests decide whether there are none,
    // one or several. The base SetUp must run first, as it provides m_project.
    void SetUp() override
    {
        ResDlgFixture::SetUp();
        // Index 0 is deleted until the count reaches zero. The assertion leaves the function if a
        // delete fails, which keeps the loop from running forever.
        while (m_project->get_nresources() > 0) {
            ASSERT_EQ(m_project->delete_resource(m_project->get_resource_by_index(0)->get_id()),
                      OmErrC_ok);
        }
    }
};

// Records every id the slot receives, in order, so a test can check both the value and the number
// of calls. Being a QObject with a slot, it needs the moc output included at the end.
class UserReceiver : public QObject
{
    Q_OBJECT
public:
    std::vector<int> users;
public Q_SLOTS:
    void user_set(int user) { users.push_back(user); }
};

TEST_F(LoginTest, NoneOrOneResourceNeedsNoDialog)
{
    UserReceiver receiver;
    // The leading 1 is the mark that Qt's SLOT() macro puts before a slot's signature; the text
    // must match user_set(int).
    const OmSlotQt slot(&receiver, "1user_set(int)");
    int chosen = 42;
    // With no resources the given user 5 is not kept: chosen goes from 42 to -1, and the call
    // still counts as a success.
    EXPECT_EQ(LoginQt::login(*m_project, 5, slot, nullptr, chosen), OmErrC_ok);
    EXPECT_EQ(chosen, -1);
    Resource* only = add_resource(*m_project, "only");
    // A single resource is taken without asking, again whatever user was given.
    EXPECT_EQ(LoginQt::login(*m_project, 5, slot, nullptr, chosen), OmErrC_ok);
    EXPECT_EQ(chosen, only->get_id());
    // Without a dialog the slot is not called; the choice comes back through chosen alone.
    EXPECT_TRUE(receiver.users.empty());
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty()) << "no dialog shown";
}

TEST_F(LoginTest, PickSortedNamesOkAndCancel)
{
    // Created in the order zoe, al, mo, so the project's first resource differs from the first
    // name in the sorted combo.
    Resource* zoe = add_resource(*m_project, "zoe");
    Resource* al = add_resource(*m_project, "al");
    Resource* mo = add_resource(*m_project, "mo");
    UserReceiver receiver;
    const OmSlotQt slot(&receiver, "1user_set(int)");
    // One run of the dialog: the user passed in, the row picked, the button pressed, and the id
    // expected both in chosen and at the slot.
    struct Case {
        int given;
        const char* pick; // row text picked, or none
        int result;
        int expect;
    };
    // Without a pick, OK returns the preselected user: mo when given, zoe for -1. Picking al
    // returns al. Picking zoe and cancelling still returns mo, the user passed in.
    const Case cases[] = {
        {mo->get_id(), nullptr, OmErrC_ok, mo->get_id()},
        {-1, nullptr, OmErrC_ok, zoe->get_id()}, // the project's first resource
        {mo->get_id(), "al", OmErrC_ok, al->get_id()},
        {mo->get_id(), "zoe", OmErrC_okCancel, mo->get_id()},
    };
    for (const Case& c : cases) {
        receiver.users.clear();
        answer_dialog<LoginQt>(c.result, [&c, this](LoginQt& d) {
            std::vector<std::string> names;
            for (int i = 0; i < d.resourceCombo->count(); ++i) {
                names.push_back(d.resourceCombo->itemText(i).toStdString());
            }
            EXPECT_EQ(names, (std::vector<std::string>{"al", "mo", "zoe"}));
            if (c.pick != nullptr) {
                d.resourceCombo->setCurrentIndex(d.resourceCombo->findText(c.pick));
            }
            shoot(d, "login");
        });
        int chosen = -7;
        // Cancel also returns OmErrC_ok, so a caller learns the outcome from chosen and not from
        // the result.
        EXPECT_EQ(LoginQt::login(*m_project, c.given, slot, nullptr, chosen), OmErrC_ok);
        EXPECT_EQ(chosen, c.expect);
        // Exactly one call is expected per run, even after Cancel, when the slot gets the user
        // passed in.
        EXPECT_EQ(receiver.users, std::vector<int>{c.expect});
    }
}

TEST_F(LoginTest, LargeIdsAreNotErrors)
{
    // An id that would read as a warning in an error value still comes back as an id.
    add_resource(*m_project, "a");
    // Two resources are needed, because with one the login would pick it and show no dialog.
    add_resource(*m_project, "b");
    answer_dialog<LoginQt>(OmErrC_ok);
    int chosen = 0;
    // The empty slot means no receiver is told here, so the id comes back through chosen alone.
    EXPECT_EQ(LoginQt::login(*m_project, 250000, OmSlotQt(), nullptr, chosen), OmErrC_ok);
    EXPECT_EQ(chosen, 250000) << "a user outside the list is handed back unchanged";
}

} // namespace

#include "test_resources.moc"
