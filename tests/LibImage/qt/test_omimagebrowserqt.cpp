// The thumbnail strip, offscreen in a real view: geometry, link markers,
// batches, placeholders for files that cannot be shown, the selection by
// name, by keys and by mouse, and item reuse. The strip is grabbed to
// image_browser_*.png (in OM_SCREENSHOT_DIR when set) for a look.
#include "LibImage/qt/omimagebrowserqt.h"
#include "LibImage/qt/omimagecacheqt.h"
#include "common/omtestutil.h"
#include "imagefixture.h"

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <sstream>

using imagetest::ImageFixture;

namespace
{

// Puts the browser, which is a graphics scene, into a view and checks what it draws, selects and
// announces for picture files written to disk. Fixture tests load names through load_images or
// add_image, then read the result back from the scene's items, the browser's own lists and counts,
// and the image_selected signals caught by the spy. The spy gathers signals until signals_seen
// empties it, so a test drops old ones before the step it wants to judge. The last test builds its
// own cache and lets the browser die first.
class ImageBrowserTest : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        m_cache = std::make_unique<OmImageCacheQt>(OmImageQt::e_Pixmap);
        m_browser = std::make_unique<OmImageBrowserQt>(*m_cache);
        m_view = std::make_unique<QGraphicsView>(m_browser.get());
        m_view->resize(360, 160);
        m_view->show();
        m_spy = std::make_unique<QSignalSpy>(m_browser.get(), &OmImageBrowserQt::image_selected);
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the spy and the view point at the browser, and
        // the browser was built on the cache, so the cache goes last of the four.
        m_spy.reset();
        m_view.reset();
        m_browser.reset();
        m_cache.reset();
        ImageFixture::TearDown();
    }
    std::vector<std::string> make_strip(int n, int width = 60)
    {
        std::vector<std::string> names;
        const QColor colours[] = {QColor(200, 60, 60), QColor(60, 160, 60), QColor(60, 90, 200),
                                  QColor(200, 160, 40), QColor(130, 60, 170)};
        for (int i = 0; i < n; ++i) {
            names.push_back(
                make_image("p" + std::to_string(i) + ".png", width, 45, colours[i % 5]));
        }
        return names;
    }
    // Finds a thumbnail by the name stored in its item data, since the scene's item order says
    // nothing about strip order. The cast gives null for link markers, which are polygons, so they
    // are passed over. A name without a thumbnail gives null: callers that use the result at once
    // rely on the name being shown.
    QGraphicsPixmapItem* thumbnail(const std::string& name) const
    {
        for (QGraphicsItem* item : m_browser->items()) {
            auto* p = qgraphicsitem_cast<QGraphicsPixmapItem*>(item);
            if (p != nullptr &&
                p->data(OmImageBrowserQt::C_KeyName).toString().toStdString() == name) {
                return p;
            }
        }
        return nullptr;
    }
    // Gives the name carried by each signal since the last call, oldest first, and empties the
    // spy. A second call straight after gives an empty list, and a call whose result is dropped
    // serves as a reset.
    std::vector<std::string> signals_seen()
    {
        std::vector<std::string> seen;
        for (const QList<QVariant>& args : *m_spy) {
            seen.push_back(args.at(0).toString().toStdString());
        }
        m_spy->clear();
        return seen;
    }
    std::vector<std::string> selected() const
    {
        std::vector<std::string> out;
        m_browser->get_all_selected(out);
        return out;
    }

    std::unique_ptr<OmImageCacheQt> m_cache;
    std::unique_ptr<OmImageBrowserQt> m_browser;
    std::unique_ptr<QGraphicsView> m_view;
    std::unique_ptr<QSignalSpy> m_spy;
};

