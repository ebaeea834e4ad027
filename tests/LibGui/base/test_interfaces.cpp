// Message-box option keys and answers, the window description and platform
// flags, and the action and progress interfaces.
#include "LibCore/error/omerrorcodes.h"
#include "LibGui/base/omactionmgr.h"
#include "LibGui/base/omactionparam.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omprogressbase.h"
#include "LibGui/base/omwindow.h"
#include "LibObject/object/omid.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Box = OmMessageBox;

TEST(OmMessageBox, OptionKeys)
{
    struct Case {
        std::string key;
        const char* label;
        bool is_default, is_escape;
        const char* tooltip;
        const char* shortcut;
    };
    // The text before the first # is the label and the later parts are markers. Unknown markers
    // are ignored, capitals matter ("default" and "ESCAPE" do nothing), and a repeated shortcut or
    // tooltip takes the last one given.
    const Case cases[] = {
        {Box::C_Ok, "Ok", true, false, "", ""},
        {Box::C_Cancel, "Cancel", false, true, "", ""},
        {Box::C_Yes, "Yes", true, false, "", "y"},
        {Box::C_No, "No", false, true, "", "n"},
        {Box::C_One, "One", false, false, "", "o"},
        {Box::C_All, "All", false, false, "", "a"},
        {Box::C_Delete, "Delete", false, false, "", "d"},
        {Box::C_Save, "Save", true, false, "", "s"},
        {Box::C_Quit, "Quit", false, false, "", "q"},
        {Box::C_Details, "Details", false, false, "", ""},
        {"Load#Tooltip:Load the file#Shortcut:Ctrl+L", "Load", false, false, "Load the file",
         "Ctrl+L"},
        {"Plain#Whatever", "Plain", false, false, "", ""},
        {"Case#default#ESCAPE", "Case", false, false, "", ""},
        {"Twice#Shortcut:a#Tooltip:x#Shortcut:b#Tooltip:y", "Twice", false, false, "y", "b"},
        {"", "", false, false, "", ""},
        {"#Default", "", false, false, "", ""},
    };
    for (const auto& c : cases) {
        const Box::Option o = Box::parse_option(c.key);
        // The whole key is kept, markers included, because escape_answer() returns whole keys and
        // not labels.
        EXPECT_EQ(o.m_key, c.key);
        EXPECT_EQ(o.m_label, c.label) << c.key;
        // An option without a label is not shown; "#Default" therefore does not count as a default
        // either.
        EXPECT_EQ(o.is_shown(), std::string(c.label) != "") << c.key;
        EXPECT_EQ(o.m_default, c.is_default) << c.key;
        EXPECT_EQ(o.m_escape, c.is_escape) << c.key;
        EXPECT_EQ(o.m_tooltip, c.tooltip) << c.key;
        EXPECT_EQ(o.m_shortcut, c.shortcut) << c.key;
    }
}

