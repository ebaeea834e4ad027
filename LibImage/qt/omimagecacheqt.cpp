#include "omimagecacheqt.h"

#include "LibComms/thread/omcondvar.h"
#include "LibComms/thread/ommutex.h"
#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarrayindex.h"

#include <QString>

#include <algorithm>
#include <deque>
#include <limits>
#include <ostream>
#include <vector>

struct OmImageCacheQt::Impl {
    OmImageQt::e_ImageType m_imageType = OmImageQt::e_Pixmap;
    OmPtrArrayIndex<OmImageQt, std::string> m_image;
    mutable OmMutex m_cacheLock;
    std::deque<std::string> m_loadImage;
    mutable OmMutex m_loadLock;
    OmCondVar m_loadSignal;
    int m_cacheSize = 0;
    int m_accessCount = 0;
    int m_purgeThreshold = 0;
    int m_checkCursor = 0;
};

OmImageCacheQt::OmImageCacheQt(OmImageQt::e_ImageType type) : impl(std::make_unique<Impl>())
{
    set_defaults(false);
    impl->m_imageType = type;
}

OmImageCacheQt::OmImageCacheQt(const OmImageCacheQt& other)
    : OmThread(), impl(std::make_unique<Impl>())
{
    set_defaults(false);
    *this = other;
}

OmImageCacheQt& OmImageCacheQt::operator=(const OmImageCacheQt& other)
{
    if (this != &other) {
        impl->m_imageType = other.impl->m_imageType;
        impl->m_cacheSize = other.impl->m_cacheSize;
    }
    return *this;
}

OmImageCacheQt::~OmImageCacheQt()
{
    stop_load_thread();
    impl.reset();
}

bool OmImageCacheQt::operator==(const OmImageCacheQt& other) const
{
    return impl->m_imageType == other.impl->m_imageType &&
           impl->m_cacheSize == other.impl->m_cacheSize;
}

void OmImageCacheQt::set_defaults(bool)
{
    impl->m_imageType = OmImageQt::e_Pixmap;
    {
        OmMutexLocker lock(impl->m_loadLock);
        impl->m_loadImage.clear();
    }
    OmMutexLocker lock(impl->m_cacheLock);
    impl->m_cacheSize = 0;
    impl->m_accessCount = 0;
    impl->m_purgeThreshold = 0;
    impl->m_checkCursor = 0;
}

void OmImageCacheQt::set_cache_size(int size)
{
    OmMutexLocker lock(impl->m_cacheLock);
    impl->m_cacheSize = size < 0 ? 0 : size;
}

int OmImageCacheQt::get_cache_size() const
{
    OmMutexLocker lock(impl->m_cacheLock);
    return impl->m_cacheSize;
}

OmImageQt::e_ImageType OmImageCacheQt::get_image_type() const
{
    return impl->m_imageType;
}

int OmImageCacheQt::start_load_thread(OmThread::E_ThreadPriority priority)
{
    OM_PROPAGATE(start_thread(priority));
    return OmErrC_ok;
}

int OmImageCacheQt::stop_load_thread()
{
    mark_stop();
    impl->m_loadSignal.send_signal();
    wait_thread();
    return OmErrC_ok;
}

OmImageQt* OmImageCacheQt::find_or_create(const std::string& name)
{
    OmImageQt* image = impl->m_image.get(name);
    if (image != nullptr) {
        return image;
    }
    image = new OmImageQt(name, impl->m_imageType);
    // Made on the loader thread, it still belongs with the cache's thread,
    // where it is converted and deleted.
    if (image->thread() != thread()) {
        image->moveToThread(thread());
    }
    impl->m_image.add(name, image);
    // Direct: the slot runs in the loading thread, before the file is read.
    connect(image, &OmImageQt::create_image, this, &OmImageCacheQt::image_needs_creating,
            Qt::DirectConnection);
    return image;
}

