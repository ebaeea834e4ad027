// The planner's warnings: its eight schemes after the database window's
// two, registered once, and a double-click that opens the entry.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/base/omnotifyscheme.h"

#include <algorithm>

namespace
{

class NotificationsTest : public CommandsFixture
{
};

TEST_F(NotificationsTest, TenSchemesInOrderAndActivationOpensTheEntry)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Row {
        int id;
        const char* name;
        const char* image;
    };
    const Row rows[] = {
        {1000, "Database error", nullptr},
        {1001, "Notes", nullptr},
        {900, "Item overdue", ":images/32/ProjectAlert.png"},
        {800, "Clashing plans", ":images/32/ProjectAlert.png"},
        {600, "Item urgent", ":images/32/ProjectWarning.png"},
        {400, "Item delayed", ":images/32/ProjectDue.png"},
        {700, "Reminder", ":images/32/ProjectWarning.png"},
        {300, "Should start now", ":images/32/ProjectDue.png"},
        {500, "Over-spent time", ":images/32/ProjectWarning.png"},
        {200, "May over-spend", ":images/32/ProjectDue.png"},
    };
    const OmNotifyList& list = w->get_notify();
    ASSERT_EQ(list.get_nschemes(), 10);
    for (int i = 0; i < 10; ++i) {
        const OmNotifyScheme* s = list.get_scheme_no(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->get_id(), rows[i].id) << i;
        EXPECT_EQ(s->get_name(), rows[i].name) << i;
        if (rows[i].image != nullptr) {
            EXPECT_EQ(s->get_icon(), rows[i].image) << i;
        }
    }
    // Shown again (another file in the window): still ten.
    EXPECT_EQ(w->setup_notifications(), OmErrC_ok);
    EXPECT_EQ(w->get_notify().get_nschemes(), 10);

    // A notification's double-click selects the entry and opens the editor.
    const int alpha = entry(*w, "Alpha")->get_id();
    EXPECT_EQ(w->activate_notify(-1), OmErrC_ok);
    EXPECT_TRUE(om_messagebox_test_messages().empty());
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    EXPECT_EQ(w->activate_notify(alpha), OmErrC_ok);
    EXPECT_EQ(w->get_selected().first_id(), alpha);
    EXPECT_TRUE(om_messagebox_test_messages().empty()) << asked();
    const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "0:RirizEntryQt"), log.end()) << asked();
}

} // namespace
