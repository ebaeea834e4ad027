// The range handler: tint by range, records, and numbers read through the locale.
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omdatahandlerrange.h"
#include "LibGui/base/omtable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The tint every test entry starts with; a case that expects it back says the handler left the
// colour alone.
const OmColour C_Start(1, 2, 3, 100);
const OmColour C_Blue(80, 80, 100, 100);
const OmColour C_Green(80, 100, 80, 100);
const OmColour C_Red(100, 80, 80, 100);
const double C_None = OmDataHandlerRange::C_NoRange;

// When recorded is false, value goes unread and both records are expected to hold their starting
// numbers.
struct Case {
    double minimum, maximum;
    const char* text;
    OmColour colour;
    bool recorded;
    double value;
    const char* note;
};

TEST(OmDataHandlerRange, Cases)
{
    // Both bounds belong to the range, so 10 and 20 are green. With the bounds at 30 and 10, the
    // text "20" is below the minimum and above the maximum at once, and blue shows that the
    // minimum decides.
    const Case cases[] = {
        {10, 20, "5", C_Blue, true, 5, "below"},
        {10, 20, "15", C_Green, true, 15, "within"},
        {10, 20, "20", C_Green, true, 20, "a bound is in range"},
        {10, 20, "10", C_Green, true, 10, "lower bound in range"},
        {10, 20, "25", C_Red, true, 25, "above"},
        {C_None, C_None, "-7", C_Green, true, -7, "no bounds"},
        {C_None, 100, "-50", C_Green, true, -50, "only a maximum"},
        {C_None, 100, "150", C_Red, true, 150, "above the maximum"},
        {30, 10, "20", C_Blue, true, 20, "bounds out of order: minimum wins"},
        {10, 20, "abc", C_Start, false, 0, "not a number"},
        {10, 20, "", C_Start, false, 0, "empty"},
        {10, 20, " 5", C_Start, false, 0, "leading space"},
        {10, 20, "+3", C_Start, false, 0, "plus sign"},
        {10, 20, ".5", C_Start, false, 0, "decimal point first"},
        {10, 20, "-", C_Blue, true, 0, "lone minus reads as 0"},
        {10, 20, "12abc", C_Green, true, 12, "reading stops at a letter"},
        {10, 20, "1,234", C_Red, true, 1234, "group separator dropped"},
    };
    for (const auto& c : cases) {
        // A new handler for each case keeps the records apart, so one number is both the smallest
        // and the largest seen.
        OmDataHandlerRange handler(c.minimum, c.maximum);
        OmTableEntry entry(c.text, OmId(1, 2, 3), C_Start, 5);
        handler.process(entry);
        EXPECT_EQ(entry.get_colour(), c.colour) << c.note;
        EXPECT_EQ(entry.get_text(), c.text) << c.note;
        EXPECT_EQ(entry.get_id(), OmId(1, 2, 3)) << c.note;
        EXPECT_EQ(entry.get_unit(), 5) << c.note;
        if (c.recorded) {
            EXPECT_EQ(handler.get_recordedmin(), c.value) << c.note;
            EXPECT_EQ(handler.get_recordedmax(), c.value) << c.note;
        } else {
            // The starting records are crossed, the minimum high and the maximum low, so that a
            // first number such as 5 replaces both.
            EXPECT_EQ(handler.get_recordedmin(), 1e11) << c.note;
            EXPECT_EQ(handler.get_recordedmax(), -1e11) << c.note;
        }
    }
}

TEST(OmDataHandlerRange, RecordsAccumulateThroughATable)
{
    OmTable table;
    // The pointer is kept because the records are read from the handler after the table has run
    // it.
    auto* handler = new OmDataHandlerRange(10, 20);
    table.set_row_data_handler(handler, 0);
    const char* texts[] = {"5", "15", "20", "25", "x"};
    for (int c = 0; c < 5; ++c) {
        // Setting an entry is what runs the row's handler; column 4 with "x" is no number and adds
        // nothing to the records.
        table.set_entry(OmTableEntry(texts[c], OmId(), C_Start, -1), c, 0);
    }
    EXPECT_EQ(table.get_entry(0, 0).get_colour(), C_Blue);
    EXPECT_EQ(table.get_entry(3, 0).get_colour(), C_Red);
    EXPECT_EQ(table.get_entry(4, 0).get_colour(), C_Start);
    EXPECT_EQ(handler->get_recordedmin(), 5);
    EXPECT_EQ(handler->get_recordedmax(), 25);
    // Overwriting a cell still leaves its number in the records.
    table.set_entry(OmTableEntry("12", OmId(), C_Start, -1), 3, 0);
    EXPECT_EQ(handler->get_recordedmax(), 25);
    // The defaults take away the bounds as well as the records.
    handler->set_defaults();
    EXPECT_EQ(handler->get_recordedmin(), 1e11);
    EXPECT_EQ(handler->get_minimum(), OmDataHandlerRange::C_NoRange);
}

TEST(OmDataHandlerRange, CommaLocale)
{
    OmLocale* locale = omlocale();
    // The locale object is shared by the whole program, so its separators are saved here and put
    // back before the check; otherwise later tests would read "1,234" by the wrong rules.
    const std::string decimal = locale->get_decimal();
    const std::string group = locale->get_groupsep();
    locale->set_decimal(",");
    locale->set_groupsep(".");
    OmDataHandlerRange handler(C_None, C_None);
    // The dots are dropped as group separators and the comma becomes the decimal point, which
    // gives 1234.5.
    OmTableEntry entry("1.234,5", OmId(), C_Start, -1);
    handler.process(entry);
    locale->set_decimal(decimal);
    locale->set_groupsep(group);
    EXPECT_EQ(handler.get_recordedmax(), 1234.5);
}

} // namespace
