// The notification tab of the preferences: one response choice per scheme,
// the tray choice only where a tray exists, and accepting writes the
// schemes' "NotifyScheme" values and "UseSystemTray".
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibCore/param/omparam.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/qt/dialogs/omnotifysettingsqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QCheckBox>
#include <QTabWidget>

using guitest::GuiFixture;

namespace
{

// The tests build a notify list, open a scripted preferences dialog on it, then compare two
// results: the stored system values and the list object itself.
class NotifySettingsTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A scheme's id and its position differ: the id ends the setting name, while rows and
        // get_scheme_no() count from 0. "Reminders" has id 2, so it is stored as "NotifyScheme2"
        // but sits in row 1.
        m_list.add_scheme(new OmNotifyScheme(1, "Overdue tasks", OmNotifyScheme::C_List, "", true,
                                             OmColour(100, 0, 0, 100)));
        m_list.add_scheme(new OmNotifyScheme(2, "Reminders", OmNotifyScheme::C_List, "", true,
                                             OmColour(0, 0, 100, 100)));
        // Both values start empty, so a value found after the dialog closes was written by it and
        // not left by an earlier test.
        omparam()->set_system_value("NotifyScheme1", "");
        omparam()->set_system_value("NotifyScheme2", "");
    }
    void TearDown() override
    {
        // Both hooks are set through static functions and belong to no object of the test, so they
        // would carry over into the next one unless cleared here.
        OmNotifySettingsQt::set_tray_available(nullptr);
        OmNotifyScheme::set_tray_messages_hook(nullptr);
        GuiFixture::TearDown();
    }
    // Opens the preferences with the notification tab, acts, answers OK or Cancel.
    void run(std::function<void(OmNotifySettingsQt&)> act, bool ok)
    {
        auto* dialog = new OmSettingsQt();
        // ASSERT macros return from the enclosing function only: a failure here ends run(), and
        // the calling test goes on with its own checks.
        ASSERT_EQ(dialog->add_notify(m_list), OmErrC_ok);
        OmWidgetMgrQt::Answer answer;
        answer.act = [act, ok](OmDialogQt& d) {
            auto& s = static_cast<OmSettingsQt&>(d);
            auto* page = s.findChild<OmNotifySettingsQt*>();
            ASSERT_NE(page, nullptr);
            // An ASSERT failing inside act leaves only act, so the button below is still clicked
            // and the dialog gets its answer.
            act(*page);
            (ok ? s.buttonBox->get_ok() : s.buttonBox->get_cancel())->click();
        };
        // The answer has to be queued before start(), because the tests read their results as soon
        // as start() returns.
        OmWidgetMgrQt::script(answer);
        ASSERT_EQ(dialog->start(1), OmErrC_ok);
    }
    static OmComboBoxQt* combo(OmNotifySettingsQt& page, int row)
    {
        // Column 0 holds the scheme's name and column 1 its choice. The cast gives null when that
        // cell has no OmComboBoxQt.
        return qobject_cast<OmComboBoxQt*>(
            page.schemeList->itemWidget(page.schemeList->topLevelItem(row), 1));
    }

    // The dialog works on this very object, which is why the tests can read the new response and
    // tray flag from it afterwards.
    OmNotifyList m_list;
};

TEST_F(NotifySettingsTest, ChangingOneSchemeWritesItsValue)
{
    std::string first_before;
    run(
        [&](OmNotifySettingsQt& page) {
            ASSERT_EQ(page.schemeList->topLevelItemCount(), 2);
            EXPECT_EQ(page.schemeList->topLevelItem(1)->text(0), "Reminders");
            ASSERT_NE(combo(page, 1), nullptr);
            EXPECT_EQ(combo(page, 1)->get_current_id().m_id, OmNotifyScheme::C_List);
            EXPECT_FALSE(page.systemTrayCheck->isVisible()) << "no tray offscreen";
            combo(page, 1)->set_current_id(OmId(OmNotifyScheme::C_Nothing, -1, -1));
        },
        true);
    EXPECT_EQ(omparam()->get_system_value("NotifyScheme2"),
              std::to_string(OmNotifyScheme::C_Nothing));
    // Scheme 1 was not touched, yet its value goes from empty to C_List: OK writes the response in
    // effect, not just the changes.
    EXPECT_EQ(omparam()->get_system_value("NotifyScheme1"), std::to_string(OmNotifyScheme::C_List));
    EXPECT_EQ(m_list.get_scheme_no(1)->get_response(), OmNotifyScheme::C_Nothing);
}

