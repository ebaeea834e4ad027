/*
 * Covers the number that carries a severity and a code together, the table of named codes, and the
 * code variables that find their number in the current error object. That object is shared by the
 * whole process, so the test that replaces it releases its last replacement before it ends.
 */
#include "errorfixture.h"

#include "LibCore/error/omerrhandler.h"

#include <set>
#include <sstream>

TEST(ErrorValues, SplitAndCombine)
{
    // A value is severity * 100000 + code, so 300040 splits into 3 and 40, and 499999 is the
    // largest valid one. Negative values and those from 500000 up give severity 0 and code -1.
    struct Case {
        int value;
        int severity;
        int code;
    } cases[] = {
        {0, 0, 0},   {300040, 3, 40}, {499999, 4, 99999}, {500000, 0, -1},
        {-1, 0, -1}, {100000, 1, 0},  {200007, 2, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OmErrDetails::compute_severity(c.value), c.severity) << c.value;
        EXPECT_EQ(OmErrDetails::compute_code(c.value), c.code) << c.value;
    }
    EXPECT_EQ(OmErrDetails::compute_combination(40, 3), 300040);
}

TEST_F(ErrorFixture, WarnAndErrTests)
{
    EXPECT_FALSE(isomwarn(OmErrC_okCancel));
    EXPECT_TRUE(isomwarn(200007));
    EXPECT_FALSE(isomerr(200007));
    EXPECT_TRUE(isomerr(400001));
    EXPECT_FALSE(isomwarn(500000));
    // A negative value asks about the newest record.
    EXPECT_FALSE(isomwarn(-1));
    omwarning(OmErrC_Error, OMLOC, "w");
    // The newest record has severity 2, which counts as a warning but not as an error, so the two
    // questions about -1 get different answers.
    EXPECT_TRUE(isomwarn(-1));
    EXPECT_FALSE(isomerr(-1));
}

TEST(ErrorCodes, CoreCodesAreRegisteredDistinctAndNamed)
{
    OmError* e = get_omerror();
    const auto& entries = om_core_error_codes().entries();
    // The count is fixed here and has to change together with the list of core codes.
    ASSERT_EQ(entries.size(), 58u);
    std::set<int> numbers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int n = om_core_error_codes().number(static_cast<int>(i));
        // Number 0 belongs to success, so a core code has to start above it.
        EXPECT_GT(n, 0) << entries[i].name;
        EXPECT_TRUE(numbers.insert(n).second) << entries[i].name;
        EXPECT_EQ(e->get_code(n).get_name(), entries[i].name);
    }
    EXPECT_EQ(e->get_code(OmErrC_FileOpen).get_description(), "Could not open the requested file.");
    EXPECT_EQ(e->get_code(OmErrC_ok).get_name(), "OmErrC_ok");
    EXPECT_EQ(e->get_code(-3).get_name(), "MissingCode");
    // Numbers start at 0, so code_count() is one past the last valid number and yields the
    // placeholder with code -1.
    EXPECT_EQ(e->get_code(e->code_count()).get_code(), -1);
}

TEST(ErrorCodes, RegistryOfAFreshObject)
{
    OmError e;
    EXPECT_EQ(e.code_count(), 1);
    EXPECT_EQ(e.get_code(0).get_description(), "Success.");
    const int a = e.allocate_code("X", "x");
    // An equal name and text are not merged: the second call gets a number of its own.
    const int b = e.allocate_code("X", "x");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// Codes keep their number between look-ups; a new error object numbers them
// anew (here after codes of its own), and every code follows it at once.
TEST(ErrorCodes, NumbersFollowANewErrorObject)
{
    // Pointers keep the code variables themselves, so each dereference asks for the number again.
    // Stored ints would go stale when the error object is replaced.
    const OmErrCodeVar* const codes[] = {&OmErrC_FileOpen, &OmErrC_okEndOfRecord, &OmErrC_Error};
    const char* const names[] = {"OmErrC_FileOpen", "OmErrC_okEndOfRecord", "OmErrC_Error"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            OmError::release();
            auto* fresh = new OmError;
            // The fillers are allocated before the object is installed and so take the lowest
            // numbers: 1 to 7 in round 1, 1 to 14 in round 2. The core codes have to land behind
            // them.
            for (int k = 0; k < 7 * round; ++k) {
                fresh->allocate_code("Filler" + std::to_string(k), "filler");
            }
            ASSERT_TRUE(OmError::install(fresh, true));
        }
        OmError* e = get_omerror();
        for (int i = 0; i < 3; ++i) {
            const int first = *codes[i];
            EXPECT_EQ(e->get_code(first).get_name(), names[i]);
            EXPECT_EQ(static_cast<int>(*codes[i]), first);
        }
    }
    // Drops the object with the fillers, so that later tests start from a new one.
    OmError::release();
    EXPECT_EQ(get_omerror()->get_code(OmErrC_FileOpen).get_name(), "OmErrC_FileOpen");
}

TEST(ErrorCodes, PrintIndents)
{
    OmErrCode code(4, "Name", "Desc.");
    char buf[2048] = {};
    FILE* f = fmemopen(buf, sizeof buf, "w");
    code.print(f, 2);
    // Closing flushes the stream; before that, buf may not yet hold the text.
    fclose(f);
    EXPECT_STREQ(buf, "        OmErrCode Object:\n         code = 4\n         name = Name\n"
                      "         description = Desc.\n");
}
