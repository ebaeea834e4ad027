/*
 * Checks a text dumper by writing into string streams and comparing the whole result. Entries wait
 * in the dumper and are written as a batch, so the output is read after an inner scope has
 * destroyed the object that writes it.
 */
#include "LibCore/omdump.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(Dump, NameFormatting)
{
    struct Case {
        const char* name;
        int index;
        const char* out;
    } cases[] = {
        {"impl->m_startTime", -1, "startTime"},
        {"m_entry", 2, "entry[2]"},
        {"Base Class", -1, "Base Class"},
        {"m_impl->x", -1, "impl->x"},
        {"m_", -1, ""},
        {"count", 0, "count[0]"},
    };
    // The index -1 means no subscript, while 0 gives "[0]". One "impl->" and then one "m_" are cut
    // from the front, so "m_impl->x" keeps its "impl->".
    for (const Case& c : cases) {
        EXPECT_EQ(OmDump::format_name(c.name, c.index), c.out) << c.name;
    }
}

TEST(Dump, AlignedBatchesAndNesting)
{
    std::ostringstream os;
    {
        OmDump d("Outer", os, 1);
        d.add("m_count", 3);
        d.add_entry("impl->m_startTime", "x");
        d.add_entry("m_text", "a\n\nb\n");
        d.add_entry("m_", "");
        // The heading ends the batch. Labels before it are padded to the longest, "startTime:", so
        // values start in column 16 (5 + 10 + 1); "after" below is aligned by itself.
        d.write_heading("m_child", 0);
        {
            OmDump inner("Inner", d.get_stream(), d.get_indent() + 1);
            inner.add("m_flag", true);
        }
        d.add_entry("m_after", "z");
    }
    EXPECT_EQ(os.str(), "    Outer\n"
                        "     count:     3\n"
                        "     startTime: x\n"
                        "     text:      a\n"
                        "                \n"
                        "                b\n"
                        "                \n"
                        "     child[0]\n"
                        "        Inner\n"
                        "         flag: 1\n"
                        "     after: z\n");
}

TEST(Dump, HeadingOnlyAndNegativeLevel)
{
    std::ostringstream os;
    {
        OmDump d("Empty", os, -2);
    }
    EXPECT_EQ(os.str(), "Empty\n");
}

TEST(Dump, CopyKeepsPendingEntriesAndDumpOfDump)
{
    std::ostringstream a, b;
    OmDump d("X", a, 0);
    d.add_entry("m_v", "1");
    std::ostringstream self;
    d.dump(self, 1);
    EXPECT_EQ(self.str(), "    OmDump\n     name:   X\n     indent: 0\n     entry: v:1\n");
    {
        // The copy is destroyed while d still lives, so the text in a comes from the copy.
        OmDump copy(d);
        EXPECT_TRUE(copy == d);
    }
    EXPECT_EQ(a.str(), "X\n v: 1\n");
}