TEST(OmMessageBox, EscapeAnswers)
{
    struct Case {
        std::vector<std::string> keys;
        std::string answer;
        const char* note;
    };
    // The last option marked for escape wins, so Cancel beats No. Without a marked one the first
    // option answers, but if the first has no label, the first shown option that is not the
    // default does: Save is passed over and Quit is taken.
    const Case cases[] = {
        {{Box::C_Ok, Box::C_Cancel}, Box::C_Cancel, "the escape option"},
        {{Box::C_Ok}, Box::C_Ok, "only one option"},
        {{Box::C_Yes, Box::C_No, Box::C_Cancel}, Box::C_Cancel, "the last escape option"},
        {{Box::C_Save, Box::C_Delete, Box::C_Quit}, Box::C_Save, "none marked: the first"},
        {{"", Box::C_Save, Box::C_Quit}, Box::C_Quit, "first absent: first not default"},
        {{"", ""}, "", "nothing shown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Box::escape_answer(c.keys), c.answer) << c.note;
    }
}

TEST(OmWindow, ManualAndPlatform)
{
    OmWindow w;
    EXPECT_EQ(w.get_manual(), "");
    EXPECT_EQ(w.get_summary(), "");
    w.set_manual("ririz_summaryview.html", "This view shows today.");
    EXPECT_EQ(w.get_manual(), "ririz_summaryview.html");
    w.set_manual("other.html", "");
    EXPECT_EQ(w.get_summary(), "") << "an empty summary clears the earlier one";

    // These expectations hold for a Linux build; on another platform the test would have to expect
    // other flags.
    EXPECT_TRUE(OmWindow::is_linux());
    EXPECT_FALSE(OmWindow::is_windows() || OmWindow::is_osx() || OmWindow::is_ios() ||
                 OmWindow::is_android() || OmWindow::is_mobile() || OmWindow::has_icloud());
    EXPECT_TRUE(OmWindow::has_gdrive());
    EXPECT_TRUE(OmWindow::has_cloudshare());
    EXPECT_STREQ(OmWindow::C_Unavail, " - Unavailable: ");

    const std::string name = OmWindow::platform_name();
    // "Linux:" takes six characters, so a longer name guarantees that there is a character at
    // index 6 to check.
    ASSERT_GT(name.size(), 6u);
    EXPECT_EQ(name.substr(0, 6), "Linux:");
    EXPECT_NE(name[6], ' ');
}

// An application's manager: a table of commands with the parameters each
// run received.
class TestActionMgr : public OmActionMgr
{
public:
    // A tag outside the table is handed to the base class, which refuses it with its own reason. A
    // known tag needs an id that is not negative, and reason is written only on refusal.
    bool is_available(const std::string& tag, const OmId& id, const OmActionParam& param,
                      std::string& reason) const override
    {
        if (m_actions.count(tag) == 0) {
            return OmActionMgr::is_available(tag, id, param, reason);
        }
        if (id.m_id < 0) {
            reason = "Select an entry first.";
            return false;
        }
        return true;
    }
    // Records the call without asking is_available() first, so a refused entry could still be run;
    // the check is up to the caller.
    int run_command(const std::string& tag, const OmId& id, const std::string& p1,
                    const std::string& p2, const std::string& p3, const std::string& p4,
                    const std::string& p5) override
    {
        if (m_actions.count(tag) == 0) {
            return OmActionMgr::run_command(tag, id, p1, p2, p3, p4, p5);
        }
        m_runs.push_back({tag, id.to_string(), p1, p2, p3, p4, p5});
        return OmErrC_ok;
    }

    // The numbers go into the first parameter of each run, which tells the recorded calls apart.
    std::map<std::string, int> m_actions{{"NewEntry", 1}, {"DeleteEntry", 2}, {"Postpone", 3}};
    std::vector<std::vector<std::string>> m_runs;
};

// The base refuses every tag tried here, yet running one still returns OmErrC_ok. The return code
// alone therefore does not tell a caller whether anything was run.
TEST(OmActionMgr, BaseKnowsNoCommand)
{
    OmActionMgr base;
    const OmActionParam param;
    for (const char* tag : {"NewEntry", "", "anything"}) {
        std::string reason;
        EXPECT_FALSE(base.is_available(tag, OmId(3, -1, -1), param, reason));
        EXPECT_EQ(reason, "Nothing derived from OmActionMgr");
        EXPECT_EQ(base.run_command(tag, OmId(), "a", "b", "c", "d", "e"), OmErrC_ok);
    }
    std::ostringstream s;
    base.dump(s, 0);
    EXPECT_NE(s.str().find("OmActionMgr"), std::string::npos);
}

TEST(OmActionMgr, EveryRegisteredActionAndItsParameters)
{
    TestActionMgr mgr;
    // Calls go through a reference to the base class, as an application makes them, so they reach
    // the overrides only by virtual dispatch.
    OmActionMgr& through_base = mgr;
    const OmActionParam param;
    for (const auto& action : mgr.m_actions) {
        std::string reason;
        EXPECT_TRUE(through_base.is_available(action.first, OmId(7, -1, -1), param, reason))
            << action.first;
        // A default OmId counts as no selection here, because its first part is negative.
        EXPECT_FALSE(through_base.is_available(action.first, OmId(), param, reason));
        EXPECT_EQ(reason, "Select an entry first.");
        const std::string n = std::to_string(action.second);
        EXPECT_EQ(through_base.run_command(action.first, OmId(7, 1, 2), "p1" + n, "p2", "", "p4",
                                           "p5 with spaces"),
                  OmErrC_ok);
        ASSERT_FALSE(mgr.m_runs.empty());
        // The id is recorded as "7/1/2/", and the empty third parameter keeps its place, so the
        // ones after it do not move up.
        EXPECT_EQ(mgr.m_runs.back(), (std::vector<std::string>{action.first, "7/1/2/", "p1" + n,
                                                               "p2", "", "p4", "p5 with spaces"}));
    }
    std::string reason;
    EXPECT_FALSE(through_base.is_available("Unknown", OmId(7, -1, -1), param, reason));
    EXPECT_EQ(reason, "Nothing derived from OmActionMgr");
    // One run for each registered action: asking for availability, even of an unknown tag, runs
    // nothing.
    EXPECT_EQ(mgr.m_runs.size(), mgr.m_actions.size());
}

TEST(OmProgressBase, BaseNeverCancels)
{
    OmProgressBase progress;
    EXPECT_EQ(progress.update_progress(5, 0, 10, true), OmErrC_ok);
    EXPECT_EQ(progress, OmProgressBase());
    EXPECT_EQ(OmActionParam(), OmActionParam());
    std::ostringstream s;
    progress.dump(s, 2);
    // The second argument of dump() is a depth: depth 2 gives eight spaces, four for each level.
    EXPECT_EQ(s.str(), "        OmProgressBase\n");
}

} // namespace
