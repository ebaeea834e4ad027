// The image wrapper: load, convert and unload, the missing-file signal, bad
// files (damaged, not an image, empty, huge) ending in a clear warning, the
// item form and its scene, copies, and a second load waiting for the first.
#include "LibImage/qt/omimageqt.h"
#include "imagefixture.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <future>
#include <sstream>
#include <thread>

using imagetest::ImageFixture;

namespace
{

class ImageTest : public ImageFixture
{
};

// Holds a read of the image open in its create_image receiver, where the
// file is missing, until release(); the receiver then writes a square image
// of the given size and colour as the file.
class HeldRead
{
public:
    HeldRead(OmImageQt& image, const std::string& file, int size, Qt::GlobalColor colour)
        : m_go(m_release.get_future().share())
    {
        QObject::connect(
            &image, &OmImageQt::create_image, &image,
            [this, go = m_go, file, size, colour](const QString&) {
                m_entered.set_value();
                go.wait();
                QImage made(size, size, QImage::Format_RGB32);
                made.fill(colour);
                made.save(QString::fromStdString(file), "PNG");
            },
            Qt::DirectConnection);
    }
    // Returns once the read is held in the receiver.
    void wait_entered() { m_entered.get_future().wait(); }
    void release() { m_release.set_value(); }

private:
    std::promise<void> m_entered;
    std::promise<void> m_release;
    std::shared_future<void> m_go;
};

TEST_F(ImageTest, LoadConvertUnload)
{
    const std::string file = make_image("a.png", 30, 20);
    OmImageQt image(file, OmImageQt::e_Pixmap);
    EXPECT_EQ(image.get_pathname(), file);
    EXPECT_EQ(image.get_accesscount(), 0);
    EXPECT_FALSE(image.is_loaded());
    EXPECT_EQ(image.get_pixmap(), nullptr);

    EXPECT_EQ(image.load(false), OmErrC_ok);
    EXPECT_TRUE(image.is_loaded());
    EXPECT_FALSE(image.is_loading());
    // The wrong form gives nothing and changes nothing.
    EXPECT_EQ(image.get_pixmap_item(), nullptr);
    QPixmap* pixmap = image.get_pixmap();
    ASSERT_NE(pixmap, nullptr);
    EXPECT_EQ(pixmap->size(), QSize(30, 20));
    EXPECT_EQ(image.get_pixmap(), pixmap);
    EXPECT_TRUE(image.is_loaded());
    EXPECT_FALSE(image.in_use());

    // Loaded: the file is not read again, even when it has gone.
    QFile::remove(QString::fromStdString(file));
    EXPECT_EQ(image.load(true), OmErrC_ok);
    EXPECT_EQ(image.get_pixmap(), pixmap);

    EXPECT_EQ(image.unload(), OmErrC_ok);
    EXPECT_FALSE(image.is_loaded());
    EXPECT_EQ(image.get_pixmap(), nullptr);
}

TEST_F(ImageTest, MissingFileSignalsOnceThenWarns)
{
    const std::string file = missing("none.png");
    OmImageQt image(file);
    std::vector<QString> asked;
    QObject::connect(&image, &OmImageQt::create_image,
                     [&](const QString& p) { asked.push_back(p); });
    const int result = image.load(true);
    EXPECT_TRUE(isomwarn(result));
    EXPECT_EQ(last_error(), "Could not open " + file);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toStdString(), file);
    EXPECT_FALSE(image.is_loaded());
    EXPECT_FALSE(image.is_loading());
    // A later load tries again, and a receiver may make the file in time.
    QObject::connect(&image, &OmImageQt::create_image, [&](const QString&) {
        QImage made(8, 6, QImage::Format_RGB32);
        made.fill(Qt::red);
        made.save(QString::fromStdString(file), "PNG");
    });
    EXPECT_EQ(image.load(true), OmErrC_ok);
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_NE(image.get_pixmap(), nullptr);
    EXPECT_EQ(image.get_pixmap()->size(), QSize(8, 6));
}

