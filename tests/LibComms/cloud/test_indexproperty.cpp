// Properties of the index reader: any list written is read back equal, and
// any damaged text either fails cleanly or yields only plain names.
#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omcloudservice.h"
#include "LibDate/date/omdateutils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace
{
// Makes a name of 1 to 12 bytes from an alphabet that includes the index's own marks, braces and
// exclamation marks. Bytes are drawn singly, so the two bytes of the accented letter may be
// separated. With hostile set, about one name in four is taken from the bad list.
std::string random_name(std::mt19937& rng, bool hostile)
{
    static const std::string plain = "abcXYZ019 ._-@\xc3\xa9!{}\\";
    static const std::string bad[] = {"..", ".", "a/b", "../up", "", std::string("x\0y", 3)};
    if (hostile && rng() % 4 == 0) {
        return bad[rng() % 6];
    }
    std::string s;
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
        s += plain[rng() % plain.size()];
    }
    // The alphabet holds a backslash and a dot, so a draw can fail to be a plain name. A draw such
    // as "a\b" is replaced by "n" and a number below 1000.
    if (s == "." || s == ".." || s.find_first_of("/\\") != std::string::npos) {
        s = "n" + std::to_string(rng() % 1000);
    }
    return s;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(IndexProperty, WrittenListsReadBackEqual)
{
    om_register_cloud_classes();
    QTemporaryDir dir;
    const std::string index = dir.filePath("index.txt").toStdString();
    // A fixed seed repeats the same names and times on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 40; ++round) {
        // Each reading of the clock draws a new second from 1700000000 to 1799999999. The function
        // refers to the local rng, which is why it is removed at the end of the test.
        OmDateUtils::set_clock(
            [&rng] { return static_cast<std::int64_t>(1700000000 + rng() % 100000000) * 1000000; });
        // Without this, records from the round before would still be in the file.
        std::remove(index.c_str());
        OmCloudService writer;
        writer.set_index_file(index);
        // Zero is a wanted case: no index is written, and reading must still succeed with an empty
        // list.
        const int n = static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i) {
            // The host changes before each write, so one writer produces records of several hosts.
            writer.override_host(random_name(rng, false));
            ASSERT_EQ(writer.mark_written(random_name(rng, false)), OmErrC_ok);
        }
        OmCloudService reader;
        reader.set_index_file(index);
        ASSERT_EQ(reader.read_index_file(), OmErrC_ok);
        const std::vector<OmCFile> a = writer.get_records();
        const std::vector<OmCFile> b = reader.get_records();
        ASSERT_EQ(a.size(), b.size()) << slurp(index);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].get_filename(), b[i].get_filename());
            EXPECT_EQ(a[i].get_host(), b[i].get_host());
            EXPECT_EQ(a[i].get_hostfile(), b[i].get_hostfile());
            EXPECT_EQ(a[i].get_lastwrite(), b[i].get_lastwrite());
            EXPECT_EQ(a[i].get_expire(), b[i].get_expire());
        }
    }
    OmDateUtils::set_clock(nullptr);
}

TEST(IndexProperty, DamagedTextFailsCleanlyOrGivesPlainNames)
{
    om_register_cloud_classes();
    QTemporaryDir dir;
    const std::string index = dir.filePath("index.txt").toStdString();
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i) {
            text += "{OmCFile\n!f!" + random_name(rng, true) + "\n!h!" + random_name(rng, true) +
                    "\n!w!000010000202026000000\n}\n";
        }
        // Cut, flip or insert a few bytes.
        for (int k = static_cast<int>(rng() % 4); k > 0 && !text.empty(); --k) {
            // In range because the loop also stops on empty text, which a cut at position 0 can
            // leave behind.
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0:
                // Without a length this removes everything from the position to the end, like a
                // file cut short.
                text.erase(at);
                break;
            case 1:
                text[at] = static_cast<char>(rng() % 256);
                break;
            default:
                text.insert(at, 1, "{}!\n"[rng() % 4]);
            }
        }
        std::ofstream(index, std::ios::binary) << text;
        OmCloudService s;
        s.set_index_file(index);
        // Not asserted, as both outcomes are allowed. Success may leave only plain names, with an
        // empty host permitted; failure must leave no records at all.
        const int r = s.read_index_file();
        for (const OmCFile& f : s.get_records()) {
            EXPECT_TRUE(OmCFile::is_plain_name(f.get_filename())) << text;
            EXPECT_TRUE(f.get_host().empty() || OmCFile::is_plain_name(f.get_host())) << text;
        }
        if (isomwarn(r)) {
            EXPECT_TRUE(s.get_records().empty());
        }
    }
}
