/*
 * Checks the listing of folders and the matching of names on real files in a temporary folder. The
 * tests create files with touch(), load an OmDirectory with a filter and turn its entries into one
 * string, so that content, order and the kind of entry are compared at once. Single OmFile records
 * are checked for the data they read from disk and the times they set. The last test covers
 * OmRegExp without any files.
 */
#include "LibCore/fileutils/omdirectory.h"
#include "LibCore/omregexp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace
{

class DirTest : public ::testing::Test
{
protected:
    std::string root() const { return m_dir.path().toStdString(); }
    std::string at(const std::string& rel) const { return root() + "/" + rel; }
    // Creates the missing parent folders first, because the stream opens only files in existing
    // ones. For "s/b.txt" the section from 0 to -2 drops the last part of the path and leaves the
    // folder ending in "s".
    void touch(const std::string& rel, const std::string& text = "x")
    {
        QDir().mkpath(QString::fromStdString(at(rel)).section('/', 0, -2));
        std::ofstream(at(rel)) << text;
    }
    // Joins the paths relative to base, each followed by a space and folders marked with a slash,
    // as in "a.txt d.txt/ ". The paths must start with base and a separator, since that many
    // characters are cut off unchecked.
    static std::string names(const OmDirectory& dir, const std::string& base)
    {
        std::string s;
        for (int i = 0; i < dir.get_nfiles(); ++i) {
            std::string p = dir.get_file_by_index(i)->get_pathname();
            s += p.substr(base.size() + 1) + (dir.get_file_by_index(i)->is_directory() ? "/" : "") +
                 " ";
        }
        return s;
    }
    QTemporaryDir m_dir;
};

TEST_F(DirTest, FileRecord)
{
    // The constructor cleans the path: the backslash becomes a slash and the doubled slash a
    // single one.
    OmFile messy(root() + "\\sub//x.txt");
    EXPECT_EQ(messy.get_pathname(), root() + "/sub/x.txt");
    EXPECT_EQ(messy.get_filename(), "x.txt");

    // A record can be made for a file that does not exist; it then has size 0 and dates that are
    // not ok. Creating the file later does not count until refresh() reads the disk again.
    OmFile file(at("f.txt"));
    EXPECT_EQ(file.get_size(), 0);
    EXPECT_FALSE(file.get_modified().is_ok());
    EXPECT_FALSE(file.get_created().is_ok());
    touch("f.txt", "hello");
    file.refresh();
    EXPECT_EQ(file.get_size(), 5);
    EXPECT_TRUE(file.get_modified().is_ok());
    EXPECT_FALSE(file.is_directory());
}

TEST_F(DirTest, SetTimes)
{
    touch("t.txt");
    OmFile file(at("t.txt"));
    OmDate accessed;
    accessed.set_time_t(1600000000, OmDate::C_GMT);
    OmDate modified;
    modified.set_time_t(1650000000, OmDate::C_GMT);
    ASSERT_EQ(file.set_times(accessed, modified), OmErrC_ok);
    // The record shows the new time without a call of refresh() by the test. The access time is
    // checked through stat, on the file itself.
    EXPECT_EQ(file.get_modified().get_time_t(), 1650000000);
    struct stat st {
    };
    ASSERT_EQ(stat(at("t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_atime, 1600000000);
}

TEST_F(DirTest, FilteredListing)
{
    for (const char* f : {"b.csv", "a.txt", "c.doc", "d.txt/inner.txt", "e/f.txt"}) {
        touch(f);
    }
    // A filter holds patterns separated by commas, and blanks around them do not matter. It
    // applies to folders too: "d.txt" is listed and "e" is not, though "e" contains a matching
    // file.
    struct Case {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"*.txt, *.csv", "a.txt b.csv d.txt/ "},
        {"", "a.txt b.csv c.doc d.txt/ e/ "},
        {"*.TXT", "a.txt d.txt/ "}, // directory name filters ignore case
    };
    for (const auto& c : cases) {
        OmDirectory dir(root());
        ASSERT_EQ(dir.load(c.filter, false), OmErrC_ok);
        EXPECT_EQ(names(dir, root()), c.expected) << c.filter;
    }
    OmDirectory dir(root());
    // Only "b.csv" matches, so index 0 is the last valid one, and indexes on either side give a
    // null pointer.
    dir.load("*.csv", false);
    EXPECT_EQ(dir.get_file_by_index(-1), nullptr);
    EXPECT_EQ(dir.get_file_by_index(1), nullptr);
    EXPECT_NE(dir.get_file_by_pathname(at("b.csv")), nullptr);
    // The lookup compares the path exactly as given: other case or a doubled slash finds nothing.
    EXPECT_EQ(dir.get_file_by_pathname(at("B.csv")), nullptr);
    EXPECT_EQ(dir.get_file_by_pathname(root() + "//b.csv"), nullptr);

    OmDirectory missing(at("nothing"));
    // A folder that does not exist loads as an empty one and is no error.
    EXPECT_EQ(missing.load(false), OmErrC_ok);
    EXPECT_EQ(missing.get_nfiles(), 0);
}

TEST_F(DirTest, RecursiveListingIsFlat)
{
    touch("a.txt");
    touch("sub/b.txt");
    touch("sub/deeper/c.txt");
    OmDirectory dir(root());
    ASSERT_EQ(dir.load("*.txt", true), OmErrC_ok);
    // The files of all levels stand in one list. The folder "sub" does not match the filter, so it
    // is not listed, but it is still searched.
    EXPECT_EQ(names(dir, root()), "a.txt sub/b.txt sub/deeper/c.txt ");
}

TEST_F(DirTest, RecursiveListingStaysInsideAndNeverLoops)
{
    QTemporaryDir outside;
    std::ofstream(outside.path().toStdString() + "/secret.txt") << "x";
    touch("top/a.txt");
    // Following this link would lead back into the folder being listed, again and again. The
    // second link leads out of it, to a file that matches the filter and must not appear.
    ASSERT_TRUE(QFile::link(m_dir.path() + "/top", m_dir.path() + "/top/loop"));
    ASSERT_TRUE(QFile::link(outside.path(), m_dir.path() + "/top/out"));
    OmDirectory dir(at("top"));
    ASSERT_EQ(dir.load("*.txt", true), OmErrC_ok);
    EXPECT_EQ(names(dir, at("top")), "a.txt ");
}

TEST_F(DirTest, CopyAndDump)
{
    touch("a.txt");
    touch("s/b.txt");
    OmDirectory dir(root());
    dir.load("", false);
    OmDirectory copy(dir);
    EXPECT_EQ(copy, dir);
    // In the original, index 1 is the folder "s". The copy does not keep that kind, yet the two
    // lists still compare equal.
    EXPECT_FALSE(copy.get_file_by_index(1)->is_directory()) << "entries copy as file records";
    std::ostringstream os;
    OmFile(at("a.txt")).dump(os, 0);
    EXPECT_EQ(os.str(), "OmFile\n pathName: " + at("a.txt") + "\n");
}

TEST(OmRegExp, Matching)
{
    // Without the wildcard flag the pattern is a regular expression that has to match the whole
    // text, so "b+" fails on "abbc". An invalid one such as "a(b" matches nothing, not even the
    // same text.
    struct Case {
        const char* pattern;
        const char* text;
        bool wildcard;
        bool case_sensitive;
        bool expected;
    } cases[] = {
        {"*.txt", "a.txt", true, true, true},
        {"*.txt", "a.TXT", true, true, false},
        {"*.txt", "a.txt.bak", true, true, false},
        {"?.c", "x.c", true, true, true},
        {"?.c", "xy.c", true, true, false},
        {"[ab]*", "banana", true, true, true},
        {"[ab]*", "cherry", true, true, false},
        {"*.txt", "A.TXT", true, false, true},
        {"ab+c", "ABBC", false, false, true},
        {"ab+c", "ABBC", false, true, false},
        {"b+", "abbc", false, true, false},
        {"a(b", "a(b", false, true, false},
        {"", "", false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmRegExp::match_regex(c.pattern, c.text, c.wildcard, c.case_sensitive),
                  c.expected)
            << c.pattern << " / " << c.text;
        // match_filespec takes no flags; it must agree with a case-sensitive wildcard match.
        if (c.wildcard && c.case_sensitive) {
            EXPECT_EQ(OmRegExp::match_filespec(c.pattern, c.text), c.expected) << c.pattern;
        }
    }
}

} // namespace
