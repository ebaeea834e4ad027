// The in-place reader of stored slot texts against the stream reader: the
// same slot on valid and broken texts alike, and the same bytes taken
// wherever the stream read without failing.
#include "datetestutil.h"

#include "LibDate/date/omdateslot.h"
#include "LibObject/object/omsrltext.h"

#include <cstdint>
#include <sstream>
#include <string>

using namespace omdatetest;

namespace
{

// What the stream reader made of a text, kept as the reference for the in-place reader.
struct ReadSlot {
    OmDateSlot slot;
    std::size_t taken = 0;
    bool failed = false;
};

// Both start from the same slot: a failed read leaves parts of it.
OmDateSlot start_slot()
{
    // The arguments are year, day of the year from 0, seconds of the day, microseconds and zone.
    // The two dates differ in each of the first three, so a field left alone by a failed read can
    // be recognised.
    return OmDateSlot(OmDate(2020, 10, 3600, 0, 0), OmDate(2021, 20, 7200, 0, 0));
}

ReadSlot slot_by_stream(const std::string& text)
{
    std::istringstream in(text);
    // Decimal base matters for a text such as +0x10, where the count reads as 0 and stops at the
    // x.
    in.flags(std::ios_base::dec | std::ios_base::skipws);
    ReadSlot r;
    r.slot = start_slot();
    in >> r.slot;
    // The failure is noted before tellg, which itself sets the fail bit on a stream that has
    // reached its end.
    r.failed = in.fail();
    const std::streamoff at = in.tellg();
    // tellg gives -1 at the end of input as well as after a failure; in a good read that means the
    // whole text was taken.
    r.taken = at < 0 ? text.size() : static_cast<std::size_t>(at);
    return r;
}

void expect_same_slot(const std::string& text)
{
    const ReadSlot want = slot_by_stream(text);
    OmDateSlot view = start_slot();
    const std::size_t taken = view.read_stored(text);
    EXPECT_EQ(view.m_start, want.slot.m_start) << '"' << text << '"';
    EXPECT_EQ(view.m_end, want.slot.m_end) << '"' << text << '"';
    // After a failure only the slots must agree; the number of bytes taken is compared for good
    // reads alone.
    if (!want.failed) {
        EXPECT_EQ(taken, want.taken) << '"' << text << '"';
    }
    // The binders read through the in-place reader.
    OmDateSlot bound = start_slot();
    omsrl::read_value(text, bound);
    EXPECT_EQ(bound.m_start, want.slot.m_start) << '"' << text << '"';
    EXPECT_EQ(bound.m_end, want.slot.m_end) << '"' << text << '"';
}

std::string slot_written(const OmDateSlot& slot)
{
    std::ostringstream out;
    out << slot;
    return out.str();
}

class StoredSlotText : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
    }
};

TEST_F(StoredSlotText, InPlaceReaderMatchesTheStreamReader)
{
    const OmDate a(2026, 40, 3600, 0, 0);
    const OmDate b(2026, 45, 9000, 250, 3600);
    // Start and end are equal, so the text ends in an ampersand. Dropping that last character
    // below leaves a bare date to which other endings are added.
    const std::string base = slot_written(OmDateSlot(a, a));
    // The counts after the plus sign sit on both sides of the 64-bit limits: 9223372036854775807
    // still fits and the next number does not. Others try blanks before the number, doubled signs,
    // trailing text and a quoted date in either place.
    const std::string texts[] = {
        slot_written(OmDateSlot(a, b)),
        slot_written(OmDateSlot(a, a)),
        slot_written(OmDateSlot(b, a)),
        slot_written(OmDateSlot::C_Blank),
        "",
        "=",
        "&",
        "+",
        base.substr(0, base.size() - 1),
        base.substr(0, base.size() - 1) + "+3600",
        base.substr(0, base.size() - 1) + "+ \t3600tail",
        base.substr(0, base.size() - 1) + "+-3600",
        base.substr(0, base.size() - 1) + "++60",
        base.substr(0, base.size() - 1) + "+--60",
        base.substr(0, base.size() - 1) + "+ ",
        base.substr(0, base.size() - 1) + "+x",
        base.substr(0, base.size() - 1) + "+0x10",
        base.substr(0, base.size() - 1) + "+9223372036854775807",
        base.substr(0, base.size() - 1) + "+9223372036854775808",
        base.substr(0, base.size() - 1) + "+-9223372036854775808",
        base.substr(0, base.size() - 1) + "+-9223372036854775809",
        base.substr(0, base.size() - 1) + "+99999999999999999999999",
        base.substr(0, base.size() - 1) + "?",
        base.substr(0, base.size() - 1) + "=" + "\"tomorrow\"",
        "\"next week\"&",
    };
    for (const std::string& text : texts) {
        expect_same_slot(text);
    }
}

TEST_F(StoredSlotText, InPlaceReaderMatchesOnMangledTexts)
{
    // A fixed seed repeats the same 2000 texts on each run, so the number traced below is enough
    // to find a failing one.
    SeededDraw next(4242);
    // The alphabet has the separators =, & and + beside digits, signs, quotes and blanks, so a
    // changed character can turn one slot form into another.
    const std::string alphabet = "0123456789-\" x\n=&+";
    for (int i = 0; i < 2000; ++i) {
        const OmDate start(2000 + static_cast<int>(next(60)), static_cast<int>(next(365)),
                           static_cast<int>(next(86400)), static_cast<int>(next(1000000)), 0);
        const OmDate end = start + OmDuration(static_cast<std::int64_t>(next(1000000)));
        // About one text in four has equal dates and so takes the short form; the others end up to
        // 999999 seconds later.
        std::string text = slot_written(OmDateSlot(start, next(4) == 0 ? start : end));
        mangle(text, alphabet, next);
        SCOPED_TRACE(i);
        expect_same_slot(text);
    }
}

} // namespace
