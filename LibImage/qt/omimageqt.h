// One image file known by its path: read into memory on any thread (the
// cache's loader thread), turned into a pixmap or a scene item on the GUI
// thread, and freed again on request. Owned by the image cache; the thumbnail
// browser and the viewer reach images through it.
#pragma once

#include "LibComms/thread/omcondvar.h"
#include "LibComms/thread/ommutex.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>

class QGraphicsPixmapItem;
class QImage;
class QPixmap;

class OmImageQt : public QObject
{
    Q_OBJECT
public:
    enum e_ImageType : int { e_Pixmap = 0, e_PixmapItem = 1 };

    // Pictures with more pixels than this are refused before they are
    // decoded, so a crafted or huge file cannot exhaust memory.
    static const long long C_MaxPixels;

    explicit OmImageQt(const std::string& pathname = std::string(), e_ImageType type = e_Pixmap);
    // A copy knows the same file but starts unloaded.
    OmImageQt(const OmImageQt& other);
    OmImageQt& operator=(const OmImageQt& other);
    ~OmImageQt() override;

    bool operator==(const OmImageQt& other) const;
    bool operator!=(const OmImageQt& other) const { return !(*this == other); }

    void set_defaults(bool all = true);

    const std::string& get_pathname() const { return m_pathname; }
    e_ImageType get_image_type() const { return m_imageType; }
    int get_accesscount() const { return m_accessCount; }
    void set_accesscount(int count) { m_accessCount = count; }

    bool is_loaded() const { return m_loaded.load(); }
    bool is_loading() const { return m_loading.load(); }
    // True while the pixmap item is shown in a graphics scene (GUI thread).
    bool in_use() const;

    // Reads the file unless it is loaded or being loaded; with wait, a call
    // that finds a read running returns once that read has ended.
    int load(bool wait);
    // Frees everything; waits out a read in progress. GUI thread only, and
    // never while the caller holds this image's use lock.
    int unload();

    // The displayable form, made from a waiting loaded image of the matching
    // type; null when there is none. GUI thread only.
    QPixmap* get_pixmap();
    QGraphicsPixmapItem* get_pixmap_item();

    // Held by a caller while it shows the image, so it cannot be freed.
    OmMutex& use_lock() { return m_useLock; }

    // Blocks until no read of this image is running (no lock held).
    void wait_load_end() const;

    // The decode limit in pixels; tests lower it to make a small file "huge".
    static void set_max_pixels(long long pixels);
    static long long get_max_pixels();

    // What the browser and the viewer show for a file they cannot show: a
    // grey card with a red cross and "Cannot show", so the user sees that
    // something is there and that it is broken.
    static QPixmap placeholder(int width = 120, int height = 90);
    // A file name as a tool tip: shown as plain text even when it looks
    // like markup.
    static QString plain_tooltip(const std::string& name);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

Q_SIGNALS:
    void create_image(const QString& image);

private:
    friend class OmImageCacheQt;
    friend class OmImageQtItem;

    // Called when a scene deleted the image's item.
    void item_gone();

    // Marks a read as started when the image holds nothing and no read runs;
    // true when the caller now owns the read and must call read_claimed.
    bool claim_load();
    int read_claimed();
    // Frees pixmap, item and loaded image; the caller holds the data lock
    // (or the image is being destroyed).
    void free_data();

    OmMutex m_useLock;
    std::string m_pathname;
    e_ImageType m_imageType = e_Pixmap;
    std::unique_ptr<QPixmap> m_pixmap;
    QGraphicsPixmapItem* m_item = nullptr;
    std::unique_ptr<QImage> m_image;
    // Atomic, so a waiter can read them without the data lock.
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_loaded{false};
    mutable OmMutex m_dataLock;
    // Signalled when a read ends, for callers waiting on it.
    mutable OmCondVar m_loadDone;
    int m_accessCount = 0;
};

std::ostream& operator<<(std::ostream& os, const OmImageQt& image);
