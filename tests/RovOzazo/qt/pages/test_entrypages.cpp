// The entry editor's prayer and transaction pages as the editor opens them:
// which prayer start makes a new prayer, the start without prayer types,
// and the transaction's repeat tab, left out for one rolled over from a
// repeating transaction.
#include "../ririzscreenfixture.h"

#include "LibCore/error/omerror.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/modaldriver.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryeditrepeatqt.h"
#include "RovOzazo/qt/prayer/omdprayereditqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace
{

using ririztest::RirizScreenFixture;

// Opens the entry editor through its start functions, with the modal dialogs answered by scripts.
// Each test queues its answers first and then calls start, which runs the queued callback on the
// open editor before it returns; the state left in the managers is checked last. The makers add an
// object, open it for edit, fill it and commit it, except that a transaction is handed back still
// under edit, so the test must call commit itself.
class EntryPagesTest : public RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        // The message log is shared by the tests, and one of them reads its front entry, which
        // must not come from an earlier test.
        om_messagebox_test_messages().clear();
    }
    OmPrayerMgr& mgr() { return m_ririz->prayer(); }
    // The manager hands back the new type, and its name is set between edit_object and
    // commit_object. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    OmDPrayerType* add_type(const std::string& name)
    {
        OmDPrayerType* t = nullptr;
        EXPECT_EQ(mgr().add_type(t), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok) << last_error();
        t->set_name(name);
        EXPECT_EQ(m_ririz->commit_object(t->get_id(), "Add"), OmErrC_ok) << last_error();
        return t;
    }
    // Leaves the expense open for edit, so that a caller can change it further, as clone_repeat
    // does, before commit() stores it.
    OmDTransaction* add_transaction(const std::string& summary)
    {
        OmDTransaction* t = nullptr;
        EXPECT_EQ(m_ririz->fin().create_transaction(t, OmDTransaction::C_Expense), OmErrC_ok)
            << last_error();
        EXPECT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok) << last_error();
        t->set_summary(summary);
        t->set_time(OmDateSlot(local(2027, 3, 15, 9, 0, 0), local(2027, 3, 15, 10, 0, 0)));
        return t;
    }
    void commit(OmDTransaction* t)
    {
        EXPECT_EQ(m_ririz->commit_object(t->get_id(), "Add"), OmErrC_ok) << last_error();
    }
};

// Start ids -2 and -5 are negative as well, so a start that took any id below zero for a new
// prayer would fail here.
TEST_F(EntryPagesTest, OnlyMinusOneMakesANewPrayerWithItsPerson)
{
    OmDPrayerType* type = add_type("Friends");
    OmDPerson* ann = add_person("Ann Lee");
    std::string title;
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        title = editor.windowTitle().toStdString();
        // A failed ASSERT leaves only this callback, not the test, which goes on after
        // start_prayer.
        ASSERT_NE(editor.get_prayer(), nullptr);
        EXPECT_EQ(editor.get_details(), nullptr);
        // For a prayer the editor has neither a details page nor a repeat page.
        EXPECT_EQ(editor.get_repeat(), nullptr);
        editor.get_prayer()->summaryField->setText("Exams");
        editor.resize(351, 543);
        guitest::save_screenshot(editor, "entry_prayer_page");
    });
    ASSERT_EQ(OmDEntryEditQt::start_prayer(*m_ririz, -1, type->get_id(), ann->get_id(), false,
                                           OmSlotQt(), nullptr),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(title, "Prayer");
    // The count must be exactly 1, since the next checks take prayer number 0 to be the new one.
    ASSERT_EQ(mgr().get_nprayers(), 1);
    EXPECT_EQ(mgr().get_prayer_no(0)->get_person(), ann->get_id());
    EXPECT_EQ(mgr().get_prayer_no(0)->get_summary(), "Exams");

    // Two negative ids and one that belongs to no prayer: each is looked up, not found and
    // answered with a warning.
    for (const int id : {-2, -5, 99999}) {
        // Taken on each pass, so that a failed start that left a prayer behind is caught for its
        // own id.
        const int before = mgr().get_nprayers();
        const int value = OmDEntryEditQt::start_prayer(*m_ririz, id, type->get_id(), -1, false,
                                                       OmSlotQt(), nullptr);
        EXPECT_TRUE(isomwarn(value)) << id;
        EXPECT_NE(last_error().find("Assertion Failed: prayer != nullptr"), std::string::npos)
            << last_error();
        EXPECT_EQ(mgr().get_nprayers(), before) << id;
    }
}

TEST_F(EntryPagesTest, WithoutTypesTheUserIsToldAndNothingOpensWhenNoTypeIsMade)
{
    // The answers stand in the order they are used: first the message about the lacking type, then
    // the type editor, which is cancelled.
    answer_message(OmMessageBox::C_Ok);
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [](OmDPrayerTypeEditQt&) {});
    // Backing out of making a type is no error, so start still returns ok.
    ASSERT_EQ(OmDEntryEditQt::start_prayer(*m_ririz, -1, -1, -1, false, OmSlotQt(), nullptr),
              OmErrC_ok);
    EXPECT_EQ(mgr().get_ntypes(), 0);
    EXPECT_EQ(mgr().get_nprayers(), 0);
    ASSERT_FALSE(om_messagebox_test_messages().empty());
    EXPECT_NE(
        om_messagebox_test_messages().front().find("You will need to create a prayer type first."),
        std::string::npos)
        << om_messagebox_test_messages().front();
    // No answer left over means that the message and the type editor both came up.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

TEST_F(EntryPagesTest, TransactionRepeatTabOnlyForATransactionOfItsOwn)
{
    OmDTransaction* rent = add_transaction("Rent");
    commit(rent);
    OmDTransaction* copy = add_transaction("Rent");
    // Done while the copy is still under edit, before the commit below. It takes its repeat from
    // rent, which has to be committed by then.
    ASSERT_EQ(copy->clone_repeat(*rent, rent->get_time(), 1, true), OmErrC_ok);
    commit(copy);
    // Secures the premise of the second case: without a link the copy would be a plain transaction
    // and keep its repeat tab.
    ASSERT_GE(copy->get_linked_repeat(), 0);

    struct Case {
        int id;
        bool repeat;
    };
    for (const Case& c : {Case{rent->get_id(), true}, Case{copy->get_id(), false}}) {
        // Start could return ok without opening the editor, and the checks in the callback would
        // then be skipped unnoticed.
        bool seen = false;
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& editor) {
            seen = true;
            EXPECT_EQ(editor.windowTitle().toStdString(), "Transaction");
            ASSERT_NE(editor.get_transaction(), nullptr);
            EXPECT_EQ(editor.get_repeat() != nullptr, c.repeat) << c.id;
            // Two tabs for rent, one for the copy.
            EXPECT_EQ(editor.tabWidget->count(), c.repeat ? 2 : 1);
            editor.resize(420, 520);
            // isVisible() is true only for a widget whose parents are shown too, so the editor is
            // shown before the tab bar is tested.
            editor.show();
            // With a single tab the bar itself is hidden.
            EXPECT_EQ(editor.tabWidget->tabBar()->isVisible(), c.repeat);
            if (c.repeat) {
                guitest::save_screenshot(editor, "entry_transaction_page");
            }
        });
        ASSERT_EQ(OmDEntryEditQt::start_transaction(*m_ririz, c.id, "E", -1, false, nullptr,
                                                    OmSlotQt(), nullptr),
                  OmErrC_ok)
            << last_error();
        EXPECT_TRUE(seen) << c.id;
    }
}

} // namespace
