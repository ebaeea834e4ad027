// The image cache: entries and stamps, the purge by recent use, the loader
// thread (queue draining, replacement, bad files, stop, destruction), file
// removal checks, and loads, removals and deletes racing (run it under
// ThreadSanitizer with scripts/check.sh --tsan).
#include "LibComms/thread/ommutexlocker.h"
#include "LibImage/qt/omimagecacheqt.h"
#include "common/omtestutil.h"
#include "imagefixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>

#include <algorithm>
#include <climits>
#include <future>
#include <random>
#include <sstream>
#include <thread>

using imagetest::ImageFixture;

namespace
{

// Drives the cache from the test's thread alone and then together with its loader thread. The
// first tests fetch entries, load them in place and follow stamps and purges; the threaded ones
// hand a queue to load_replace and mostly poll until the wanted images are loaded. Where the order
// of two threads matters, HeldLoader parks the loader inside one read, which turns a race into a
// fixed sequence. Fetching through get_image renews an image's stamp and makes a missing entry, so
// even a check can change what the next purge does.
class ImageCacheTest : public ImageFixture
{
protected:
    std::vector<std::string> make_images(int n, const std::string& stem = "img")
    {
        std::vector<std::string> paths;
        for (int i = 0; i < n; ++i) {
            paths.push_back(make_image(stem + std::to_string(i) + ".png", 8 + i % 5, 6));
        }
        return paths;
    }
    static bool all_loaded(OmImageCacheQt& cache, const std::vector<std::string>& paths)
    {
        for (const std::string& p : paths) {
            if (!cache.get_image(p)->is_loaded()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ImageCacheTest, EntriesAreMadeOnceAndStampedPerFetch)
{
    OmImageCacheQt cache(OmImageQt::e_PixmapItem);
    EXPECT_EQ(cache.get_image_type(), OmImageQt::e_PixmapItem);
    const std::string file = make_image("one.png", 4, 4);
    OmImageQt* a = cache.get_image(file);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->is_loaded());
    EXPECT_EQ(a->get_image_type(), OmImageQt::e_PixmapItem);
    EXPECT_EQ(a->get_accesscount(), 0);
    OmImageQt* b = cache.get_image(missing("two.png"));
    EXPECT_EQ(b->get_accesscount(), 1);
    EXPECT_EQ(cache.get_image(file), a);
    // One counter serves the whole cache: the fetches are stamped 0 for a, 1 for b and then 2 for
    // a again, so a stamp tells how recent a fetch is, not how many an image had.
    EXPECT_EQ(a->get_accesscount(), 2);
    EXPECT_EQ(cache.get_nimages(), 2);
    // unload_image of a new path adds an unloaded entry.
    EXPECT_EQ(cache.unload_image(missing("three.png")), OmErrC_ok);
    EXPECT_EQ(cache.get_nimages(), 3);
    // remove_image of an unknown path changes nothing.
    cache.remove_image("nowhere.png");
    cache.remove_image(file);
    EXPECT_EQ(cache.get_nimages(), 2);

    OmImageCacheQt copy(cache);
    EXPECT_TRUE(copy == cache);
    EXPECT_EQ(copy.get_nimages(), 0);
    std::ostringstream os;
    os << cache;
    EXPECT_NE(os.str().find("OmImageCacheQt"), std::string::npos);
    EXPECT_NE(os.str().find("two.png"), std::string::npos);
}

TEST_F(ImageCacheTest, PurgeUnloadsTheLeastRecentlyFetched)
{
    const std::vector<std::string> paths = make_images(10);
    struct Case {
        int size;
        int firstKept;
        int threshold;
        const char* note;
    } cases[] = {
        {4, 6, 5, "ten stamped 0 to 9, size 4: 0 to 5 go in order"},
        {0, 0, 0, "size 0 purges nothing"},
        {10, 0, 0, "within the size nothing goes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmImageCacheQt cache;
        std::vector<OmImageQt*> images;
        for (const std::string& p : paths) {
            images.push_back(cache.get_image(p));
        }
        // Loading goes through the kept pointers in a loop of its own, so it adds no fetches and
        // the stamps stay 0 to 9 in order.
        for (OmImageQt* image : images) {
            ASSERT_EQ(image->load(true), OmErrC_ok);
        }
        cache.set_cache_size(c.size);
        EXPECT_EQ(cache.purge_cache(), OmErrC_ok);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(images[i]->is_loaded(), i >= c.firstKept) << i;
        }
        EXPECT_EQ(cache.get_purge_threshold(), c.threshold);
    }
}

TEST_F(ImageCacheTest, PurgeThresholdCarriesOver)
{
    const std::vector<std::string> paths = make_images(6);
    OmImageCacheQt cache;
    cache.set_cache_size(2);
    for (const std::string& p : paths) {
        cache.get_image(p)->load(true);
    }
    cache.purge_cache();
    // Stamps 0 to 5 with room for two: 0, 1, 2 and 3 go, which leaves the threshold at 3.
    EXPECT_EQ(cache.get_purge_threshold(), 3);
    EXPECT_EQ(cache.get_nloaded(), 2);
    // Image 0 fetched again now has the newest stamp; image 4 still has 4.
    OmImageQt* again = cache.get_image(paths[0]);
    again->load(true);
    // Now loaded are image 4 with stamp 4, image 5 with 5 and image 0 with 6. One is too many; no
    // stamp is at or under 3, so the threshold rises to 4 and image 4 goes.
    cache.purge_cache();
    EXPECT_FALSE(cache.get_image(paths[4])->is_loaded());
    EXPECT_TRUE(again->is_loaded());
}

// The purge against the step-by-step climb it must match: the first image
// in cache order at or under the threshold goes, and when none is left the
// threshold rises to the lowest stamp still loaded. Stamps with ties, a
// threshold carried from round to round, random sizes.
TEST_F(ImageCacheTest, PurgeMatchesTheClimbOnRandomStamps)
{
    const std::vector<std::string> paths = make_images(24, "p");
    std::mt19937 random(11);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        OmImageCacheQt cache;
        const int n = 1 + static_cast<int>(random() % paths.size());
        std::vector<OmImageQt*> images;
        for (int i = 0; i < n; ++i) {
            images.push_back(cache.get_image(paths[static_cast<std::size_t>(i)]));
        }
        // Kept outside the rounds because the cache keeps its threshold between purges too.
        int threshold = 0;
        for (int round = 0; round < 4; ++round) {
            std::vector<bool> loaded(images.size());
            std::vector<int> stamp(images.size());
            for (std::size_t i = 0; i < images.size(); ++i) {
                if (random() % 4 != 0) {
                    ASSERT_EQ(images[i]->load(true), OmErrC_ok);
                }
                // Twelve values for up to 24 images make ties common, and a new stamp can lie
                // below the threshold carried over from earlier rounds. It replaces the one from
                // the fetch.
                stamp[i] = static_cast<int>(random() % 12);
                images[i]->set_accesscount(stamp[i]);
                loaded[i] = images[i]->is_loaded();
            }
            // At least 1, as a size of 0 turns the purge off.
            const int size = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
            int count = static_cast<int>(std::count(loaded.begin(), loaded.end(), true));
            // Say the threshold is 0, the room is for one and the loaded stamps are 7, 3, 3. No
            // stamp is at or under 0, so the threshold becomes 3; the next turn removes the second
            // image and the one after it the third. The loop ends because raising the threshold to
            // the lowest loaded stamp gives the next turn a victim.
            while (count > size) {
                int victim = -1;
                int lowest = INT_MAX;
                for (std::size_t i = 0; i < images.size() && victim < 0; ++i) {
                    if (!loaded[i]) {
                        continue;
                    }
                    if (stamp[i] <= threshold) {
                        victim = static_cast<int>(i);
                    }
                    lowest = std::min(lowest, stamp[i]);
                }
                if (victim < 0) {
                    threshold = lowest;
                    continue;
                }
                loaded[static_cast<std::size_t>(victim)] = false;
                --count;
            }
            cache.set_cache_size(size);
            ASSERT_EQ(cache.purge_cache(), OmErrC_ok);
            for (std::size_t i = 0; i < images.size(); ++i) {
                EXPECT_EQ(images[i]->is_loaded(), loaded[i]) << "round " << round << " image " << i;
            }
            EXPECT_EQ(cache.get_purge_threshold(), threshold) << "round " << round;
        }
    }
}

TEST_F(ImageCacheTest, PurgeLeavesImagesOnShow)
{
    const std::vector<std::string> paths = make_images(6);
    OmImageCacheQt cache(OmImageQt::e_PixmapItem);
    QGraphicsScene scene;
    for (const std::string& p : paths) {
        OmImageQt* image = cache.get_image(p);
        image->load(true);
        scene.addItem(image->get_pixmap_item());
    }
    // Six on show, room for four: nothing may go.
    cache.set_cache_size(4);
    cache.purge_cache();
    EXPECT_EQ(cache.get_nloaded(), 6);
    // Three on show, room for four: two of the others go.
    for (int i = 0; i < 3; ++i) {
        // Fetching restamps images 0 to 2 as the newest, yet they are the ones that may go once
        // off the scene: being on show counts for more than the stamp.
        scene.removeItem(cache.get_image(paths[i])->get_pixmap_item());
    }
    cache.purge_cache();
    EXPECT_EQ(cache.get_nloaded(), 4);
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(cache.get_image(paths[i])->in_use());
    }
}

TEST_F(ImageCacheTest, LoaderDrainsTheQueueAndSkipsBadFiles)
{
    std::vector<std::string> paths = make_images(20);
    const std::string bad = make_file("bad.png", "not a picture");
    // The two bad files stand first, so a loader that gave up on a failure would load none of the
    // good ones.
    std::vector<std::string> queue = {bad, missing("gone.png")};
    queue.insert(queue.end(), paths.begin(), paths.end());
    OmImageCacheQt cache;
    ASSERT_EQ(cache.start_load_thread(OmThread::E_PriorityLowest), OmErrC_ok);
    cache.load_replace(queue);
    EXPECT_TRUE(omtest::wait_until([&] { return all_loaded(cache, paths); }));
    EXPECT_EQ(cache.get_nqueued(), 0);
    EXPECT_FALSE(cache.get_image(bad)->is_loaded());
    EXPECT_TRUE(cache.is_running());
    // The GUI thread's share: conversion.
    cache.load_foreground();
    // A QPixmap belongs to the GUI thread, so the loader only reads the picture and
    // load_foreground makes the pixmap.
    EXPECT_NE(cache.get_image(paths[3])->get_pixmap(), nullptr);
    EXPECT_EQ(cache.stop_load_thread(), OmErrC_ok);
    EXPECT_FALSE(cache.is_running());
    EXPECT_EQ(cache.get_status(), OmErrC_ok);
}

TEST_F(ImageCacheTest, StopWakesAWaitingLoader)
{
    OmImageCacheQt cache;
    cache.start_load_thread();
    EXPECT_TRUE(omtest::wait_until([&] { return cache.is_running(); }));
    QElapsedTimer timer;
    timer.start();
    cache.stop_load_thread();
    // Well inside the loader's 10 s wait.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(cache.is_running());
    // A restarted loader works again.
    const std::string file = make_image("again.png", 3, 3);
    cache.start_load_thread();
    cache.load_replace({file});
    EXPECT_TRUE(omtest::wait_until([&] { return cache.get_image(file)->is_loaded(); }));
}

// The loader is held inside the read of a missing file (through the cache's
// create_image, delivered on the loader thread) while the test acts.
class HeldLoader
{
public:
    explicit HeldLoader(OmImageCacheQt& cache)
    {
        m_go = m_release.get_future().share();
        // A direct connection runs the slot on the thread that emits, here the loader; a queued
        // one would hold up nothing there. The slot keeps the address of this object, so the
        // loader must be stopped before the object goes.
        QObject::connect(
            &cache, &OmImageCacheQt::create_image, &cache,
            [this](const QString& p) {
                // Only the first emission is held. Later ones pass, which lets the loader go on
                // after the release and keeps set_value from running twice, which would throw.
                if (!m_held.exchange(true)) {
                    m_path = p.toStdString();
                    // Announce first, then block: the other way round the test would wait for a
                    // loader that waits for the test.
                    m_entered.set_value();
                    m_go.wait();
                }
            },
            Qt::DirectConnection);
    }
    void wait_entered() { m_entered.get_future().wait(); }
    // Must be called once after wait_entered, or the loader stays blocked inside the signal.
    void release() { m_release.set_value(); }
    std::string m_path;

private:
    std::atomic<bool> m_held{false};
    std::promise<void> m_entered;
    std::promise<void> m_release;
    std::shared_future<void> m_go;
};

TEST_F(ImageCacheTest, ReplacingTheQueueDropsTheRest)
{
    const std::string held = missing("held.png");
    const std::string dropped = make_image("dropped.png", 5, 5);
    const std::string next = make_image("next.png", 5, 5);
    OmImageCacheQt cache;
    HeldLoader loader(cache);
    cache.start_load_thread();
    cache.load_replace({held, dropped});
    loader.wait_entered();
    cache.load_replace({next});
    loader.release();
    EXPECT_TRUE(omtest::wait_until([&] { return cache.get_image(next)->is_loaded(); }));
    // Stopped before the check, so that no late read can change the answer.
    cache.stop_load_thread();
    EXPECT_FALSE(cache.get_image(dropped)->is_loaded());
}

// A removal while the loader reads that very image waits for the read; the
// image is never freed under the reader.
TEST_F(ImageCacheTest, RemovalDuringARead)
{
    const std::string held = missing("reading.png");
    OmImageCacheQt cache;
    HeldLoader loader(cache);
    cache.start_load_thread();
    cache.load_replace({held});
    loader.wait_entered();
    EXPECT_TRUE(cache.get_image(held)->is_loading());
    // The release has to come from a second thread: remove_image blocks this one until the read
    // ends. Releasing before it on this thread could let the read finish too early to meet the
    // removal, and a release after it would never be reached.
    std::thread releaser([&] { loader.release(); });
    cache.remove_image(held);
    releaser.join();
    EXPECT_EQ(cache.get_nimages(), 0);
    // The loader goes on with later paths.
    const std::string later = make_image("later.png", 4, 4);
    cache.load_replace({later});
    EXPECT_TRUE(omtest::wait_until([&] { return cache.get_image(later)->is_loaded(); }));
    cache.stop_load_thread();
}

TEST_F(ImageCacheTest, HandleDeletedChecksOneImagePerCall)
{
    OmImageCacheQt cache;
    EXPECT_EQ(cache.handle_deleted(), OmErrC_ok);
    const std::vector<std::string> paths = make_images(3, "h");
    for (const std::string& p : paths) {
        cache.get_image(p);
    }
    QFile::remove(QString::fromStdString(paths[1]));
    cache.handle_deleted(); // image 0 is there
    EXPECT_EQ(cache.get_nimages(), 3);
    cache.handle_deleted(); // image 1 is gone
    // The cursor now stands on image 2, which moved into the place of the removed one and must not
    // be skipped.
    EXPECT_EQ(cache.get_nimages(), 2);
    // A gone file whose item is on show stays.
    OmImageCacheQt shown(OmImageQt::e_PixmapItem);
    OmImageQt* image = shown.get_image(paths[2]);
    image->load(true);
    QGraphicsScene scene;
    scene.addItem(image->get_pixmap_item());
    QFile::remove(QString::fromStdString(paths[2]));
    shown.handle_deleted();
    EXPECT_EQ(shown.get_nimages(), 1);
    // The cursor wraps after the last image.
    cache.handle_deleted(); // checks image 2 (gone now) at the cursor: removed
    EXPECT_EQ(cache.get_nimages(), 1);
    cache.handle_deleted();
    cache.handle_deleted();
    EXPECT_EQ(cache.get_nimages(), 1);
}

TEST_F(ImageCacheTest, DestroyingTheCacheStopsTheLoaderFirst)
{
    const std::vector<std::string> paths = make_images(30, "d");
    // Declared outside the cache's block, so the scene is still there when the cache deletes an
    // item that is in it. A deleted item takes itself out of its scene, which is why the scene
    // must end up empty.
    QGraphicsScene scene;
    {
        OmImageCacheQt cache(OmImageQt::e_PixmapItem);
        cache.start_load_thread();
        cache.load_replace(paths);
        OmImageQt* first = cache.get_image(paths[0]);
        first->load(true);
        scene.addItem(first->get_pixmap_item());
    }
    EXPECT_TRUE(scene.items().isEmpty());
}

// Loads, removals, unloads, purges and deletes racing between the loader and
// the GUI thread; bounded, and checked by ThreadSanitizer in its mode.
TEST_F(ImageCacheTest, LoadsRemovalsAndDeletesRace)
{
    const std::vector<std::string> paths = make_images(24, "r");
    std::vector<std::string> queue = paths;
    queue.push_back(missing("race-missing.png"));
    OmImageCacheQt cache;
    cache.set_cache_size(6);
    cache.start_load_thread();
    for (int round = 0; round < 40; ++round) {
        cache.load_replace(queue);
        for (std::size_t i = 0; i < paths.size(); i += 3) {
            // The index moves with the round so that in time all paths take part. 24 is a multiple
            // of 4, so a path keeps its action: round 1 with i = 3 gives path 4 and action 0, a
            // removal, and so does any later turn of path 4.
            const std::string& p = paths[(i + static_cast<std::size_t>(round)) % paths.size()];
            switch ((round + static_cast<int>(i)) % 4) {
            case 0:
                cache.remove_image(p);
                break;
            case 1:
                cache.unload_image(p);
                break;
            case 2: {
                // The locker is handed to get_image and lives to the end of this case, so what it
                // holds covers the load and the pixmap fetch as well.
                OmMutexLocker locker;
                OmImageQt* image = cache.get_image(p, &locker);
                image->load(false);
                image->get_pixmap();
                break;
            }
            default:
                cache.handle_deleted();
                break;
            }
        }
        cache.load_foreground();
        cache.purge_cache();
    }
    cache.load_replace(paths);
    EXPECT_TRUE(omtest::wait_until([&] { return cache.get_nqueued() == 0; }));
    // An empty queue means the last path was taken, not that its read is over; so the thread is
    // stopped first, and only then does the purge give a count that cannot grow again.
    cache.stop_load_thread();
    cache.purge_cache();
    EXPECT_LE(cache.get_nloaded(), 6);
    EXPECT_EQ(cache.get_status(), OmErrC_ok);
}

} // namespace
