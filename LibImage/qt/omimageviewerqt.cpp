#include "omimageviewerqt.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omimagecacheqt.h"
#include "omimageqt.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <ostream>

namespace
{

// Reads a file straight into a pixmap, under the same decode limit as the
// cache; a null pixmap when it cannot be read or is too large.
QPixmap read_capped(const std::string& name)
{
    QImageReader reader(QString::fromStdString(name));
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        return QPixmap();
    }
    const QSize size = reader.size();
    if (!size.isValid() ||
        static_cast<long long>(size.width()) * size.height() > OmImageQt::get_max_pixels()) {
        return QPixmap();
    }
    QImage image;
    if (!reader.read(&image)) {
        return QPixmap();
    }
    return QPixmap::fromImage(image);
}

} // namespace

OmImageViewerQt::OmImageViewerQt()
{
    set_defaults(false);
}

OmImageViewerQt::~OmImageViewerQt()
{
    // An image's own item is its image's to delete; the scene would delete
    // it with everything else it still holds.
    if (QGraphicsPixmapItem* item = get_item()) {
        if (!m_ownsItem) {
            removeItem(item);
        }
    }
    m_item = nullptr;
}

void OmImageViewerQt::set_defaults(bool all)
{
    if (all) {
        OmGraphicsSceneQt::set_defaults(all);
    }
    m_margin = 10000;
    m_item = nullptr;
    m_ownsItem = false;
}

QGraphicsPixmapItem* OmImageViewerQt::get_item() const
{
    // An image's own item may have been deleted by its image (purged or
    // removed from the cache) since it was shown: only an item still in the
    // scene is taken as the current one.
    if (m_item == nullptr) {
        return nullptr;
    }
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all) {
        if (item == m_item) {
            return m_item;
        }
    }
    return nullptr;
}

void OmImageViewerQt::drop_item()
{
    if (QGraphicsPixmapItem* item = get_item()) {
        removeItem(item);
        if (m_ownsItem) {
            delete item;
        }
    }
    m_item = nullptr;
    m_ownsItem = false;
}

int OmImageViewerQt::load_image(const std::string& name, int rotation, OmImageCacheQt* cache,
                                bool no_wait)
{
    m_pendingLoad = false;
    OmMutexLocker locker;
    const QPixmap* pixmap = nullptr;
    QGraphicsPixmapItem* imageItem = nullptr;
    if (cache != nullptr && !name.empty()) {
        OmImageQt* image = cache->get_image(name, &locker);
        pixmap = image->get_pixmap();
        if (pixmap == nullptr) {
            imageItem = image->get_pixmap_item();
        }
        if (pixmap == nullptr && imageItem == nullptr) {
            if (no_wait) {
                m_pendingLoad = true;
                return OmErrC_okNotFinished;
            }
            const int result = image->load(true);
            if (isomwarn(result)) {
                // The caller reports it; the picture shown stays.
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            if (image->get_image_type() == OmImageQt::e_Pixmap) {
                pixmap = image->get_pixmap();
            } else {
                imageItem = image->get_pixmap_item();
            }
        }
    }
    drop_item();
    if (name.empty()) {
        return OmErrC_ok;
    }
    if (pixmap != nullptr) {
        m_item = addPixmap(*pixmap);
        m_ownsItem = true;
    } else if (imageItem != nullptr) {
        addItem(imageItem);
        m_item = imageItem;
        m_ownsItem = false;
    } else {
        // A file that cannot be read shows as an empty item.
        m_item = addPixmap(read_capped(name));
        m_ownsItem = true;
    }
    m_item->setEnabled(true);
    m_item->setToolTip(OmImageQt::plain_tooltip(name));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    m_item->setTransform(QTransform().rotate(rotation * 90.0));
    const qreal m = m_margin;
    setSceneRect(itemsBoundingRect().adjusted(-m, -m, m, m));
    zoom_out_all();
    return OmErrC_ok;
}

int OmImageViewerQt::zoom_out_all()
{
    const QRectF bounds = itemsBoundingRect();
    const QList<QGraphicsView*> all = views();
    for (QGraphicsView* view : all) {
        view->fitInView(bounds, Qt::KeepAspectRatio);
    }
    return OmErrC_ok;
}

std::ostream& OmImageViewerQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmImageViewerQt", os, indent);
    d.write_heading("Base Class");
    OmGraphicsSceneQt::dump(os, indent + 1);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmImageViewerQt& viewer)
{
    return viewer.dump(os, 0);
}
