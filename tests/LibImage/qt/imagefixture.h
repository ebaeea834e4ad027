// Shared fixture of the image library tests: picture files made at test
// start in the test's own folder (good ones of given sizes, a damaged one, a
// text file, an empty one, one whose header claims a huge picture, a
// missing path), errors that return instead of throwing, and helpers that
// grab a view to a PNG for a look.
#pragma once

#include "LibCore/error/omerror.h"

#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class QWidget;

namespace imagetest
{

class ImageFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a PNG of the size filled with the colour; gives its path.
    std::string make_image(const std::string& name, int width, int height,
                           const QColor& colour = QColor(40, 120, 200));
    // Writes the bytes as a file; gives its path.
    std::string make_file(const std::string& name, const QByteArray& bytes);
    // A PNG whose header claims width x height but whose data is tiny.
    std::string make_huge_header(const std::string& name, int width, int height);
    // A path in the test's folder where no file is.
    std::string missing(const std::string& name) const;
    std::string path(const std::string& name) const;

    // Text of the newest error record of this thread, "" when none.
    static std::string last_error();

    // Grabs the widget to a PNG named after the test in the folder named by
    // OM_SCREENSHOT_DIR, or the test's folder; gives the file path.
    std::string grab(QWidget& widget, const std::string& what) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    long long m_savedMax = 0;
};

} // namespace imagetest