TEST_F(ImageBrowserTest, StripGeometry)
{
    const std::string a = make_image("a.png", 100, 40);
    const std::string b = make_image("b.png", 50, 30);
    const std::string c = make_image("c.png", 80, 50);
    // Never cleared: the first starts at 0. (A left edge is the item's
    // offset; a selectable item's bounding box adds half a pixel.)
    EXPECT_EQ(m_browser->add_image(a), OmErrC_okSucceeded);
    EXPECT_EQ(thumbnail(a)->offset(), QPointF(0, 0));

    m_browser->clear_images();
    for (const std::string& n : {a, b, c}) {
        EXPECT_EQ(m_browser->add_image(n), OmErrC_okSucceeded);
    }
    // With a gap of 10 the left edges are 10, then 10 + 100 + 10 = 120, then 120 + 50 + 10 = 180.
    // The next free place is 180 + 80 + 10 = 270, which get_offset reports.
    EXPECT_EQ(thumbnail(a)->offset(), QPointF(10, 0));
    EXPECT_EQ(thumbnail(b)->offset(), QPointF(120, 0));
    EXPECT_EQ(thumbnail(c)->offset(), QPointF(180, 0));
    // The place in the strip is carried by the pixmap offset alone, so pos() cannot tell
    // thumbnails apart.
    EXPECT_EQ(thumbnail(c)->pos(), QPointF(0, 0));
    EXPECT_EQ(m_browser->get_offset(), 270);
    EXPECT_EQ(m_browser->get_nimages(), 3);
    EXPECT_EQ(m_browser->sceneRect(), m_browser->itemsBoundingRect().adjusted(-10, -10, 10, 10));
    EXPECT_NEAR(m_browser->sceneRect().left(), 0, 0.5);
    EXPECT_NEAR(m_browser->sceneRect().right(), 270, 0.5);
    EXPECT_EQ(thumbnail(b)->toolTip(), OmImageQt::plain_tooltip(b));
    EXPECT_TRUE(thumbnail(b)->flags() & QGraphicsItem::ItemIsSelectable);
}

TEST_F(ImageBrowserTest, LinkMarkerAndFirstSelection)
{
    const std::vector<std::string> names = make_strip(3);
    // The first image has a link: the marker lies where the strip's start
    // is probed, and must not be taken for the first image.
    EXPECT_EQ(m_browser->load_images(names, {names[0], names[2]}, true, false, -1), OmErrC_ok);
    std::vector<QPolygonF> markers;
    for (QGraphicsItem* item : m_browser->items()) {
        if (auto* poly = qgraphicsitem_cast<QGraphicsPolygonItem*>(item)) {
            markers.push_back(poly->polygon());
            EXPECT_EQ(poly->brush().color(), QColor(255, 120, 0));
            EXPECT_FALSE(poly->flags() & QGraphicsItem::ItemIsSelectable);
        }
    }
    ASSERT_EQ(markers.size(), 2u);
    // items() goes by stacking order, so the marker of the first image is picked by its left edge.
    const QPolygonF first = markers[0].boundingRect().left() < markers[1].boundingRect().left()
                                ? markers[0]
                                : markers[1];
    // The first thumbnail starts at x = 10, so the triangle begins 5 in from its left edge and 5
    // below its top, is 10 wide and 14 high, and points right.
    EXPECT_EQ(first, QPolygonF({QPointF(15, 5), QPointF(25, 12), QPointF(15, 19)}));
    EXPECT_EQ(selected(), std::vector<std::string>{names[0]});
    EXPECT_EQ(signals_seen().back(), names[0]);
    EXPECT_EQ(m_browser->get_nframes(), 1);
    grab(*m_view, "browser_links");
}

