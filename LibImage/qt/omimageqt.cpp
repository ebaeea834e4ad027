#include "omimageqt.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"

#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include <algorithm>
#include <ostream>

// 64 million pixels: a 8000 x 8000 picture, 256 MB once decoded.
const long long OmImageQt::C_MaxPixels = 64LL * 1000 * 1000;

namespace
{

std::atomic<long long> g_maxPixels{OmImageQt::C_MaxPixels};

// A file whose format does not tell its size before decoding is read only
// when the file itself is small, since its decoded size is unknown.
const qint64 C_MaxUnsizedBytes = 8LL * 1024 * 1024;

enum class ReadResult { Ok, Failed, TooLarge };

ReadResult read_image(const std::string& path, QImage& image, QSize& size)
{
    QImageReader reader(QString::fromStdString(path));
    // The contents decide the format, whatever the file's extension says.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        return ReadResult::Failed;
    }
    size = reader.size();
    if (size.isValid()) {
        if (static_cast<long long>(size.width()) * size.height() > g_maxPixels.load()) {
            return ReadResult::TooLarge;
        }
    } else if (QFileInfo(QString::fromStdString(path)).size() > C_MaxUnsizedBytes) {
        return ReadResult::TooLarge;
    }
    return reader.read(&image) && !image.isNull() ? ReadResult::Ok : ReadResult::Failed;
}

} // namespace

// The image's own scene item. A scene deletes the items it holds when it is
// destroyed or cleared; the item then tells its image, which would otherwise
// keep a dangling pointer and delete it a second time.
class OmImageQtItem : public QGraphicsPixmapItem
{
public:
    OmImageQtItem(const QPixmap& pixmap, OmImageQt* owner)
        : QGraphicsPixmapItem(pixmap), m_owner(owner)
    {
    }
    ~OmImageQtItem() override
    {
        if (m_owner != nullptr) {
            m_owner->item_gone();
        }
    }
    OmImageQt* m_owner;
};

OmImageQt::OmImageQt(const std::string& pathname, e_ImageType type)
{
    set_defaults(false);
    m_pathname = pathname;
    m_imageType = type;
}

OmImageQt::OmImageQt(const OmImageQt& other) : QObject(nullptr)
{
    set_defaults(false);
    *this = other;
}

OmImageQt& OmImageQt::operator=(const OmImageQt& other)
{
    if (this != &other) {
        m_pathname = other.m_pathname;
        m_imageType = other.m_imageType;
    }
    return *this;
}

OmImageQt::~OmImageQt()
{
    // A read still running would write into freed memory; the cache never
    // deletes an image before its read has ended, and neither may others.
    wait_load_end();
    set_defaults(false);
}

bool OmImageQt::operator==(const OmImageQt& other) const
{
    return m_pathname == other.m_pathname && m_imageType == other.m_imageType;
}

void OmImageQt::set_defaults(bool)
{
    m_pathname.clear();
    m_imageType = e_Pixmap;
    free_data();
    m_loading = false;
    m_accessCount = 0;
}

void OmImageQt::free_data()
{
    m_pixmap.reset();
    if (m_item != nullptr) {
        if (m_item->scene() != nullptr) {
            m_item->scene()->removeItem(m_item);
        }
        static_cast<OmImageQtItem*>(m_item)->m_owner = nullptr;
        delete m_item;
        m_item = nullptr;
    }
    m_image.reset();
    m_loaded = false;
}

void OmImageQt::item_gone()
{
    OmMutexLocker lock(m_dataLock);
    m_item = nullptr;
    m_loaded = m_pixmap != nullptr || m_image != nullptr;
}

bool OmImageQt::in_use() const
{
    return m_item != nullptr && m_item->scene() != nullptr;
}

void OmImageQt::wait_load_end() const
{
    while (m_loading.load()) {
        // The time limit only bounds one wait; the loop ends on the flag.
        m_loadDone.wait_signal(100, [this] { return !m_loading.load(); });
    }
}