OmImageQt* OmImageCacheQt::get_image(const std::string& name, OmMutexLocker* locker)
{
    OmMutexLocker lock(impl->m_cacheLock);
    OmImageQt* image = find_or_create(name);
    if (locker != nullptr) {
        locker->set_mutex(image->use_lock());
    }
    image->set_accesscount(impl->m_accessCount);
    if (impl->m_accessCount < std::numeric_limits<int>::max()) {
        ++impl->m_accessCount;
    }
    return image;
}

void OmImageCacheQt::load_replace(const std::vector<std::string>& names)
{
    {
        OmMutexLocker lock(impl->m_loadLock);
        impl->m_loadImage.assign(names.begin(), names.end());
    }
    // Sent after the load lock is released: the loader tests the queue under
    // the signal's own lock, and the two locks must not be taken crosswise.
    impl->m_loadSignal.send_signal();
}

std::string OmImageCacheQt::take_queued()
{
    OmMutexLocker lock(impl->m_loadLock);
    if (impl->m_loadImage.empty()) {
        return std::string();
    }
    std::string path = impl->m_loadImage.front();
    impl->m_loadImage.pop_front();
    return path;
}

int OmImageCacheQt::func()
{
    for (;;) {
        if (is_stopping()) {
            return OmErrC_ok;
        }
        // The queue is looked at under the signal's lock before waiting, so
        // paths queued just before the wait are not left for the time-out.
        impl->m_loadSignal.wait_signal(10000, [this] {
            if (is_stopping()) {
                return true;
            }
            OmMutexLocker lock(impl->m_loadLock);
            return !impl->m_loadImage.empty();
        });
        if (is_stopping()) {
            return OmErrC_ok;
        }
        for (;;) {
            const std::string path = take_queued();
            if (path.empty()) {
                break;
            }
            OmImageQt* image = nullptr;
            {
                // Claimed under the cache lock, so removal (which takes that
                // lock and then waits for the read) can never free the image
                // between here and the end of the read.
                OmMutexLocker lock(impl->m_cacheLock);
                image = find_or_create(path);
                image->set_accesscount(impl->m_accessCount);
                if (impl->m_accessCount < std::numeric_limits<int>::max()) {
                    ++impl->m_accessCount;
                }
                if (!image->claim_load()) {
                    image = nullptr;
                }
            }
            if (image != nullptr) {
                const int result = image->read_claimed();
                if (isomerr(result)) {
                    omsysinfo_append(OMLOC);
                    return omerrorvalue();
                }
                if (isomwarn(result)) {
                    omsysinfo_append(OMLOC);
                }
            }
            if (is_stopping()) {
                break;
            }
        }
    }
}

void OmImageCacheQt::load_foreground()
{
    // The cache lock keeps the loader from growing the array during the walk;
    // it comes before each image's data lock in the lock order.
    OmMutexLocker lock(impl->m_cacheLock);
    for (int i = 0; i < impl->m_image.size(); ++i) {
        impl->m_image[i]->get_pixmap();
        impl->m_image[i]->get_pixmap_item();
    }
}

int OmImageCacheQt::unload_image(const std::string& name)
{
    OmImageQt* image = get_image(name, nullptr);
    OM_PROPAGATE(image->unload());
    return OmErrC_ok;
}

template <class Extract> void OmImageCacheQt::delete_image(OmImageQt* image, Extract extract)
{
    // Only the loader starts reads without the GUI thread, and it claims them
    // under the cache lock, which the caller holds: once this read has ended
    // no other can begin.
    image->wait_load_end();
    {
        OmMutexLocker use(image->use_lock());
        OmMutexLocker data(image->m_dataLock);
        extract();
    }
    delete image;
}

void OmImageCacheQt::remove_image(const std::string& name)
{
    OmMutexLocker lock(impl->m_cacheLock);
    OmImageQt* image = impl->m_image.get(name);
    if (image == nullptr) {
        return;
    }
    delete_image(image, [&] { impl->m_image.extract_value(name); });
}