TEST_F(ImageTest, BadFilesGiveAClearWarning)
{
    QByteArray truncated;
    {
        const std::string good = make_image("whole.png", 64, 64);
        QFile f(QString::fromStdString(good));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        truncated = f.readAll().left(60);
    }
    QByteArray noise(2048, '\0');
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    OmImageQt::set_max_pixels(100 * 100);
    const struct {
        std::string file;
        const char* because;
        const char* note;
    } cases[] = {
        {make_file("noise.png", noise), "", "random bytes named .png"},
        {make_file("notes.jpg", "This is a text file, not a picture.\n"), "", "text"},
        {make_file("empty.png", QByteArray()), "", "empty file"},
        {make_file("cut.png", truncated), "", "truncated PNG"},
        {make_huge_header("bomb.png", 60000, 60000),
         ": the picture is too large (60000 x 60000 pixels)", "header claims 3.6 gigapixels"},
        {make_image("big.png", 200, 101), ": the picture is too large (200 x 101 pixels)",
         "over a lowered limit"},
        {path(""), "", "a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        get_omerror()->clear_all();
        OmImageQt image(c.file, OmImageQt::e_Pixmap);
        const int result = image.load(true);
        EXPECT_TRUE(isomwarn(result));
        EXPECT_FALSE(isomerr(result));
        EXPECT_EQ(last_error(), "Could not open " + c.file + c.because);
        EXPECT_FALSE(image.is_loaded());
        EXPECT_FALSE(image.is_loading());
        EXPECT_EQ(image.get_pixmap(), nullptr);
    }
    // Just within the limit reads.
    OmImageQt fits(make_image("fits.png", 100, 100));
    EXPECT_EQ(fits.load(true), OmErrC_ok);
}

// A file whose format does not state the picture's size is decoded only up
// to 8 MB of file; a format that states it is judged by its pixels, however
// large the file.
TEST_F(ImageTest, UnsizedFormatsAreReadOnlyWhenTheFileIsSmall)
{
    const qint64 limit = 8LL * 1024 * 1024;
    // A portable-pixmap signature whose header gives no size: the reader
    // knows the format but cannot tell the size before decoding.
    const auto unsized = [](qint64 bytes) {
        QByteArray data("P6\nno size here\n");
        data.append(QByteArray(static_cast<int>(bytes) - data.size(), 'x'));
        return data;
    };
    QByteArray bigPng;
    {
        QFile f(QString::fromStdString(make_image("small.png", 20, 20)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bigPng = f.readAll();
        // Bytes after the end of the picture are never read.
        bigPng.append(QByteArray(static_cast<int>(limit) + 100, '\0'));
    }
    const struct {
        std::string file;
        bool sized;
        bool loads;
        const char* because;
    } cases[] = {
        {make_file("at_limit.ppm", unsized(limit)), false, false, ""},
        {make_file("over_limit.ppm", unsized(limit + 1)), false, false,
         ": the picture is too large"},
        {make_file("padded.png", bigPng), true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QImageReader probe(QString::fromStdString(c.file));
        probe.setDecideFormatFromContent(true);
        ASSERT_TRUE(probe.canRead());
        ASSERT_EQ(probe.size().isValid(), c.sized);
        get_omerror()->clear_all();
        OmImageQt image(c.file, OmImageQt::e_Pixmap);
        const int result = image.load(true);
        EXPECT_EQ(image.is_loaded(), c.loads);
        EXPECT_FALSE(image.is_loading());
        if (c.loads) {
            EXPECT_EQ(result, OmErrC_ok);
            ASSERT_NE(image.get_pixmap(), nullptr);
            EXPECT_EQ(image.get_pixmap()->size(), QSize(20, 20));
        } else {
            EXPECT_TRUE(isomwarn(result));
            EXPECT_FALSE(isomerr(result));
            EXPECT_EQ(last_error(), "Could not open " + c.file + c.because);
        }
    }
}

TEST_F(ImageTest, ContentDecidesTheFormat)
{
    // A PNG named .jpg is still read.
    const std::string png = make_image("real.png", 12, 9);
    const std::string named = path("named.jpg");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(png), QString::fromStdString(named)));
    OmImageQt image(named);
    EXPECT_EQ(image.load(true), OmErrC_ok);
    ASSERT_NE(image.get_pixmap(), nullptr);
    EXPECT_EQ(image.get_pixmap()->width(), 12);
}

TEST_F(ImageTest, ItemFormAndItsScene)
{
    OmImageQt image(make_image("i.png", 40, 30), OmImageQt::e_PixmapItem);
    EXPECT_EQ(image.load(false), OmErrC_ok);
    EXPECT_EQ(image.get_pixmap(), nullptr);
    QGraphicsPixmapItem* item = image.get_pixmap_item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parentItem(), nullptr);
    EXPECT_EQ(item->scene(), nullptr);
    EXPECT_EQ(image.get_pixmap_item(), item);
    EXPECT_FALSE(image.in_use());

    QGraphicsScene scene;
    scene.addItem(item);
    EXPECT_TRUE(image.in_use());
    EXPECT_EQ(image.unload(), OmErrC_ok);
    EXPECT_TRUE(scene.items().isEmpty());
    EXPECT_FALSE(image.is_loaded());
    EXPECT_FALSE(image.in_use());
}

TEST_F(ImageTest, DestroyingAnImageTakesItsItemOutOfTheScene)
{
    QGraphicsScene scene;
    {
        OmImageQt image(make_image("d.png", 10, 10), OmImageQt::e_PixmapItem);
        image.load(true);
        scene.addItem(image.get_pixmap_item());
        EXPECT_EQ(scene.items().size(), 1);
    }
    EXPECT_TRUE(scene.items().isEmpty());
}

TEST_F(ImageTest, ASceneThatDeletesTheItemLeavesTheImageSound)
{
    OmImageQt image(make_image("s.png", 10, 10), OmImageQt::e_PixmapItem);
    image.load(true);
    {
        QGraphicsScene scene;
        scene.addItem(image.get_pixmap_item());
    }
    EXPECT_FALSE(image.in_use());
    EXPECT_FALSE(image.is_loaded());
    EXPECT_EQ(image.get_pixmap_item(), nullptr);
    EXPECT_EQ(image.load(true), OmErrC_ok);
    EXPECT_NE(image.get_pixmap_item(), nullptr);
}

TEST_F(ImageTest, CopiesKnowTheFileButStartUnloaded)
{
    OmImageQt image(make_image("c.png", 5, 5), OmImageQt::e_PixmapItem);
    image.load(true);
    image.set_accesscount(7);
    OmImageQt copy(image);
    EXPECT_TRUE(copy == image);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(copy.get_image_type(), OmImageQt::e_PixmapItem);
    OmImageQt other("x.png");
    other.set_accesscount(3);
    other = image;
    EXPECT_TRUE(other == image);
    EXPECT_EQ(other.get_accesscount(), 3);
    EXPECT_FALSE(OmImageQt("x.png", OmImageQt::e_Pixmap) ==
                 OmImageQt("x.png", OmImageQt::e_PixmapItem));

    std::ostringstream os;
    os << image;
    EXPECT_NE(os.str().find("OmImageQt"), std::string::npos);
    EXPECT_NE(os.str().find("c.png"), std::string::npos);
}

// A read held open in its create_image receiver (the file is missing until
// the test lets the reader go): a second load without wait returns at once,
// one with wait returns only once the first read has ended.
TEST_F(ImageTest, SecondLoadWaitsForTheFirst)
{
    const std::string file = missing("late.png");
    OmImageQt image(file);
    HeldRead held(image, file, 16, Qt::green);
    int firstResult = -1;
    std::thread first([&] { firstResult = image.load(false); });
    held.wait_entered();
    EXPECT_TRUE(image.is_loading());
    EXPECT_EQ(image.load(false), OmErrC_ok);
    EXPECT_FALSE(image.is_loaded());

    bool loadedWhenReturned = false;
    std::thread second([&] {
        image.load(true);
        loadedWhenReturned = image.is_loaded();
    });
    held.release();
    second.join();
    first.join();
    EXPECT_EQ(firstResult, OmErrC_ok);
    EXPECT_TRUE(loadedWhenReturned);
}

TEST_F(ImageTest, UnloadWaitsOutARunningRead)
{
    const std::string file = missing("slow.png");
    OmImageQt image(file);
    HeldRead held(image, file, 4, Qt::blue);
    std::thread reader([&] { image.load(false); });
    held.wait_entered();
    std::thread releaser([&] { held.release(); });
    // Returns only after the read ended, and then frees what it read.
    EXPECT_EQ(image.unload(), OmErrC_ok);
    EXPECT_FALSE(image.is_loading());
    EXPECT_FALSE(image.is_loaded());
    releaser.join();
    reader.join();
}

TEST_F(ImageTest, PlaceholderAndTooltip)
{
    const QPixmap card = OmImageQt::placeholder(120, 90);
    EXPECT_EQ(card.size(), QSize(120, 90));
    const QImage pixels = card.toImage();
    EXPECT_EQ(pixels.pixelColor(2, 2), QColor(224, 224, 224));
    // Markup in a file name is shown as text, not rendered.
    const QString tip = OmImageQt::plain_tooltip("<b>A&B</b>.png");
    EXPECT_TRUE(tip.contains("&lt;b&gt;A&amp;B&lt;/b&gt;.png")) << tip.toStdString();
}

} // namespace