bool OmImageQt::claim_load()
{
    OmMutexLocker lock(m_dataLock);
    if (m_loading.load() || m_loaded.load()) {
        return false;
    }
    m_loading = true;
    return true;
}

int OmImageQt::load(bool wait)
{
    bool running = false;
    {
        OmMutexLocker lock(m_dataLock);
        if (m_loaded.load()) {
            return OmErrC_ok;
        }
        running = m_loading.load();
        if (!running) {
            m_loading = true;
        }
    }
    if (running) {
        // Another thread reads the file: wait for it or leave it to it.
        if (wait) {
            wait_load_end();
        }
        return OmErrC_ok;
    }
    return read_claimed();
}

int OmImageQt::read_claimed()
{
    // The path cannot change while the read runs: the image is not freed or
    // reset before the loading flag clears.
    const std::string path = m_pathname;
    if (!om_file_exists(path)) {
        // Delivered in this thread, so a receiver may create the file now.
        Q_EMIT create_image(QString::fromStdString(path));
    }
    auto image = std::make_unique<QImage>();
    QSize size;
    const ReadResult read = read_image(path, *image, size);
    OmMutexLocker lock(m_dataLock);
    int result = OmErrC_ok;
    if (read == ReadResult::Ok) {
        m_image = std::move(image);
        m_loaded = true;
    } else if (read == ReadResult::TooLarge) {
        result = size.isValid()
                     ? omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC,
                                     "Could not open %s: the picture is too large (%d x %d pixels)",
                                     path.c_str(), size.width(), size.height())
                     : omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC,
                                     "Could not open %s: the picture is too large", path.c_str());
    } else {
        result = omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC, "Could not open %s",
                               path.c_str());
    }
    m_loading = false;
    // Signalled under the data lock: a remover takes that lock before it
    // deletes the image, so the image outlives this call.
    m_loadDone.send_signal();
    return result;
}

int OmImageQt::unload()
{
    for (;;) {
        wait_load_end();
        // Use lock before data lock, everywhere, so the two never cross.
        OmMutexLocker use(m_useLock);
        OmMutexLocker data(m_dataLock);
        if (!m_loading.load()) {
            free_data();
            return OmErrC_ok;
        }
    }
}

QPixmap* OmImageQt::get_pixmap()
{
    OmMutexLocker lock(m_dataLock);
    if (m_pixmap == nullptr && m_image != nullptr && m_imageType == e_Pixmap) {
        m_pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(*m_image));
        m_image.reset();
    }
    return m_pixmap.get();
}

QGraphicsPixmapItem* OmImageQt::get_pixmap_item()
{
    OmMutexLocker lock(m_dataLock);
    if (m_item == nullptr && m_image != nullptr && m_imageType == e_PixmapItem) {
        m_item = new OmImageQtItem(QPixmap::fromImage(*m_image), this);
        m_image.reset();
    }
    return m_item;
}

void OmImageQt::set_max_pixels(long long pixels)
{
    g_maxPixels = pixels;
}

long long OmImageQt::get_max_pixels()
{
    return g_maxPixels.load();
}

QPixmap OmImageQt::placeholder(int width, int height)
{
    QPixmap card(width, height);
    card.fill(QColor(224, 224, 224));
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawRect(0, 0, width - 1, height - 1);
    const int side = std::min(width, height) / 3;
    const QRect cross((width - side) / 2, height / 6, side, side);
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.setPen(QColor(64, 64, 64));
    painter.drawText(QRect(0, cross.bottom() + 4, width, height - cross.bottom() - 6),
                     Qt::AlignHCenter | Qt::AlignTop, QObject::tr("Cannot show"));
    return card;
}

QString OmImageQt::plain_tooltip(const std::string& name)
{
    return Qt::convertFromPlainText(QString::fromStdString(name), Qt::WhiteSpaceNoWrap);
}

std::ostream& OmImageQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmImageQt", os, indent);
    d.add("m_pathname", m_pathname);
    d.add("m_imageType", static_cast<int>(m_imageType));
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmImageQt& image)
{
    return image.dump(os, 0);
}
