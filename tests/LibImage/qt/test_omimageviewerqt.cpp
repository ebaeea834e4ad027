// The image viewer, offscreen in two real views: the scene rectangle and the
// fit, quarter turns, the wait-free pending mode, replacing and emptying,
// bad files (empty, or the picture kept), and an image's own item. Grabbed to
// image_viewer_*.png for a look.
#include "LibImage/qt/omimagecacheqt.h"
#include "LibImage/qt/omimageviewerqt.h"
#include "imagefixture.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>

#include <cmath>
#include <sstream>

using imagetest::ImageFixture;

namespace
{

// Both views show the same scene but differ in shape: 320 x 240 and 500 x 150. A 400 x 300 picture
// is limited by height alone in the second (150 / 300 = 0.5 against 500 / 400 = 1.25), so a fit
// worked out for one view would not do for the other.
class ImageViewerTest : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        m_viewer = std::make_unique<OmImageViewerQt>();
        m_view = std::make_unique<QGraphicsView>(m_viewer.get());
        m_view->resize(320, 240);
        m_view->show();
        m_wide = std::make_unique<QGraphicsView>(m_viewer.get());
        m_wide->resize(500, 150);
        m_wide->show();
    }
    void TearDown() override
    {
        // The views go before the scene they show, and all three before the base fixture is torn
        // down. A test may already have reset them itself, since resetting an empty pointer does
        // nothing.
        m_wide.reset();
        m_view.reset();
        m_viewer.reset();
        ImageFixture::TearDown();
    }
    // True when the view shows the whole rectangle.
    static bool shows_all(QGraphicsView& view, const QRectF& rect)
    {
        // The viewport is measured in whole pixels, so mapping it back to the scene can round off
        // an edge. One scene unit of slack on each side keeps such rounding from failing the
        // check.
        const QRectF visible = view.mapToScene(view.viewport()->rect()).boundingRect();
        return visible.adjusted(-1, -1, 1, 1).contains(rect);
    }
    std::unique_ptr<OmImageViewerQt> m_viewer;
    std::unique_ptr<QGraphicsView> m_view;
    std::unique_ptr<QGraphicsView> m_wide;
};

TEST_F(ImageViewerTest, ShowsTheWholePictureWithAWideMargin)
{
    EXPECT_FALSE(m_viewer->pending_load());
    EXPECT_EQ(m_viewer->get_item(), nullptr);
    const std::string file = make_image("photo.png", 400, 300, QColor(30, 140, 90));
    OmImageCacheQt cache;
    // A null cache makes the viewer read the file itself. The cast gives both list entries the
    // same pointer type, without which the braced list could not be deduced.
    for (OmImageCacheQt* through : {static_cast<OmImageCacheQt*>(nullptr), &cache}) {
        SCOPED_TRACE(through == nullptr ? "from the file" : "through a cache");
        EXPECT_EQ(m_viewer->load_image(file, 0, through, false), OmErrC_ok);
        ASSERT_NE(m_viewer->get_item(), nullptr);
        // The margin is 10000 on all sides of the picture: 400 + 2 * 10000 = 20400 wide and 300 +
        // 2 * 10000 = 20300 high.
        EXPECT_EQ(m_viewer->sceneRect(), QRectF(-10000, -10000, 20400, 20300));
        EXPECT_EQ(m_viewer->get_item()->toolTip(), OmImageQt::plain_tooltip(file));
        EXPECT_EQ(m_viewer->get_item()->transformationMode(), Qt::SmoothTransformation);
        EXPECT_TRUE(shows_all(*m_view, QRectF(0, 0, 400, 300)));
        EXPECT_TRUE(shows_all(*m_wide, QRectF(0, 0, 400, 300)));
        // In the second pass this also shows that the new picture replaced the first one instead
        // of joining it in the scene.
        EXPECT_EQ(m_viewer->items().size(), 1);
    }
    grab(*m_view, "viewer_plain");
}