int OmImageCacheQt::purge_cache()
{
    OmMutexLocker lock(impl->m_cacheLock);
    if (impl->m_cacheSize == 0) {
        return OmErrC_ok;
    }
    // One walk gathers the loaded images that may go: what a walk per
    // victim would find, without its cost growing with the cache.
    struct Candidate {
        int stamp;
        int at;
        OmImageQt* image;
    };
    std::vector<Candidate> free;
    int loaded = 0;
    int inUse = 0;
    for (int i = 0; i < impl->m_image.size(); ++i) {
        OmImageQt* image = impl->m_image[i];
        if (!image->is_loaded()) {
            continue;
        }
        ++loaded;
        if (image->in_use()) {
            ++inUse;
        } else {
            free.push_back({image->get_accesscount(), i, image});
        }
    }
    if (inUse > impl->m_cacheSize || loaded <= impl->m_cacheSize) {
        return OmErrC_ok;
    }
    // Those at or under the threshold go first, in cache order; then the
    // threshold climbs from stamp to stamp, each stamp's images in cache
    // order.
    const int threshold = impl->m_purgeThreshold;
    const auto above = std::stable_partition(
        free.begin(), free.end(), [threshold](const Candidate& c) { return c.stamp <= threshold; });
    std::sort(above, free.end(), [](const Candidate& a, const Candidate& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.at < b.at;
    });
    for (const Candidate& c : free) {
        if (loaded <= impl->m_cacheSize) {
            break;
        }
        impl->m_purgeThreshold = std::max(impl->m_purgeThreshold, c.stamp);
        // unload takes the use lock, so it waits for a caller showing it.
        c.image->unload();
        --loaded;
    }
    return OmErrC_ok;
}

int OmImageCacheQt::handle_deleted()
{
    OmMutexLocker lock(impl->m_cacheLock);
    if (impl->m_checkCursor >= impl->m_image.size()) {
        impl->m_checkCursor = 0;
    }
    if (impl->m_image.empty()) {
        return OmErrC_ok;
    }
    const int at = impl->m_checkCursor;
    OmImageQt* image = impl->m_image[at];
    if (om_file_exists(image->get_pathname()) || image->in_use()) {
        ++impl->m_checkCursor;
        return OmErrC_ok;
    }
    delete_image(image, [&] { impl->m_image.extract(at); });
    return OmErrC_ok;
}

int OmImageCacheQt::get_nimages() const
{
    OmMutexLocker lock(impl->m_cacheLock);
    return impl->m_image.size();
}

int OmImageCacheQt::get_nloaded() const
{
    OmMutexLocker lock(impl->m_cacheLock);
    int loaded = 0;
    for (int i = 0; i < impl->m_image.size(); ++i) {
        loaded += impl->m_image[i]->is_loaded() ? 1 : 0;
    }
    return loaded;
}

int OmImageCacheQt::get_purge_threshold() const
{
    OmMutexLocker lock(impl->m_cacheLock);
    return impl->m_purgeThreshold;
}

int OmImageCacheQt::get_nqueued() const
{
    OmMutexLocker lock(impl->m_loadLock);
    return static_cast<int>(impl->m_loadImage.size());
}

void OmImageCacheQt::image_needs_creating(const QString& pathname)
{
    Q_EMIT create_image(pathname);
}

std::ostream& OmImageCacheQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmImageCacheQt", os, indent);
    {
        OmMutexLocker lock(impl->m_cacheLock);
        for (int i = 0; i < impl->m_image.size(); ++i) {
            d.write_heading("m_image", i);
            impl->m_image[i]->dump(os, indent + 1);
        }
    }
    {
        OmMutexLocker lock(impl->m_loadLock);
        for (std::size_t i = 0; i < impl->m_loadImage.size(); ++i) {
            d.add("m_loadImage", impl->m_loadImage[i], static_cast<int>(i));
        }
    }
    d.add("m_cacheSize", get_cache_size());
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmImageCacheQt& cache)
{
    return cache.dump(os, 0);
}
