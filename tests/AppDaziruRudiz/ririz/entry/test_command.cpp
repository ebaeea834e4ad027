// Entry commands: parsing the settings and tags, the executed record and
// its share, values put into web addresses as data, and the runner, which
// opens nothing the user has not confirmed and nothing but web and mail
// addresses by itself.
#include "AppDaziruRudiz/ririz/actions/ririzcommandrun.h"
#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "RovOzazo/ririz/omcommandconfirm.h"

#include <vector>

namespace
{

class CommandTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        saved = om_screen_hooks().open_url;
        om_screen_hooks().open_url = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void TearDown() override
    {
        om_screen_hooks().open_url = saved;
        OmCommandConfirm::set_confirm(nullptr);
        PlannerFixture::TearDown();
    }
    static RirizEntry with_commands(const std::string& text)
    {
        RirizEntry e;
        e.set_entrytype('T');
        e.edit_command().set_command(text);
        e.edit_command().update_commands();
        return e;
    }
    std::function<bool(const std::string&)> saved;
    std::vector<std::string> opened;
};

TEST_F(CommandTest, SettingsTagsAndFlags)
{
    RirizEntry e = with_commands(
        "@AUTOSTART;Docs,https://a.example;Mail,mailto:ann@example.org;@AUTOEND;https://c.example");
    const auto& list = e.get_command().get_commands();
    ASSERT_EQ(list.size(), 3u);
    const char* tags[] = {"1", "2", "4"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].get_tag(), tags[i]);
        EXPECT_TRUE(list[i].get_autostart());
        EXPECT_EQ(list[i].get_autoend(), i == 2);
    }
    EXPECT_EQ(list[0].get_title(), "Docs");
    EXPECT_EQ(list[0].get_command(), "https://a.example");

    struct Case {
        const char* text;
        bool autostart;
    };
    for (const Case& c : {Case{"@AUTOSTART=0;https://a.example", false},
                          Case{"@AUTOSTART=1;https://a.example", true},
                          Case{"@AUTOSTART=yes;https://a.example", false},
                          Case{"@AUTOSTART;@AUTOSTART=0;https://a.example", false}}) {
        SCOPED_TRACE(c.text);
        RirizEntry one = with_commands(c.text);
        ASSERT_EQ(one.get_command().get_commands().size(), 1u);
        EXPECT_EQ(one.get_command().get_commands()[0].get_autostart(), c.autostart);
    }
    RirizEntry gap = with_commands("https://a.example;;https://b.example");
    ASSERT_EQ(gap.get_command().get_commands().size(), 2u);
    EXPECT_EQ(gap.get_command().get_commands()[1].get_tag(), "2") << "an empty item still counts";
}

TEST_F(CommandTest, ExecutedRecordAndShare)
{
    RirizEntry e = with_commands("https://a.example;https://b.example;@AUTOEND;https://c.example");
    EntryCommand& cmd = e.edit_command();
    EXPECT_DOUBLE_EQ(cmd.get_completed(), 0.0);
    bool autoend = true;
    cmd.mark_command("0", autoend);
    cmd.mark_command("0", autoend);
    EXPECT_EQ(cmd.get_exec_command(), "0;") << "once";
    EXPECT_FALSE(autoend);
    cmd.mark_command("3", autoend);
    EXPECT_FALSE(autoend) << "the second is not done yet";
    cmd.mark_command("1", autoend);
    EXPECT_TRUE(autoend);
    EXPECT_DOUBLE_EQ(cmd.get_completed(), 1.0);
    cmd.set_exec_command("1;;1;0;");
    cmd.clear_command("1");
    EXPECT_EQ(cmd.get_exec_command(), "0;");
    EXPECT_NEAR(cmd.get_completed(), 1.0 / 3.0, 1e-12);
    const long before = stamp_of(e);
    cmd.reset_executed();
    EXPECT_EQ(cmd.get_exec_command(), "");
    EXPECT_GT(stamp_of(e), before);
    EXPECT_DOUBLE_EQ(with_commands("").get_command().get_completed(), 1.0);

    cmd.set_expanded_command("https://a.example\nhttps://b.example");
    EXPECT_EQ(cmd.get_command(), "https://a.example;https://b.example");
    const long same = stamp_of(e);
    cmd.set_expanded_command("https://a.example\nhttps://b.example");
    EXPECT_EQ(stamp_of(e), same);
    EXPECT_EQ(cmd.get_expanded_command(), "https://a.example\nhttps://b.example");
}

