// Tag-value maps, plane points and rectangles, the MD5 digest, id-name tables.
#include "LibCore/omcrytpo.h"
#include "LibCore/omidstring.h"
#include "LibCore/ompoint.h"
#include "LibCore/omrect.h"
#include "LibCore/omtagvalue.h"
#include "tests/common/omprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{

TEST(OmTagValue, TypedGetters)
{
    OmTagValue map;
    map.set("empty", "");
    map.set("word", "abc");
    map.set("num", "12.75x");
    // Setting a tag again replaces its value: the dump below holds one num line.
    map.set("num", "42.5 kg");
    // A present value that is empty or no number reads as 0 and ignores the default; the defaults
    // -3 and -1.5 show up for the absent tag. Leading digits are enough, so "42.5 kg" gives 42 and
    // 42.5.
    struct Case {
        const char* tag;
        int i;
        double d;
        const char* s;
    } cases[] = {
        {"empty", 0, 0.0, ""},
        {"word", 0, 0.0, "abc"},
        {"num", 42, 42.5, "42.5 kg"},
        {"absent", -3, -1.5, "def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.get_int(c.tag, -3), c.i) << c.tag;
        EXPECT_EQ(map.get_double(c.tag, -1.5), c.d) << c.tag;
        EXPECT_EQ(map.get_string(c.tag, "def"), c.s) << c.tag;
    }
    // The same pairs, set in another order, compare equal, and the dump lists them by tag.
    OmTagValue other;
    other.set("word", "abc");
    other.set("num", "42.5 kg");
    other.set("empty", "");
    EXPECT_EQ(map, other);
    std::ostringstream os;
    os << other;
    EXPECT_EQ(os.str(), "OmTagValue\n empty: \n num:   42.5 kg\n word:  abc\n");
}

TEST(OmTagValue, CopyString)
{
    char* target = nullptr;
    char* a = om_copy_string(nullptr, &target, 1);
    EXPECT_EQ(a, target);
    EXPECT_STREQ(a, "");
    char* keep = a;
    // With 0 the old buffer stays allocated while target moves on, so keep is the one pointer left
    // to it and has to be deleted below. After the next call, with 1, b must not be read.
    char* b = om_copy_string("xyz", &target, 0);
    EXPECT_STREQ(b, "xyz");
    EXPECT_STREQ(keep, "");                    // not released
    char* c = om_copy_string("q", &target, 1); // releases b
    EXPECT_STREQ(c, "q");
    delete[] keep;
    delete[] c;
}

TEST(OmPoint, ValidityAndEquality)
{
    OmPoint p;
    EXPECT_FALSE(p.is_valid());
    EXPECT_EQ(p, OmPoint(0, 0));
    // Writing the 0 that x already reads as makes the point valid, so validity is separate from
    // the coordinates.
    p.set_x(0);
    EXPECT_TRUE(p.is_valid());
    OmPoint q;
    q.set_y(3);
    EXPECT_TRUE(q.is_valid());
    EXPECT_EQ(q.get_x(), 0.0);
}

TEST(OmRect, Extend)
{
    OmRect r;
    EXPECT_FALSE(r.is_valid());
    EXPECT_EQ(r.get_width(), 1.0);
    EXPECT_EQ(r.get_height(), 1.0);
    // The first point replaces the size of 1 that an invalid rectangle reports: both edges become
    // 3, hence width 0.
    r.extend(3, 4);
    EXPECT_TRUE(r.is_valid());
    EXPECT_EQ(r.get_width(), 0.0);
    r.extend(OmPoint(2, 9));
    EXPECT_EQ(r.get_xmin(), 2);
    EXPECT_EQ(r.get_xmax(), 3);
    EXPECT_EQ(r.get_ymin(), 4);
    EXPECT_EQ(r.get_ymax(), 9);
    // A NaN point changes nothing. The 1 is the real width, 3 - 2, and not the 1 of an invalid
    // rectangle; the y range 4 to 9 is still there when wide is merged below.
    r.extend(NAN, NAN);
    EXPECT_EQ(r.get_width(), 1.0);

    // One edge alone does not make a rectangle valid. Merging such a one leaves a valid rectangle
    // as it was, but an empty one becomes equal to it.
    OmRect invalid;
    invalid.set_xmin(-5);
    const OmRect before = r;
    r.extend(invalid);
    EXPECT_EQ(r, before);
    OmRect empty;
    empty.extend(invalid);
    EXPECT_EQ(empty, invalid);
    EXPECT_FALSE(empty.is_valid());

    // wide spans x -1 to 10 and y 5 to 6, so the merge widens x only; y already contains it.
    OmRect wide;
    wide.extend(-1, 5);
    wide.extend(10, 6);
    r.extend(wide);
    EXPECT_EQ(r.get_xmin(), -1);
    EXPECT_EQ(r.get_xmax(), 10);
    EXPECT_EQ(r.get_ymin(), 4);
    EXPECT_EQ(r.get_ymax(), 9);
}

TEST(OmRect, MapY)
{
    OmRect from;
    from.set_ymin(0);
    from.set_ymax(10);
    OmRect to;
    to.set_ymin(100);
    to.set_ymax(200);
    // Linear mapping from 0..10 to 100..200: 5 gives 100 + 5 * 10 = 150. Outside the source range
    // it extrapolates instead of clamping, so -5 gives 50. The x edges stay unset and are not
    // needed.
    const double cases[][2] = {{5, 150}, {10, 200}, {-5, 50}, {0, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(to.mapY(from, c[0]), c[1]) << c[0];
    }
}

TEST(OmCrytpo, Rfc1321Vectors)
{
    const char* cases[][2] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},

    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmCrytpo::md5hash(c[0]), c[1]) << c[0];
    }
    // 80 characters fill a 64-byte MD5 block and run into a second one; the texts above have at
    // most 62.
    std::string digits;
    for (int i = 0; i < 8; ++i) {
        digits += "1234567890";
    }
    EXPECT_EQ(OmCrytpo::md5hash(digits), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(OmCrytpo, NulAndLatin1)
{
    // The text ends at its first NUL. The explicit length 7 is needed, since a plain literal would
    // already be cut by std::string.
    EXPECT_EQ(OmCrytpo::md5hash(std::string("abc\0def", 7)), OmCrytpo::md5hash("abc"));
    // Characters outside Latin-1 become '?'.
    EXPECT_EQ(OmCrytpo::md5hash("a\xe2\x82\xac"), OmCrytpo::md5hash("a?"));
    // A Latin-1 character is digested as its one Latin-1 byte.
    EXPECT_EQ(OmCrytpo::md5hash("\xc3\xa9"), "3406877694691ddd1dfb0aca54681407");
    EXPECT_NE(OmCrytpo::md5hash("\xc3\xa9"), OmCrytpo::md5hash("?"));
}

TEST(OmIdString, LookUps)
{
    OmIdString t;
    t.add(OmId(1), "Ann");
    t.add(OmId(2), "Anna");
    t.add(OmId(3), "Bob");
    // A second row for id 2: look-ups by id return the first one, row 1 with Anna.
    t.add(OmId(2), "Second");
    EXPECT_EQ(t.get_row_name(-1), "");
    EXPECT_EQ(t.get_row_name(t.size()), "");
    EXPECT_EQ(t.get_row_id(-1), OmId::C_Empty);
    EXPECT_EQ(t.get_row_id(4), OmId::C_Empty);
    EXPECT_EQ(t.get_id_row(OmId(9)), -1);
    EXPECT_EQ(t.get_id_row(OmId(2)), 1);
    EXPECT_EQ(t.get_id_name(OmId(2)), "Anna");
    EXPECT_EQ(t.get_id_name(OmId(9)), "");
    EXPECT_EQ(t.get_name_id("Ann"), OmId(1));
    // Names must match in case and in full; An is a prefix of two names and still finds nothing.
    EXPECT_EQ(t.get_name_id("ann"), OmId::C_Empty);
    EXPECT_EQ(t.get_name_id("An"), OmId::C_Empty);
}

TEST(OmIdString, SortAppendDump)
{
    OmIdString t;
    for (const char* n : {"Beta", "alpha", "Alpha", "Al", "\xc3\xa9t\xc3\xa9"}) {
        t.add(OmId(), n);
    }
    t.sort();
    std::string order;
    for (int i = 0; i < t.size(); ++i) {
        order += t.get_row_name(i) + ",";
    }
    // Plain byte order: capitals before small letters, a prefix before the longer name, and UTF-8
    // lead bytes last, which holds only if bytes compare as unsigned.
    EXPECT_EQ(order, "Al,Alpha,Beta,alpha,\xc3\xa9t\xc3\xa9,");

    OmIdString empty;
    empty.sort();
    EXPECT_EQ(empty, OmIdString());
    std::ostringstream os;
    os << empty;
    EXPECT_EQ(os.str(), "OmIdString\n");

    OmIdString two;
    two.add(OmId(1, 2, 3), "x");
    two.add(OmId(4), "y");
    // Appending a table to itself must add just the two rows it had; a loop that checks the
    // growing size would not end.
    two.append(two);
    ASSERT_EQ(two.size(), 4);
    EXPECT_EQ(two.get_row_name(2), "x");
    EXPECT_EQ(two.get_row_id(3), OmId(4));

    OmIdString one;
    one.add(OmId(1, 2, 3), "x");
    std::ostringstream dump;
    one.dump(dump, 0);
    EXPECT_EQ(dump.str(),
              "OmIdString\n entry[0]\n    OmIdEntry\n     id:   1/2/3/\n     name: x\n");
}

} // namespace