TEST_F(NotifySettingsTest, CancelChangesNothingAndTheTrayNeedsADesktopTray)
{
    run(
        [&](OmNotifySettingsQt& page) {
            combo(page, 0)->set_current_id(OmId(OmNotifyScheme::C_Nothing, -1, -1));
        },
        false);
    // Still empty, where OK would have stored a number even for an untouched scheme.
    EXPECT_EQ(omparam()->get_system_value("NotifyScheme1"), "");
    EXPECT_EQ(m_list.get_scheme_no(0)->get_response(), OmNotifyScheme::C_List);

    // A desktop tray, and a list that can use one (it has a tray icon).
    OmNotifySettingsQt::set_tray_available([] { return true; });
    m_list.set_trayicon(":/LibGui/images/32/Warning.png");
    // Starting from false means that the true checked below can only come from ticking the box.
    m_list.set_usetray(false);
    run(
        [&](OmNotifySettingsQt& page) {
            // isVisibleTo() asks whether the box would show if the page did, so the notification
            // tab need not be the current one.
            EXPECT_TRUE(page.systemTrayCheck->isVisibleTo(&page));
            page.systemTrayCheck->setChecked(true);
        },
        true);
    EXPECT_TRUE(m_list.get_usetray());
    EXPECT_EQ(omparam()->get_system_value(OmNotifyList::C_SystemTraySetting), "1");
}

// What the user did not touch is written back as it is in effect: a level
// the tray cannot give on this desktop (a pop-up message) is shown one step
// down and stored so, and a tray choice the page did not show keeps its
// stored value.
TEST_F(NotifySettingsTest, UntouchedChoicesKeepTheirStoredValues)
{
    OmNotifyScheme::set_tray_messages_hook([] { return false; });
    // Stored once, ahead of the loop: the first case reads 80 and its OK replaces it with C_List,
    // which is what the second case then reads.
    omparam()->set_system_value("NotifyScheme7", "80");
    omparam()->set_system_value(OmNotifyList::C_SystemTraySetting, "1");
    struct Case {
        const char* note;
        bool desktop_tray;
        bool tray_icon;
    };
    // Each case lacks one of the two conditions for the tray choice. The previous test has both,
    // and there the box is shown.
    const Case cases[] = {
        {"no tray on the desktop", false, true},
        {"a tray, but the list has no tray icon", true, false},
    };
    for (const Case& c : cases) {
        // The case is captured by value because the hook outlives this pass of the loop; the last
        // one set stays in force for the dialog after it.
        OmNotifySettingsQt::set_tray_available([c] { return c.desktop_tray; });
        OmNotifyList list;
        list.add_scheme(new OmNotifyScheme(7, "Due soon", OmNotifyScheme::C_List, "", true,
                                           OmColour(0, 100, 0, 100)));
        // initialise() comes after add_scheme() so that the scheme is already in the list when
        // stored values are taken over.
        ASSERT_EQ(list.initialise(), OmErrC_ok);
        if (c.tray_icon) {
            list.set_trayicon(":/LibGui/images/32/Warning.png");
        }
        EXPECT_EQ(list.get_scheme_no(0)->get_response(), OmNotifyScheme::C_List) << c.note;
        auto* dialog = new OmSettingsQt();
        ASSERT_EQ(dialog->add_notify(list), OmErrC_ok);
        OmWidgetMgrQt::Answer answer;
        answer.act = [&](OmDialogQt& d) {
            auto& s = static_cast<OmSettingsQt&>(d);
            auto* page = s.findChild<OmNotifySettingsQt*>();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(combo(*page, 0)->get_current_id().m_id, OmNotifyScheme::C_List) << c.note;
            EXPECT_FALSE(page->systemTrayCheck->isVisibleTo(page)) << c.note;
            // The page has to be the current tab for the screenshot to show it.
            s.tabWidget->setCurrentWidget(page);
            guitest::save_screenshot(s, c.desktop_tray ? "preferences_notify_tray"
                                                       : "preferences_notify");
            s.buttonBox->get_ok()->click();
        };
        OmWidgetMgrQt::script(answer);
        ASSERT_EQ(dialog->start(1), OmErrC_ok);
        EXPECT_EQ(omparam()->get_system_value("NotifyScheme7"),
                  std::to_string(OmNotifyScheme::C_List))
            << c.note;
        // The hidden box must not be written back as unticked, which would replace the "1" stored
        // before the loop.
        EXPECT_EQ(omparam()->get_system_value(OmNotifyList::C_SystemTraySetting), "1") << c.note;
    }
    // A choice the user makes is stored.
    OmNotifyList list;
    // This list is not initialised, so its response is the C_List given here. The loop left C_List
    // stored as well, so finding C_Nothing at the end proves that the user's choice was written.
    list.add_scheme(new OmNotifyScheme(7, "Due soon", OmNotifyScheme::C_List, "", true,
                                       OmColour(0, 100, 0, 100)));
    auto* dialog = new OmSettingsQt();
    ASSERT_EQ(dialog->add_notify(list), OmErrC_ok);
    OmWidgetMgrQt::Answer answer;
    answer.act = [&](OmDialogQt& d) {
        auto& s = static_cast<OmSettingsQt&>(d);
        auto* page = s.findChild<OmNotifySettingsQt*>();
        combo(*page, 0)->set_current_id(OmId(OmNotifyScheme::C_Nothing, -1, -1));
        s.buttonBox->get_ok()->click();
    };
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(dialog->start(1), OmErrC_ok);
    EXPECT_EQ(omparam()->get_system_value("NotifyScheme7"),
              std::to_string(OmNotifyScheme::C_Nothing));
}

} // namespace