// A limit of max lets a call show max + 1 names, and -1 sets no limit. With five names and a limit
// of 2 the calls show 3, 2 and then 0. The closing 0 in each row checks that load_next with
// nothing pending succeeds and adds nothing.
TEST_F(ImageBrowserTest, BatchesTakeMaxPlusOne)
{
    const std::vector<std::string> names = make_strip(5);
    const struct {
        int max;
        std::vector<int> perCall;
    } cases[] = {{0, {1, 1, 1, 1, 1, 0}}, {2, {3, 2, 0}}, {-1, {5, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        // Start again with everything pending.
        m_browser->load_images({}, {}, false, true, 0);
        EXPECT_EQ(m_browser->load_images(names, {}, false, true, c.max), OmErrC_ok);
        int shown = m_browser->get_nimages();
        EXPECT_EQ(shown, c.perCall[0]);
        for (std::size_t i = 1; i < c.perCall.size(); ++i) {
            EXPECT_EQ(m_browser->load_next(c.max), OmErrC_ok);
            EXPECT_EQ(m_browser->get_nimages() - shown, c.perCall[i]) << "call " << i;
            shown = m_browser->get_nimages();
        }
        EXPECT_EQ(m_browser->get_npending(), 0);
        EXPECT_EQ(m_browser->get_loaded(), names);
    }
}

TEST_F(ImageBrowserTest, BadFilesShowAPlaceholder)
{
    std::vector<std::string> names = make_strip(2);
    const std::string damaged = make_file("damaged.png", "garbage, not a picture");
    const std::string gone = missing("gone.png");
    // The limit is 40,000 pixels: huge.png has 160,000 and must be refused though its file is
    // sound, while the 60 x 45 pictures have 2,700 and pass.
    OmImageQt::set_max_pixels(200 * 200);
    const std::string huge = make_image("huge.png", 400, 400);
    const std::string last = make_image("last.png", 60, 45, QColor(20, 20, 20));
    const std::vector<std::string> list = {names[0], damaged, names[1], gone, huge, last};
    int result = m_browser->load_images(list, {}, false, false, -1);
    // The first failure stops the load and is returned; the name has left
    // the pending list and shows as a placeholder.
    EXPECT_TRUE(isomwarn(result));
    // rfind with start 0 can match only at the very beginning, so this checks that the message
    // starts with the text and the path.
    EXPECT_EQ(last_error().rfind("Could not open " + damaged, 0), 0u) << last_error();
    EXPECT_EQ(m_browser->get_loaded(), (std::vector<std::string>{names[0], damaged}));
    ASSERT_NE(thumbnail(damaged), nullptr);
    EXPECT_TRUE(thumbnail(damaged)->data(OmImageBrowserQt::C_KeyPlaceholder).toBool());
    EXPECT_EQ(m_browser->get_npending(), 4);
    // The owner goes on batch by batch; each bad file stops one batch.
    while (m_browser->get_npending() > 0) {
        get_omerror()->clear_all();
        // From here the batches are p1 and gone, then huge, then last. The loop ends because a
        // failing name leaves the pending list too; if it stayed, the same file would fail
        // forever. The result is ignored since failures are expected.
        m_browser->load_next(-1);
    }
    EXPECT_EQ(m_browser->get_loaded(), list);
    EXPECT_TRUE(thumbnail(gone)->data(OmImageBrowserQt::C_KeyPlaceholder).toBool());
    EXPECT_TRUE(thumbnail(huge)->data(OmImageBrowserQt::C_KeyPlaceholder).toBool());
    EXPECT_FALSE(thumbnail(last)->data(OmImageBrowserQt::C_KeyPlaceholder).toBool());
    // A placeholder is selectable like any thumbnail.
    m_browser->select_image(damaged);
    EXPECT_EQ(m_browser->get_selected_index(), 1);
    m_view->resize(720, 150);
    grab(*m_view, "browser_placeholders");
}

TEST_F(ImageBrowserTest, LoadImagesKeepsOrMovesTheSelection)
{
    const std::vector<std::string> names = make_strip(5);
    m_browser->load_images(names, {}, false, false, -1);
    signals_seen();
    m_browser->select_image(names[2]);
    EXPECT_EQ(signals_seen(), std::vector<std::string>{names[2]});
    // Still listed: kept, nothing emitted.
    m_browser->load_images({names[4], names[2]}, {}, false, false, -1);
    EXPECT_TRUE(signals_seen().empty());
    EXPECT_EQ(selected(), std::vector<std::string>{names[2]});
    // The third shown selected, a new list of two without it: the second
    // new name (the place, or the last) becomes current.
    m_browser->load_images(names, {}, false, false, -1);
    m_browser->select_image(names[2]);
    signals_seen();
    m_browser->load_images({names[0], names[1]}, {}, false, false, -1);
    // The old place was 2 and the new strip ends at 1, so the choice falls on names[1]; it is
    // announced once, although the old selection also went away.
    EXPECT_EQ(selected(), std::vector<std::string>{names[1]});
    EXPECT_EQ(signals_seen(), std::vector<std::string>{names[1]});
    // An empty list empties everything and reports no current image.
    m_browser->load_images({}, {}, false, false, -1);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(signals_seen(), std::vector<std::string>{""});
    EXPECT_EQ(m_browser->get_nimages(), 0);
}

TEST_F(ImageBrowserTest, NextPreviousAndSelectionByName)
{
    const std::vector<std::string> names = make_strip(3);
    m_browser->load_images(names, {}, true, false, -1);
    signals_seen();
    // The load above selected names[0], so stepping back wraps round to the last name and stepping
    // forward wraps to the first again.
    m_browser->previous_image();
    EXPECT_EQ(selected(), std::vector<std::string>{names[2]});
    m_browser->next_image();
    EXPECT_EQ(selected(), std::vector<std::string>{names[0]});
    m_browser->next_image();
    EXPECT_EQ(signals_seen(), (std::vector<std::string>{names[2], names[0], names[1]}));
    EXPECT_EQ(m_browser->get_selected_index(), 1);

    // A pending name can be selected but gets no frame; moving from it does nothing.
    const std::string extra = make_image("extra.png", 30, 30);
    // A limit of 0 shows names[0] only; names[1] and extra stay pending.
    m_browser->load_images({names[0], names[1], extra}, {}, false, true, 0);
    m_browser->select_image(extra);
    EXPECT_EQ(m_browser->get_nframes(), 0);
    EXPECT_EQ(m_browser->get_selected_index(), -1);
    signals_seen();
    m_browser->next_image();
    EXPECT_TRUE(signals_seen().empty());

    m_browser->select_image("");
    EXPECT_EQ(signals_seen(), std::vector<std::string>{""});
    EXPECT_TRUE(selected().empty());

    m_browser->select_all();
    // select_all takes pending names as well, so three names are selected while just the shown one
    // has a frame. The index counts shown thumbnails, so it is 0.
    EXPECT_EQ(selected(), (std::vector<std::string>{names[0], names[1], extra}));
    EXPECT_EQ(m_browser->get_nframes(), 1);
    EXPECT_EQ(m_browser->get_selected_index(), 0);
    std::vector<std::string> out = {"kept"};
    m_browser->get_all_selected(out);
    EXPECT_EQ(out.size(), 4u);
}

// The shown and the pending names form one ring. A limit of 1 shows two names and leaves two
// pending, so the cases step within the shown part, across the border, within the pending part and
// from the end back to the start.
TEST_F(ImageBrowserTest, NextImageNameGoesRoundShownThenPending)
{
    const std::vector<std::string> names = make_strip(4);
    m_browser->load_images({names[0]}, {}, false, false, -1);
    EXPECT_EQ(m_browser->next_image_name(names[0]), "");
    m_browser->load_images(names, {}, false, true, 1);
    ASSERT_EQ(m_browser->get_nimages(), 2);
    const struct {
        std::string from, to;
    } cases[] = {{names[0], names[1]},
                 {names[1], names[2]},
                 {names[2], names[3]},
                 {names[3], names[0]},
                 {"other", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_browser->next_image_name(c.from), c.to) << c.from;
    }
}

TEST_F(ImageBrowserTest, ClicksSelectThumbnails)
{
    const std::vector<std::string> names = make_strip(3);
    m_browser->load_images(names, {}, true, false, -1);
    signals_seen();
    // Sends the click through the view as a user would: the thumbnail's centre is in scene
    // coordinates and is mapped to viewport pixels, because the viewport is the widget that takes
    // mouse events.
    auto click = [&](const std::string& name, Qt::KeyboardModifiers mods) {
        const QPointF centre = thumbnail(name)->sceneBoundingRect().center();
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, mods, m_view->mapFromScene(centre));
    };
    click(names[1], Qt::NoModifier);
    EXPECT_EQ(selected(), std::vector<std::string>{names[1]});
    EXPECT_EQ(signals_seen(), std::vector<std::string>{names[1]});
    // Ctrl adds; the current image is the leftmost selected one.
    click(names[0], Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<std::string>{names[0], names[1]}));
    // Clicking names[0] after names[1] makes names[0] current because it lies further left, not
    // because it was clicked last.
    EXPECT_EQ(signals_seen().back(), names[0]);
    EXPECT_EQ(m_browser->get_nframes(), 2);
    grab(*m_view, "browser_selection");
    // A click on the only selected thumbnail says nothing.
    click(names[2], Qt::NoModifier);
    signals_seen();
    EXPECT_EQ(m_browser->handle_click(thumbnail(names[2])->sceneBoundingRect().center()),
              OmErrC_ok);
    EXPECT_TRUE(signals_seen().empty());
    // A click on empty space changes nothing.
    EXPECT_EQ(m_browser->handle_click(QPointF(5000, 5000)), OmErrC_ok);
    EXPECT_EQ(selected(), std::vector<std::string>{names[2]});
}

