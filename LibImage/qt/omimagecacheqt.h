// The images of one display, one per file path, with a loader thread that
// reads the queued paths so that the GUI thread only converts finished
// images, and a purge by recent use when a size limit is set. Used by the
// thumbnail browser and the image viewer.
#pragma once

#include "LibComms/thread/omthread.h"
#include "omimageqt.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class OmMutexLocker;
class QString;

class OmImageCacheQt : public OmThread
{
    Q_OBJECT
public:
    explicit OmImageCacheQt(OmImageQt::e_ImageType type = OmImageQt::e_Pixmap);
    // A copy has the same type and size limit; images and queue are never copied.
    OmImageCacheQt(const OmImageCacheQt& other);
    OmImageCacheQt& operator=(const OmImageCacheQt& other);
    ~OmImageCacheQt() override;

    bool operator==(const OmImageCacheQt& other) const;

    void set_defaults(bool all = true);

    void set_cache_size(int size);
    int get_cache_size() const;
    OmImageQt::e_ImageType get_image_type() const;

    int start_load_thread(OmThread::E_ThreadPriority priority = OmThread::E_PriorityInherit);
    int stop_load_thread();

    // The image of the path, created when new; never null. With a locker the
    // image's use lock is handed to it (waiting while another caller holds it).
    OmImageQt* get_image(const std::string& name, OmMutexLocker* locker = nullptr);
    // The loader thread's queue becomes these paths, front first.
    void load_replace(const std::vector<std::string>& names);
    // Converts every loaded image into its displayable form (GUI thread).
    void load_foreground();
    int unload_image(const std::string& name);
    void remove_image(const std::string& name);
    int purge_cache();
    int handle_deleted();

    // Inspection for tests and dumps.
    int get_nimages() const;
    int get_nloaded() const;
    int get_purge_threshold() const;
    int get_nqueued() const;

    int func() override;
    std::ostream& dump(std::ostream& os, int indent) const override;

Q_SIGNALS:
    void create_image(const QString& image);

public Q_SLOTS:
    void image_needs_creating(const QString& pathname);

private:
    OmImageQt* find_or_create(const std::string& name);
    std::string take_queued();
    // Deletes an image the caller holds the cache lock for, once any read of
    // it has ended; extract takes it out of the array and the index.
    template <class Extract> void delete_image(OmImageQt* image, Extract extract);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const OmImageCacheQt& cache);