// Each value is encoded for the part of the address it lands in: a path
// keeps its "/", a query value, a host or an address without a host take
// every reserved character as data. No value changes the scheme or the host,
// and one that would make a "." or ".." path segment is left out, its
// reference standing, so the command is refused when run.
TEST_F(CommandTest, ValuesGoIntoAddressesAsData)
{
    struct Case {
        const char* command;
        const char* first;
        const char* second;
        const char* listed;
    };
    const Case cases[] = {
        {"https://example.org/find?q=$<A>", "a b&c=d;#x", "",
         "https://example.org/find?q=a%20b%26c%3Dd%3B%23x"},
        {"https://host/$<A>", "docs/intro.html", "", "https://host/docs/intro.html"},
        {"https://host/docs/$<A>?page=$<B>", "a b/c", "x/y",
         "https://host/docs/a%20b/c?page=x%2Fy"},
        {"https://host/$<A>#$<B>", "guide", "part/2", "https://host/guide#part%2F2"},
        {"https://host/$<A>", "javascript:alert(1)", "", "https://host/javascript%3Aalert%281%29"},
        {"https://$<A>/x", "evil.example/steal?", "", "https://evil.example%2Fsteal%3F/x"},
        {"https://good.example$<A>", "@evil.example/", "",
         "https://good.example%40evil.example%2F"},
        {"mailto:$<A>", "ann@example.org?bcc=x", "", "mailto:ann%40example.org%3Fbcc%3Dx"},
        {"radarudidizar://Note/$<A>", "a/b", "", "radarudidizar://Note/a/b"},
        {"https://host/a/$<A>", "%2e%2e/x", "", "https://host/a/%252e%252e/x"},
        {"https://host/a/$<A>", ".hidden/x..y", "", "https://host/a/.hidden/x..y"},
        // Out of the path: refused.
        {"https://host/a/$<A>", "../admin", "", "https://host/a/$<A>"},
        {"https://host/a/$<A>/b", "..", "", "https://host/a/$<A>/b"},
        {"https://host/a/$<A>", "x/./y", "", "https://host/a/$<A>"},
        {"https://host/a/.$<A>/b", ".", "", "https://host/a/.$<A>/b"},
        {"https://host/a/$<A>$<B>/b", ".", ".", "https://host/a/$<A>$<B>/b"},
        {"https://host/a/$<A>/$<B>", "..", "ok", "https://host/a/$<A>/ok"},
        // A value that is the whole address is the user's own.
        {"$<A>/docs/$<B>", "https://host", "x y/z", "https://host/docs/x%20y/z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + std::string(" with ") + c.first + ", " + c.second);
        RirizEntry e;
        e.set_entrytype('T');
        e.add_var(new OmVariable("A", c.first, true));
        e.add_var(new OmVariable("B", c.second, true));
        e.edit_command().set_command(std::string("Open,") + c.command);
        e.edit_command().update_commands();
        ASSERT_EQ(e.get_command().get_commands().size(), 1u);
        const std::string listed = e.get_command().get_commands()[0].get_command();
        EXPECT_EQ(listed, c.listed);
        if (listed.find("$<") != std::string::npos) {
            std::string target;
            EXPECT_EQ(RirizCommandRun::classify(listed, target), RirizCommandRun::E_Invalid);
        }
    }
}

TEST_F(CommandTest, NothingRunsUnconfirmed)
{
    RirizEntry e = with_commands(
        "https://example.org/x;file:///etc/passwd;macro:Tidy;reminder:Call Ann;not a command");
    const auto list = e.get_command().get_commands();
    ASSERT_EQ(list.size(), 5u);

    // No question installed: refused, nothing opened, nothing marked.
    auto r = RirizCommandRun::run(e, list[0], false);
    EXPECT_EQ(r.outcome, RirizCommandRun::E_Refused);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(e.get_command().get_exec_command(), "");

    std::vector<std::string> asked;
    bool answer = false;
    OmCommandConfirm::set_confirm([&](const std::string& title, const std::string& command) {
        asked.push_back(command);
        return answer;
    });
    r = RirizCommandRun::run(e, list[0], false);
    EXPECT_EQ(r.outcome, RirizCommandRun::E_Refused);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "https://example.org/x") << "the user sees what would run";

    answer = true;
    r = RirizCommandRun::run(e, list[0], false);
    EXPECT_EQ(r.outcome, RirizCommandRun::E_Ran);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/x"});
    EXPECT_EQ(e.get_command().get_exec_command(), "0;");

    struct Case {
        std::size_t index;
        bool automatic;
        RirizCommandRun::E_Outcome outcome;
    };
    const Case cases[] = {
        {1, false, RirizCommandRun::E_NotValid}, // a local file is no command
        {2, true, RirizCommandRun::E_Refused},   // a macro never starts by itself
        {2, false, RirizCommandRun::E_NotValid}, // no such macro
        {3, true, RirizCommandRun::E_Reminded},  // runs nothing
        {4, false, RirizCommandRun::E_NotValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(RirizCommandRun::run(e, list[c.index], c.automatic).outcome, c.outcome);
    }
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(RirizCommandRun::scheme_allowed("radarudidizar:GoID?id=3", true));
    EXPECT_TRUE(RirizCommandRun::scheme_allowed("radarudidizar:GoID?id=3", false));
    EXPECT_TRUE(RirizCommandRun::scheme_allowed("mailto:ann@example.org", true));
}

} // namespace