// A second load of the same names must give back the same items, not equal new ones, so the
// pointer taken before it stays good.
TEST_F(ImageBrowserTest, ReloadingReusesThumbnails)
{
    const std::vector<std::string> names = make_strip(3);
    m_browser->load_images(names, {names[1]}, false, false, -1);
    QGraphicsPixmapItem* before = thumbnail(names[1]);
    m_browser->load_images(names, {names[1]}, false, false, -1);
    EXPECT_EQ(thumbnail(names[1]), before);
    EXPECT_EQ(m_browser->get_nimages(), 3);
    // The unused link marker stays spare until the next clear.
    EXPECT_EQ(m_browser->get_nspare(), 1);

    std::ostringstream os;
    os << *m_browser;
    EXPECT_NE(os.str().find("OmImageBrowserQt"), std::string::npos);
    EXPECT_NE(os.str().find("p2.png"), std::string::npos);
    OmImageBrowserQt copy(*m_browser);
    EXPECT_TRUE(copy == *m_browser);
}

TEST_F(ImageBrowserTest, NamesOutsideAsciiAndMarkupComeBackUnchanged)
{
    // The name mixes letters outside ASCII, tags and a ready-made entity. It must survive the trip
    // through QString and back byte for byte.
    const std::string odd = make_image("Zoë <b>&amp; ß<i>.png", 40, 30);
    m_browser->load_images({odd}, {}, true, false, -1);
    EXPECT_EQ(selected(), std::vector<std::string>{odd});
    EXPECT_EQ(signals_seen().back(), odd);
    // A tool tip that looks like HTML is drawn as rich text by Qt, so the tip is escaped while the
    // name itself stays as it is.
    EXPECT_TRUE(thumbnail(odd)->toolTip().contains("&lt;b&gt;"));
}

