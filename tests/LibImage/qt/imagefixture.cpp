/*
 * Gives each image test a clean error state and its own temporary folder under the home directory,
 * and writes the image files the tests read. File names resolve through one path helper, so what
 * the helpers write lands in that folder and goes when it is removed at teardown. The pixel limit
 * is shared by the whole process, so setup saves it and teardown puts it back.
 */
#include "imagefixture.h"

#include "LibImage/qt/omimageqt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>
#include <QtEndian>

#include <cstdint>

namespace imagetest
{

namespace
{

uint32_t crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
            // the polynomial is mixed in only after a 1 bit.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QByteArray be32(uint32_t v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, reinterpret_cast<uchar*>(out.data()));
    return out;
}

} // namespace

void ImageFixture::SetUp()
{
    OmError* e = get_omerror();
    e->clear_all();
    e->set_stream(nullptr, 5);
    e->set_action(OmErrAct_Return, 3);
    m_dir = std::make_unique<QTemporaryDir>(QDir::homePath() + "/imagesXXXXXX");
    ASSERT_TRUE(m_dir->isValid());
    m_savedMax = OmImageQt::get_max_pixels();
}

void ImageFixture::TearDown()
{
    OmImageQt::set_max_pixels(m_savedMax);
    get_omerror()->clear_all();
    m_dir.reset();
}

std::string ImageFixture::path(const std::string& name) const
{
    return QDir(m_dir->path()).filePath(QString::fromStdString(name)).toStdString();
}

// Creates nothing: the file is absent only as long as no test has written that name.
std::string ImageFixture::missing(const std::string& name) const
{
    return path(name);
}

std::string ImageFixture::make_image(const std::string& name, int width, int height,
                                     const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const std::string p = path(name);
    EXPECT_TRUE(image.save(QString::fromStdString(p), "PNG")) << p;
    return p;
}

std::string ImageFixture::make_file(const std::string& name, const QByteArray& bytes)
{
    const std::string p = path(name);
    QFile file(QString::fromStdString(p));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << p;
    file.write(bytes);
    return p;
}

std::string ImageFixture::make_huge_header(const std::string& name, int width, int height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    ihdr += be32(static_cast<uint32_t>(width));
    ihdr += be32(static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes; without it the array would end after two.
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // Width, height and these five bytes make 4 + 4 + 5 = 13. The length leaves out the chunk
    // type, but the checksum covers it.
    png += be32(13);
    png += ihdr;
    png += be32(crc32(ihdr));
    // A tiny, truncated data chunk: decoding would need width x height pixels.
    QByteArray idat("IDAT");
    idat += QByteArray("\x78\x9c\x01\x00\x00\xff\xff", 7);
    png += be32(7);
    png += idat;
    png += be32(crc32(idat));
    return make_file(name, png);
}

std::string ImageFixture::last_error()
{
    const OmErrDetails* rec = get_omerror()->error_details();
    return rec == nullptr ? std::string() : rec->get_details(OmErrAsp_System);
}

// A folder set in OM_SCREENSHOT_DIR keeps the picture after teardown.
std::string ImageFixture::grab(QWidget& widget, const std::string& what) const
{
    const QByteArray dir = qgetenv("OM_SCREENSHOT_DIR");
    const QString folder = dir.isEmpty() ? m_dir->path() : QString::fromLocal8Bit(dir);
    const QString file = QDir(folder).filePath(QString::fromStdString("image_" + what + ".png"));
    widget.grab().save(file, "PNG");
    return file.toStdString();
}

} // namespace imagetest