TEST_F(ImageViewerTest, QuarterTurnsClockwise)
{
    const std::string file = make_image("turn.png", 400, 300);
    // The picture turns about its top left corner at the origin and is not moved back. One
    // clockwise turn takes (x, y) to (-y, x), so 400 x 300 covers x from -300 to 0 and y from 0 to
    // 400. Counts wrap: -1 equals three turns, 4 equals none.
    const struct {
        int rotation;
        QRectF bounds;
    } cases[] = {
        {0, QRectF(0, 0, 400, 300)},       {1, QRectF(-300, 0, 300, 400)},
        {2, QRectF(-400, -300, 400, 300)}, {-1, QRectF(0, -400, 300, 400)},
        {4, QRectF(0, 0, 400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        ASSERT_EQ(m_viewer->load_image(file, c.rotation, nullptr, false), OmErrC_ok);
        const QRectF got = m_viewer->get_item()->sceneBoundingRect();
        EXPECT_NEAR(got.left(), c.bounds.left(), 1e-6);
        EXPECT_NEAR(got.top(), c.bounds.top(), 1e-6);
        EXPECT_NEAR(got.width(), c.bounds.width(), 1e-6);
        EXPECT_NEAR(got.height(), c.bounds.height(), 1e-6);
        EXPECT_TRUE(shows_all(*m_view, got));
    }
    // The last case of the loop was four turns, an upright picture, so a turned one is loaded
    // again for the grab.
    m_viewer->load_image(file, 1, nullptr, false);
    grab(*m_view, "viewer_turned");
}

TEST_F(ImageViewerTest, NoWaitLeavesThePreviousPicture)
{
    OmImageCacheQt cache;
    const std::string first = make_image("first.png", 50, 40);
    const std::string second = make_image("second.png", 60, 30);
    // The last argument asks for no wait: an image not yet read gives okNotFinished and sets the
    // pending flag, and the viewer, empty so far, stays empty.
    ASSERT_EQ(m_viewer->load_image(first, 0, &cache, true), OmErrC_okNotFinished);
    EXPECT_TRUE(m_viewer->pending_load());
    EXPECT_EQ(m_viewer->get_item(), nullptr);
    ASSERT_EQ(m_viewer->load_image(first, 0, &cache, false), OmErrC_ok);
    EXPECT_FALSE(m_viewer->pending_load());
    QGraphicsPixmapItem* shown = m_viewer->get_item();
    EXPECT_EQ(m_viewer->load_image(second, 0, &cache, true), OmErrC_okNotFinished);
    EXPECT_EQ(m_viewer->get_item(), shown);
    // Asking without waiting has not read the file; the image is known to the cache but still
    // unloaded.
    EXPECT_FALSE(cache.get_image(second)->is_loaded());
    // Once read (here by hand, as the loader thread would), it shows.
    cache.get_image(second)->load(true);
    EXPECT_EQ(m_viewer->load_image(second, 0, &cache, true), OmErrC_ok);
    EXPECT_EQ(m_viewer->get_item()->pixmap().size(), QSize(60, 30));
    EXPECT_EQ(m_viewer->items().size(), 1);
    // An empty name empties the viewer.
    EXPECT_EQ(m_viewer->load_image("", 0, &cache, false), OmErrC_ok);
    EXPECT_EQ(m_viewer->get_item(), nullptr);
    EXPECT_TRUE(m_viewer->items().isEmpty());
}

// A file that cannot be read: straight from the file it shows as an empty
// item; through a cache the warning comes back and the picture shown
// before stays.
TEST_F(ImageViewerTest, BadFilesShowNothingOrKeepThePicture)
{
    // The limit of 1,000,000 pixels lets the 120 x 80 picture through (9600 pixels) and refuses
    // the header that claims 50000 x 50000.
    OmImageQt::set_max_pixels(1000 * 1000);
    const std::string good = make_image("good.png", 120, 80, QColor(30, 140, 90));
    const std::string damaged = make_file("broken.png", "not really a picture");
    const std::string bomb = make_huge_header("bomb.png", 50000, 50000);
    OmImageCacheQt cache;
    for (const std::string& file : {damaged, bomb, missing("nothing.png")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(m_viewer->load_image(file, 0, nullptr, false), OmErrC_ok);
        ASSERT_NE(m_viewer->get_item(), nullptr);
        // Without a cache the call reports ok even for an unreadable file. The failure shows as an
        // item with a null pixmap, whose tooltip still names the file.
        EXPECT_TRUE(m_viewer->get_item()->pixmap().isNull());
        EXPECT_EQ(m_viewer->get_item()->toolTip(), OmImageQt::plain_tooltip(file));
        EXPECT_EQ(m_viewer->items().size(), 1);

        ASSERT_EQ(m_viewer->load_image(good, 1, &cache, false), OmErrC_ok);
        QGraphicsPixmapItem* shown = m_viewer->get_item();
        ASSERT_NE(shown, nullptr);
        get_omerror()->clear_all();
        EXPECT_TRUE(isomwarn(m_viewer->load_image(file, 0, &cache, false)));
        // rfind with position 0 works as a starts-with test, because a reason may follow the file
        // name in the message, as for a picture that is too large.
        EXPECT_EQ(last_error().rfind("Could not open " + file, 0), 0u) << last_error();
        EXPECT_FALSE(m_viewer->pending_load());
        EXPECT_EQ(m_viewer->get_item(), shown);
        EXPECT_EQ(m_viewer->get_item()->pixmap().size(), QSize(120, 80));
        EXPECT_EQ(m_viewer->items().size(), 1);
    }
    grab(*m_view, "viewer_kept");
    ASSERT_EQ(m_viewer->load_image(damaged, 0, nullptr, false), OmErrC_ok);
    grab(*m_view, "viewer_unreadable");
}

TEST_F(ImageViewerTest, AnImagesOwnItem)
{
    // With this cache the images hold a ready scene item, and the viewer shows that very item
    // instead of making its own. The pointer comparisons below rest on this.
    OmImageCacheQt cache(OmImageQt::e_PixmapItem);
    const std::string a = make_image("own-a.png", 80, 60);
    const std::string b = make_image("own-b.png", 90, 60);
    ASSERT_EQ(m_viewer->load_image(a, 1, &cache, false), OmErrC_ok);
    QGraphicsPixmapItem* own = cache.get_image(a)->get_pixmap_item();
    EXPECT_EQ(m_viewer->get_item(), own);
    EXPECT_TRUE(cache.get_image(a)->in_use());
    // Another picture: the first item leaves the scene but lives on.
    ASSERT_EQ(m_viewer->load_image(b, 0, &cache, false), OmErrC_ok);
    EXPECT_EQ(own->scene(), nullptr);
    EXPECT_EQ(m_viewer->items().size(), 1);
    ASSERT_EQ(m_viewer->load_image(a, 0, &cache, false), OmErrC_ok);
    EXPECT_EQ(m_viewer->get_item(), own);
    // The cache frees the shown image: the viewer no longer has an item.
    cache.remove_image(a);
    // Removing the image deletes the item behind the old pointer, so from here on the test must
    // not touch it; the viewer has to answer null instead of a dangling item.
    EXPECT_EQ(m_viewer->get_item(), nullptr);
    ASSERT_EQ(m_viewer->load_image(b, 0, &cache, false), OmErrC_ok);
    // Destroying the viewer leaves the image's item to its image.
    QGraphicsPixmapItem* bItem = cache.get_image(b)->get_pixmap_item();
    // A QGraphicsScene deletes the items still in it when it is destroyed, so the viewer must take
    // the image's item out first. Otherwise the image would be left with a dangling pointer, and
    // reading the item's scene below would use freed memory.
    m_wide.reset();
    m_view.reset();
    m_viewer.reset();
    EXPECT_EQ(cache.get_image(b)->get_pixmap_item(), bItem);
    EXPECT_EQ(bItem->scene(), nullptr);
}

TEST_F(ImageViewerTest, DumpShowsTheBase)
{
    std::ostringstream os;
    os << *m_viewer;
    EXPECT_EQ(os.str().rfind("OmImageViewerQt", 0), 0u);
    EXPECT_NE(os.str().find("Base Class"), std::string::npos);
    EXPECT_NE(os.str().find("OmGraphicsSceneQt"), std::string::npos);
}

} // namespace