// Thumbnails that belong to their images: on show they are kept from the
// purge, and the browser never deletes them.
TEST(ImageBrowserItems, ImageOwnedThumbnails)
{
    QTemporaryDir dir(QDir::homePath() + "/ownedXXXXXX");
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        QImage image(20 + i, 10, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        names.push_back(dir.filePath(QString("t%1.png").arg(i)).toStdString());
        image.save(QString::fromStdString(names.back()), "PNG");
    }
    OmImageCacheQt cache(OmImageQt::e_PixmapItem);
    {
        OmImageBrowserQt browser(cache);
        browser.load_images(names, {names[0]}, false, false, -1);
        EXPECT_EQ(browser.get_nimages(), 4);
        cache.set_cache_size(2);
        cache.purge_cache();
        // Room for two, but all four items are in the scene, so the purge may unload none of them.
        EXPECT_EQ(cache.get_nloaded(), 4);
        // Loading again puts the images' own items back.
        QGraphicsPixmapItem* own = cache.get_image(names[2])->get_pixmap_item();
        browser.load_images(names, {}, false, false, -1);
        EXPECT_EQ(cache.get_image(names[2])->get_pixmap_item(), own);
        EXPECT_EQ(own->scene(), &browser);
        // Removing an image on show deletes its item out of the strip.
        auto thumbnails = [&] {
            int n = 0;
            for (QGraphicsItem* item : browser.items()) {
                n += qgraphicsitem_cast<QGraphicsPixmapItem*>(item) != nullptr ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(thumbnails(), 4);
        cache.remove_image(names[3]);
        EXPECT_EQ(thumbnails(), 3);
    }
    // The browser is gone; its thumbnails were the images' and survive.
    EXPECT_TRUE(cache.get_image(names[0])->is_loaded());
    EXPECT_FALSE(cache.get_image(names[0])->in_use());
    // With the browser gone nothing keeps the images on show any more: of the three still loaded
    // one goes, which leaves the two the cache has room for.
    cache.purge_cache();
    EXPECT_EQ(cache.get_nloaded(), 2);
}

} // namespace
