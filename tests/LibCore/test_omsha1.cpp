#include "LibCore/omsha1.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

std::string toolkit_sha1(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray(text.data(), static_cast<int>(text.size())),
                                    QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

// Every length around the block and padding edges (55, 56, 63, 64, 119,
// 120...), and a text of several megabytes as a project file is: both forms
// give the toolkit's digest.
TEST(Sha1Test, BothFormsGiveTheToolkitsDigest)
{
    std::mt19937 random(11);
    std::vector<std::string> texts;
    for (int n = 0; n <= 300; ++n) {
        std::string text(static_cast<std::size_t>(n), '\0');
        for (char& c : text) {
            c = static_cast<char>(random());
        }
        texts.push_back(text);
    }
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (char& c : large) {
        c = static_cast<char>(random());
    }
    texts.push_back(large);
    for (const std::string& text : texts) {
        const std::string expected = toolkit_sha1(text);
        EXPECT_EQ(OmSha1::hex(text), expected) << text.size() << " bytes";
        EXPECT_EQ(OmSha1::hex_portable(text), expected) << text.size() << " bytes";
    }
    EXPECT_EQ(OmSha1::hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

} // namespace