namespace
{

TEST_F(CommandTest, FieldsWhiteSpaceAndTheStoredForm)
{
    // A setting without "=" takes its name up to the first space; tabs and
    // line breaks inside an item go, its ends are trimmed.
    RirizEntry e = with_commands("@AUTOEND and more; t7,Title\tTwo,https://a.example\n ;x");
    const auto& list = e.get_command().get_commands();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get_tag(), "t7");
    EXPECT_EQ(list[0].get_title(), "Title Two");
    EXPECT_EQ(list[0].get_command(), "https://a.example");
    EXPECT_TRUE(list[0].get_autoend());
    EXPECT_EQ(list[1].get_tag(), "2");
    EXPECT_EQ(list[1].get_command(), "x");
    EXPECT_NEAR(e.get_command().get_completed(), 0.0, 1e-12);

    // Setting the text marks the entry but leaves the list to the next pass.
    const long before = stamp_of(e);
    e.edit_command().set_command("https://b.example");
    EXPECT_GT(stamp_of(e), before);
    EXPECT_EQ(e.get_command().get_commands().size(), 2u);

    // Empty texts are not written; both texts read back.
    RirizEntry none;
    none.set_entrytype('T');
    const std::string bare = text_of(none, 15);
    EXPECT_EQ(bare.find("!cd!"), std::string::npos);
    EXPECT_EQ(bare.find("!ex!"), std::string::npos);
    e.edit_command().set_exec_command("t7;");
    auto back = read_as<RirizEntry>(text_of(e, 15), 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_command().get_command(), "https://b.example");
    EXPECT_EQ(back->get_command().get_exec_command(), "t7;");
}

} // namespace

namespace
{

// A stored command may hold a script expression: reading the record works
// it out into the command list, a broken one stays as written, and the
// record writes back as it was read.
TEST_F(CommandTest, ScriptExpressionsInAStoredCommandAreWorkedOutOnReading)
{
    struct Case {
        const char* command;
        const char* listed;
    };
    const Case cases[] = {
        {"Docs,https://example.org/$=(40+2)", "https://example.org/42"},
        {"Docs,https://$$$=($ meeting", "https://$$$=($ meeting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RirizEntry e;
        e.set_entrytype('T');
        e.edit_command().set_command(c.command);
        const std::string text = text_of(e, 15);
        auto back = read_as<RirizEntry>(text, 15);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_command().get_command(), c.command);
        ASSERT_EQ(back->get_command().get_commands().size(), 1u);
        EXPECT_EQ(back->get_command().get_commands()[0].get_command(), c.listed);
        EXPECT_EQ(text_of(*back, 15), text);
    }
}

} // namespace
