// Shared state and stored commands: the rule of entries without their own is
// never changed, from any thread, and no stored command runs unconfirmed.
#include "LibDate/calendar/omdaterepeat.h"
#include "RovOzazo/ririz/omcommandconfirm.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/omdevent.h"
#include "ririztest.h"

#include <thread>
#include <vector>

namespace
{

class SafetyTest : public RirizFixture
{
protected:
    void TearDown() override
    {
        // The confirmation callback is static and outlives a test. Removing it here keeps a
        // callback that refers to a test's local variables from being called after they are gone,
        // even when an ASSERT leaves the test early.
        OmCommandConfirm::set_confirm(nullptr);
        RirizFixture::TearDown();
    }
};

TEST_F(SafetyTest, EditingTheRuleOfAPlainEntryReachesNoOtherEntry)
{
    OmDEntry a;
    OmDEntry b;
    OmDateRepeat& rule = a.edit_repeat();
    rule.set_type(OmDateRepeat::Repeat_Days);
    EXPECT_FALSE(b.get_repeat().is_repeating());
    // Not even the entry that was edited takes on the change: the rule handed out for editing is
    // apart from the one that get_repeat() returns.
    EXPECT_FALSE(a.get_repeat().is_repeating());
    EXPECT_FALSE(b.edit_repeat().is_repeating()) << "each edit starts blank";
    // Compares addresses, not values.
    EXPECT_EQ(&a.get_repeat(), &b.get_repeat()) << "one constant rule serves them all";
    OmDEvent event;
    event.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    EXPECT_TRUE(event.get_repeat().is_repeating()) << "events keep their own";
}

TEST_F(SafetyTest, PlainEntriesOnTwoThreads)
{
    // The recalculation thread and the screen thread both reach the rule of
    // plain entries; neither may change what the other sees.
    auto work = [](int type) {
        // Mistakes are counted and returned, so the checks themselves run on the main thread.
        int wrong = 0;
        for (int i = 0; i < 2000; ++i) {
            OmDEntry entry;
            OmDateRepeat& rule = entry.edit_repeat();
            // A rule that already repeats would be left over from an earlier round or from the
            // other thread.
            if (rule.is_repeating()) {
                ++wrong;
            }
            rule.set_type(static_cast<OmDateRepeat::E_RepeatType>(type));
            if (entry.get_repeat().is_repeating()) {
                ++wrong;
            }
        }
        return wrong;
    };
    // Starts at -1, so a result that was never stored cannot pass for zero mistakes.
    int wrong_a = -1;
    int wrong_b = -1;
    std::thread a([&] { wrong_a = work(OmDateRepeat::Repeat_Days); });
    std::thread b([&] { wrong_b = work(OmDateRepeat::Repeat_Weeks); });
    // Both threads must be joined before the counts are read.
    a.join();
    b.join();
    EXPECT_EQ(wrong_a, 0);
    EXPECT_EQ(wrong_b, 0);
}

TEST_F(SafetyTest, StoredCommandsRunOnlyWhenConfirmed)
{
    OmDEntry entry;
    entry.set_sysvalue(OmDEntry::C_SysCommand, "", "rm -rf ~");
    // The command is only stored and asked for; nothing here runs it.
    EXPECT_EQ(entry.get_sysvalue(OmDEntry::C_SysCommand, ""), "") << "the base keeps no command";
    EXPECT_FALSE(OmCommandConfirm::confirm("Entry", "make backup")) << "refused by default";
    std::vector<std::pair<std::string, std::string>> shown;
    // The callback fills the local list by reference, so it must be removed before the list goes.
    OmCommandConfirm::set_confirm([&](const std::string& title, const std::string& command) {
        shown.emplace_back(title, command);
        return command == "make backup";
    });
    EXPECT_TRUE(OmCommandConfirm::confirm("Entry", "make backup"));
    EXPECT_FALSE(OmCommandConfirm::confirm("Entry", "rm -rf ~"));
    EXPECT_FALSE(OmCommandConfirm::confirm("Entry", "")) << "nothing to ask about";
    // Two and not three: the empty command was refused without calling the callback.
    ASSERT_EQ(shown.size(), 2u) << "the user saw every command";
    EXPECT_EQ(shown[1].second, "rm -rf ~");
    OmCommandConfirm::set_confirm(nullptr);
    EXPECT_FALSE(OmCommandConfirm::confirm("Entry", "make backup"));
}

} // namespace
