// Start-after and due dates typed as people type them: a day without a time
// of day means the start of that day for a start-after date and its end for
// a due date, whatever the clock says while it is typed.
#include "AppDaziruRudiz/ririz/plannertest.h"

namespace
{

class TypedDateTest : public PlannerFixture
{
};

TEST_F(TypedDateTest, ADayWithoutATimeTakesTheStartOrEndOfThatDay)
{
    auto project = open_project();
    // Just after midnight on the user's clock: the clock time must not leak
    // into typed days, which are the user's days.
    const auto wall = [](int y, int mo, int d, int h = 0, int mi = 0, int sec = 0) {
        return omdatetest::local_clock(y, mo, d, h, mi) / 1000000 + sec;
    };
    set_now(pdate(2027, 1, 4, 0, 7) + OmDuration(44));
    ASSERT_EQ(OmDateUtils::now().get_time_t(), wall(2027, 1, 4, 0, 7, 44));
    struct Case {
        const char* name;
        const char* text;
        std::int64_t expected; // 0: blank
    };
    const Case cases[] = {
        {"Due_Date", "15 Jan", wall(2027, 1, 15, 23, 59, 59)},
        {"Start_After", "15 Jan", wall(2027, 1, 15, 0, 0, 0)},
        {"Due_Date", "3 March 2028", wall(2028, 3, 3, 23, 59, 59)},
        {"Due_Date", "15 Jan 3PM", wall(2027, 1, 15, 15, 0, 0)},
        {"Start_After", "15 Jan 9:30AM", wall(2027, 1, 15, 9, 30, 0)},
        {"Due_Date", "+2 Days", wall(2027, 1, 6, 23, 59, 59)},
        {"Due_Date", "", 0},
        {"Start_After", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
        RirizEntry* task = add_entry(*project, nullptr, 'T', "Write");
        task->set_sysvalue(c.name, "", c.text);
        const OmDate& got = std::string(c.name) == "Due_Date"
                                ? task->get_due().get_due_orig()
                                : task->get_due().get_startafter_orig();
        if (c.expected == 0) {
            EXPECT_TRUE(got.is_blank());
        } else {
            ASSERT_TRUE(got.is_ok());
            EXPECT_EQ(got.get_time_t(), c.expected) << got.to_string("");
        }
    }
}

} // namespace
