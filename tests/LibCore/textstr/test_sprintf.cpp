/*
 * Checks that om_sprintf handles short and very long results, and a null format.
 */
#include "LibCore/textstr/format.h"

#include <gtest/gtest.h>

TEST(Sprintf, ShortLongAndNullFormats)
{
    EXPECT_EQ(om_sprintf("%s:%d", "a", 5), "a:5");
    const std::string big(20000, 'x');
    EXPECT_EQ(om_sprintf("<%s>", big.c_str()), "<" + big + ">");
    EXPECT_EQ(om_sprintf(nullptr), "");
}
