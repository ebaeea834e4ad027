// The action mapper between toolkit actions and the action manager's tags,
// and the controls helpers that share its marker.
#include "LibGui/qt/guifixture.h"

#include "LibGui/base/omactionmgr.h"
#include "LibGui/base/omactionparam.h"
#include "LibGui/qt/framework/omactionmapperqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibObject/object/omid.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <set>

using namespace guitest;

namespace
{

// Answers availability from a set of tags and keeps every id it was asked about. A test steers the
// mapper through m_available and m_reason and can then check what the mapper passed on.
class Manager : public OmActionMgr
{
public:
    std::set<std::string> m_available;
    std::string m_reason;
    // Mutable because is_available is const and still has to record each question.
    mutable std::vector<OmId> m_asked;
    bool is_available(const std::string& tag, const OmId& id, const OmActionParam&,
                      std::string& reason) const override
    {
        m_asked.push_back(id);
        if (m_available.count(tag) != 0) {
            return true;
        }
        // The reason is an in-out argument: it is overwritten only with a non-empty text, so with
        // m_reason empty the text the caller passed in survives.
        if (!m_reason.empty()) {
            reason = m_reason;
        }
        return false;
    }
};

class ActionMapperTest : public GuiFixture
{
};

} // namespace

TEST_F(ActionMapperTest, ForcedOffAndBack)
{
    Manager mgr;
    mgr.m_available = {"Paste"};
    OmActionMapperQt mapper;
    QAction paste("Paste", nullptr);
    paste.setToolTip("Paste the copied entries");
    paste.setStatusTip("Paste the copied entries");
    mapper.add_action("Paste", &paste);
    mapper.initialise(mgr);
    const OmActionParam param;

    // The manager would allow "Paste", but the true forces the action off all the same, and the
    // reason is appended to both tips.
    mapper.enable_action(&paste, -1, param, true, "Nothing to paste");
    EXPECT_FALSE(paste.isEnabled());
    EXPECT_EQ(paste.toolTip(), "Paste the copied entries - Unavailable: Nothing to paste");
    EXPECT_EQ(paste.statusTip(), "Paste the copied entries - Unavailable: Nothing to paste");
    // No piling up of reasons.
    mapper.enable_action(&paste, -1, param, true, "Still nothing");
    EXPECT_EQ(paste.toolTip(), "Paste the copied entries - Unavailable: Still nothing");
    // Without the force the manager decides. "Paste" is in m_available, so the action comes back
    // and its tip loses the whole appended part.
    mapper.enable_action(&paste, 12, param, false, "");
    EXPECT_TRUE(paste.isEnabled());
    EXPECT_EQ(paste.toolTip(), "Paste the copied entries");
    ASSERT_FALSE(mgr.m_asked.empty());
    // The plain number reaches the manager as the first part of an id whose other two parts are
    // -1.
    EXPECT_EQ(mgr.m_asked.back(), OmId(12, -1, -1));
}

TEST_F(ActionMapperTest, ReasonsAsATable)
{
    Manager mgr;
    mgr.m_reason = "Select a task first";
    QAction known("Edit", nullptr);
    known.setToolTip("Edit");
    QAction stranger("Other", nullptr);
    stranger.setToolTip("Other");
    OmActionMapperQt mapper;
    mapper.add_action("Edit", &known);
    const OmActionParam param;

    // Before initialise: no manager.
    mapper.enable_action(&known, -1, param, false, "");
    EXPECT_EQ(known.toolTip(), "Edit - Unavailable: No action manager set.");
    mapper.initialise(mgr);
    // A manager is set by now, so the missing registration of this action is what gets reported.
    mapper.enable_action(&stranger, -1, param, false, "");
    EXPECT_EQ(stranger.toolTip(), "Other - Unavailable: Could not find the action.");
    // A reason from the manager takes precedence over the caller's; the caller's text is used only
    // when the manager gives none, as the last case shows.
    mapper.enable_action(&known, -1, param, false, "caller's");
    EXPECT_EQ(known.toolTip(), "Edit - Unavailable: Select a task first");
    mgr.m_reason.clear();
    mapper.enable_action(&known, -1, param, false, "caller's");
    EXPECT_EQ(known.toolTip(), "Edit - Unavailable: caller's");
}

TEST_F(ActionMapperTest, TagsMenusAndCopies)
{
    Manager mgr;
    mgr.m_available = {"A"};
    QAction a("A", nullptr);
    QAction b("B", nullptr);
    OmActionMapperQt mapper;
    mapper.add_action("A", &a);
    mapper.add_action("B", &b);
    mapper.add_action("A2", &a); // the first registration wins
    EXPECT_EQ(mapper.get_tag(&a), "A");
    EXPECT_EQ(mapper.get_tag(nullptr), "");
    mapper.initialise(mgr);
    const OmActionParam param;
    QMenu menu;
    QToolBar bar;
    EXPECT_TRUE(mapper.add_menu(menu, &a, -1, param));
    // B is registered but not in m_available, so it is refused and the menu keeps the single entry
    // counted below.
    EXPECT_FALSE(mapper.add_menu(menu, &b, -1, param));
    EXPECT_TRUE(mapper.add_toolbar(bar, &a, -1, param));
    EXPECT_EQ(menu.actions().size(), 1);
    // The short form of add_menu gets no id or parameter. It refuses the action disabled here and
    // accepts the one left enabled.
    b.setEnabled(false);
    EXPECT_FALSE(mapper.add_menu(menu, &b));
    EXPECT_TRUE(mapper.add_menu(menu, &a));
    // A copy has the entries but no manager.
    OmActionMapperQt copy(mapper);
    // The copy equals its source although only the source has a manager, so equality does not
    // cover the manager.
    EXPECT_TRUE(copy == mapper);
    EXPECT_FALSE(copy.is_available(&a, -1, param));
    EXPECT_TRUE(mapper.is_available(&a, -1, param));
}

TEST_F(ActionMapperTest, ControlsKeepTheFirstReason)
{
    QAction edit("Edit", nullptr);
    edit.setToolTip("Edit");
    edit.setStatusTip("Edit");
    OmWindowQt::disable_control(edit, "No account selected");
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.toolTip(), "Edit - Unavailable: No account selected");
    // A tip that already carries the marker is left alone here, whereas the mapper's enable_action
    // replaces the reason.
    OmWindowQt::disable_control(edit, "Another reason");
    EXPECT_EQ(edit.toolTip(), "Edit - Unavailable: No account selected");
    OmWindowQt::enable_control(edit);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.toolTip(), "Edit");
    EXPECT_EQ(edit.statusTip(), "Edit");
    OmWindowQt::enable_control(edit);
    EXPECT_EQ(edit.toolTip(), "Edit");
    // This sets a new tip without the marker, so "Tip" is the base text for the steps below.
    OmWindowQt::set_action_enabled(edit, false, "Tip");
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.statusTip(), "Tip");
    // The mapper understands a tip the controls helper changed.
    OmWindowQt::disable_control(edit, "First");
    OmActionMapperQt mapper;
    // The tip is now "Tip - Unavailable: First". The mapper drops the part from the marker on
    // before it adds its own reason. Forcing an action off needs neither a manager nor a
    // registration, as this mapper has neither.
    mapper.enable_action(&edit, -1, OmActionParam(), true, "Second");
    EXPECT_EQ(edit.toolTip(), "Tip - Unavailable: Second");
}
