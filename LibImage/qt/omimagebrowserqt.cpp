/*
 * Lays named images side by side in a graphics scene and keeps track of which are selected.
 * load_images queues the names, empties the scene and has load_next move names from the pending
 * list through add_image into the strip, in one go or in portions. The selection is held as names,
 * so it outlives the scene items and can include images still waiting to load; display_selection
 * turns it into red frames. Mouse selection comes back through selected_changed, while the other
 * selection methods set the names first and then redraw. Signals are blocked wherever the code
 * itself alters the scene's selection, or the two directions would call each other.
 */
#include "omimagebrowserqt.h"

#include "LibComms/thread/ommutexlocker.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omimagecacheqt.h"
#include "omimageqt.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

namespace
{

const QColor C_LinkColour(255, 120, 0);
const QColor C_FrameColour(255, 0, 0);

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Index of the first match, or -1 when the name is absent; with duplicate names the later ones are
// never reported.
int position(const std::vector<std::string>& list, const std::string& name)
{
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Items without a stored name, such as link markers, give an empty string.
std::string name_of(const QGraphicsItem* item)
{
    return item->data(OmImageBrowserQt::C_KeyName).toString().toStdString();
}

std::string join(const std::vector<std::string>& list)
{
    std::ostringstream s;
    for (std::size_t i = 0; i < list.size(); ++i) {
        s << (i > 0 ? ", " : "") << list[i];
    }
    return s.str();
}

} // namespace

struct OmImageBrowserQt::Impl {
    // The cache is held by reference, so it has to outlive the browser.
    explicit Impl(OmImageCacheQt& cache) : m_cache(cache) {}

    // Names in strip order, placeholders included; next_image and previous_image step through this
    // list.
    std::vector<std::string> m_loaded;
    // Names still to be added; the front one is next.
    std::vector<std::string> m_pending;
    std::vector<std::string> m_hasLink;
    // Gap between neighbouring images, and also the margin around the strip in the scene
    // rectangle.
    int m_separation = 10;
    // The x position at which the next image will be placed.
    int m_offset = 0;
    int m_images = 0;
    // Names, not items. The front entry is the current image, the one reported by image_selected,
    // and entries may still be pending and so have no frame yet.
    std::vector<QString> m_selected;
    // Frames in the scene; the scene owns them.
    std::vector<QGraphicsItem*> m_frames;
    OmImageCacheQt& m_cache;
    // Horizontal scroll position to return to once a reload has finished.
    int m_scrollPos = 0;
    // Set when the selection should be scrolled into view as soon as nothing is pending; load_next
    // acts on it and clears it.
    bool m_showSelected = false;
    // Items the browser made (thumbnails copied from pixmaps, placeholders,
    // link markers) taken out of the scene for reuse; owned here. Items that
    // belong to their images never go here: their image may delete them.
    std::vector<std::unique_ptr<QGraphicsItem>> m_spareItems;
    // Scene position of the last plain left press, with (0, 0) meaning none. The methods that
    // select from code reset it, so that selected_changed does not replay an old press.
    QPointF m_clickPos;
};

OmImageBrowserQt::OmImageBrowserQt(OmImageCacheQt& cache)
    : QGraphicsScene(nullptr), impl(std::make_unique<Impl>(cache))
{
    set_defaults(false);
}

// The copy shares the cache but starts with an empty scene: only the lists and layout numbers are
// taken over, not the items, the frames or the selection.
OmImageBrowserQt::OmImageBrowserQt(const OmImageBrowserQt& other)
    : QGraphicsScene(nullptr), OmWindowQt(), impl(std::make_unique<Impl>(other.impl->m_cache))
{
    set_defaults(false);
    *this = other;
}

OmImageBrowserQt& OmImageBrowserQt::operator=(const OmImageBrowserQt& other)
{
    if (this != &other) {
        impl->m_loaded = other.impl->m_loaded;
        impl->m_pending = other.impl->m_pending;
        impl->m_hasLink = other.impl->m_hasLink;
        impl->m_separation = other.impl->m_separation;
        impl->m_offset = other.impl->m_offset;
        impl->m_images = other.impl->m_images;
        impl->m_scrollPos = other.impl->m_scrollPos;
    }
    return *this;
}

OmImageBrowserQt::~OmImageBrowserQt()
{
    // The scene's own destruction may still report selection changes, which
    // must not reach this half-destroyed browser.
    blockSignals(true);
    // selected_changed works on impl, which is destroyed before the QGraphicsScene base class gets
    // to delete its items.
    disconnect(this, &QGraphicsScene::selectionChanged, this, nullptr);
    // The scene deletes the items it still holds; the images' own items are
    // theirs to delete, so they leave the scene first.
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all) {
        if (item->data(C_KeyImageOwned).toBool()) {
            removeItem(item);
        }
    }
    // Only the pointers are dropped here. The frames are still in the scene, and the base
    // destructor deletes them.
    impl->m_frames.clear();
    impl->m_spareItems.clear();
}

// Compares the lists and the layout numbers; the selection and the scroll position do not count.
bool OmImageBrowserQt::operator==(const OmImageBrowserQt& other) const
{
    return impl->m_loaded == other.impl->m_loaded && impl->m_pending == other.impl->m_pending &&
           impl->m_hasLink == other.impl->m_hasLink &&
           impl->m_separation == other.impl->m_separation &&
           impl->m_offset == other.impl->m_offset && impl->m_images == other.impl->m_images;
}

void OmImageBrowserQt::set_defaults(bool)
{
    impl->m_loaded.clear();
    impl->m_pending.clear();
    impl->m_hasLink.clear();
    impl->m_selected.clear();
    impl->m_separation = 10;
    impl->m_offset = 0;
    impl->m_images = 0;
    impl->m_scrollPos = 0;
    impl->m_showSelected = false;
    impl->m_clickPos = QPointF(0, 0);
    impl->m_frames.clear();
    // The unique connection keeps repeated calls from connecting the slot twice, which would run
    // it twice for each change.
    connect(this, &QGraphicsScene::selectionChanged, this, &OmImageBrowserQt::selected_changed,
            Qt::UniqueConnection);
}

void OmImageBrowserQt::remove_frames()
{
    for (QGraphicsItem* frame : impl->m_frames) {
        // Once removed, an item belongs to the caller, hence the delete that follows.
        removeItem(frame);
        delete frame;
    }
    impl->m_frames.clear();
}

// Empties the scene but keeps the browser's own items for one more round, so that a reload showing
// the same names can take them back. The pending list and the selection are left alone, as
// load_images has already set them for the next strip.
int OmImageBrowserQt::clear_images()
{
    // Taking selected items out would report selection changes that are
    // none of the user's doing and rewrite the kept selection.
    const QSignalBlocker block(this);
    // Frames go first: they carry image names too, and would otherwise land among the spares while
    // m_frames still pointed at them.
    remove_frames();
    // Spares left from the round before are deleted, so the list holds no more than the strip
    // being cleared now.
    impl->m_spareItems.clear();
    const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
    for (QGraphicsItem* item : all) {
        // A reused item would otherwise come back still selected.
        item->setSelected(false);
        removeItem(item);
        // Items owned by their image merely leave the scene; add_image asks the image for them
        // again.
        if (!item->data(C_KeyImageOwned).toBool()) {
            impl->m_spareItems.emplace_back(item);
        }
    }
    // The first image starts one gap in. With a gap of 10 and images 100 wide, they are placed at
    // 10, 120, 230 and so on.
    impl->m_offset = impl->m_separation;
    impl->m_images = 0;
    impl->m_loaded.clear();
    return OmErrC_ok;
}

// Measures all items afresh, so unlike the growing in add_image it can also make the rectangle
// smaller.
void OmImageBrowserQt::update_scene_rect()
{
    const qreal s = impl->m_separation;
    setSceneRect(itemsBoundingRect().adjusted(-s, -s, s, s));
}

// Appends one image to the right end of the strip, from a spare item if possible, else from the
// cache. Returns OmErrC_okSucceeded for a real image, OmErrC_ok for a placeholder put in without a
// warning, and the error value if loading warned. The strip gains an entry in all three cases, and
// load_next depends on the difference.
int OmImageBrowserQt::add_image(const std::string& name)
{
    const bool hasLink = contains(impl->m_hasLink, name);
    // Decides who owns the new item: either the image hands out its own pixmap item, or the
    // browser makes one from the image's pixmap.
    const bool itemType = impl->m_cache.get_image_type() == OmImageQt::e_PixmapItem;
    QGraphicsPixmapItem* item = nullptr;
    bool loaded = false;
    {
        OmMutexLocker locker;
        loaded = impl->m_cache.get_image(name, &locker)->is_loaded();
    }
    // Spares are used only while the cache still has the image loaded; otherwise it is loaded
    // again below.
    if (loaded) {
        for (auto it = impl->m_spareItems.begin(); it != impl->m_spareItems.end();) {
            if (name_of(it->get()) != name) {
                ++it;
                continue;
            }
            QGraphicsItem* spare = it->release();
            it = impl->m_spareItems.erase(it);
            // A placeholder is never reused: the file may be readable now.
            if (!spare->data(C_KeyPlaceholder).toBool()) {
                // The cast gives null for anything but a pixmap item. Such a spare is deleted and
                // the search goes on.
                item = qgraphicsitem_cast<QGraphicsPixmapItem*>(spare);
            }
            if (item != nullptr) {
                break;
            }
            delete spare;
        }
    }
    int result = OmErrC_okSucceeded;
    if (item == nullptr) {
        // The locker stays in scope for as long as the image pointer is used.
        OmMutexLocker locker;
        OmImageQt* image = impl->m_cache.get_image(name, &locker);
        const int loadResult = image->load(true);
        if (isomwarn(loadResult)) {
            // A file that cannot be shown still takes its place in the strip,
            // as a placeholder; the warning goes to the caller.
            omsysinfo_append(OMLOC);
            result = omerrorvalue();
        } else if (itemType) {
            item = image->get_pixmap_item();
            if (item != nullptr) {
                // clear_images and the destructor read this mark to leave the deletion to the
                // image.
                item->setData(C_KeyImageOwned, true);
            }
        } else if (const QPixmap* pixmap = image->get_pixmap()) {
            item = new QGraphicsPixmapItem(*pixmap);
        }
        if (item == nullptr) {
            // Nothing to show: the read failed (here or on the loader thread).
            item = new QGraphicsPixmapItem(OmImageQt::placeholder());
            // Keeps the placeholder from being reused on the next reload, so the file gets another
            // try.
            item->setData(C_KeyPlaceholder, true);
            if (result == OmErrC_okSucceeded) {
                result = OmErrC_ok;
            }
        }
        // A reused spare skips this block, since it still has its name, tooltip and selectable
        // flag from when it was made.
        item->setData(C_KeyName, QString::fromStdString(name));
        item->setToolTip(OmImageQt::plain_tooltip(name));
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    }
    addItem(item);
    item->setPos(0, 0);
    // The item itself stays at the origin and only its pixmap is shifted; a reused item gets its
    // new place in the same way.
    item->setOffset(impl->m_offset, 0);
    if (hasLink) {
        const qreal x = impl->m_offset;
        QPolygonF marker;
        marker << QPointF(x + 5, 5) << QPointF(x + 15, 12) << QPointF(x + 5, 19);
        // The marker carries no name, so named_item_at looks past it to the image underneath.
        addPolygon(marker, QPen(C_LinkColour), QBrush(C_LinkColour));
    }
    impl->m_offset += item->pixmap().width() + impl->m_separation;
    // The strip only grows here: uniting the newcomer keeps a long strip
    // adding in linear time, where measuring every item again would not.
    const qreal s = impl->m_separation;
    const QRectF box = item->sceneBoundingRect().adjusted(-s, -s, s, s);
    // The first image replaces the rectangle instead of extending it, or the extent of the
    // previous strip would linger.
    setSceneRect(impl->m_images == 0 ? box : sceneRect().united(box));
    ++impl->m_images;
    impl->m_loaded.push_back(name);
    // Frames of images already shown stay where they are: only a selected
    // newcomer needs them redrawn, so a long strip adds in linear time.
    if (std::find(impl->m_selected.begin(), impl->m_selected.end(), QString::fromStdString(name)) !=
        impl->m_selected.end()) {
        display_selection();
    }
    return result;
}

// Adds pending images until the cap is reached, a placeholder turns up or none are left. A
// negative max means no cap; otherwise up to max + 1 images are added, so 0 adds one and 2 adds
// three.
int OmImageBrowserQt::load_next(int max)
{
    int added = 0;
    while (!impl->m_pending.empty()) {
        const std::string name = impl->m_pending.front();
        // The name leaves the queue before the attempt, so an image that fails is not tried again
        // by the next call, and each call makes progress.
        impl->m_pending.erase(impl->m_pending.begin());
        const int result = add_image(name);
        // A placeholder ends this portion: quietly for OmErrC_ok, with the error passed on for a
        // warning.
        if (result != OmErrC_okSucceeded) {
            if (isomwarn(result)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            break;
        }
        ++added;
        if (max >= 0 && added >= max + 1) {
            break;
        }
    }
    // Scrolling waits for the last image, because until then the scene may be too narrow for the
    // wanted position.
    if (!impl->m_pending.empty()) {
        return OmErrC_ok;
    }
    const QList<QGraphicsView*> all = views();
    for (QGraphicsView* view : all) {
        if (impl->m_showSelected) {
            scroll_first_frame();
            impl->m_showSelected = false;
        } else if (view->horizontalScrollBar()->value() < 1) {
            view->horizontalScrollBar()->setValue(impl->m_scrollPos);
        }
    }
    return OmErrC_ok;
}

// Replaces the strip. If the current image is among the new names the selection is kept; if not,
// the image now at its old place takes over. With partial set, only the first portion is loaded
// and the caller goes on with load_next.
int OmImageBrowserQt::load_images(const std::vector<std::string>& names,
                                  const std::vector<std::string>& links, bool reset, bool partial,
                                  int max)
{
    const QList<QGraphicsView*> all = views();
    for (QGraphicsView* view : all) {
        impl->m_scrollPos = view->horizontalScrollBar()->value();
        view->horizontalScrollBar()->setValue(0);
    }
    impl->m_showSelected = false;
    int place = 0;
    bool dropped = true;
    if (!impl->m_selected.empty()) {
        const std::string current = impl->m_selected.front().toStdString();
        // The old place must be looked up now, before the pending list is overwritten and
        // clear_images empties the loaded one.
        const int shown = position(impl->m_loaded, current);
        const int pending = position(impl->m_pending, current);
        if (shown >= 0) {
            place = shown;
        } else if (pending >= 0) {
            // Pending images follow the loaded ones: with 5 loaded, the pending image at index 2
            // has place 7.
            place = static_cast<int>(impl->m_loaded.size()) + pending;
            impl->m_showSelected = true;
        }
        dropped = !contains(names, current);
    }
    impl->m_pending = names;
    impl->m_hasLink = links;
    if (dropped) {
        impl->m_selected.clear();
        if (!names.empty()) {
            // Clamped to the new list: place 7 among 4 names selects index 3, the last. Without an
            // earlier selection the place is 0, the first name.
            const std::size_t at = std::min(static_cast<std::size_t>(place), names.size() - 1);
            impl->m_selected.push_back(QString::fromStdString(names[at]));
        }
    }
    // From here on names is no longer read, so a caller may pass the list returned by get_loaded,
    // which this call empties.
    OM_PROPAGATE(clear_images());
    if (partial) {
        OM_PROPAGATE(load_next(max));
    } else {
        // One call may stop at the cap or at a placeholder, so it is repeated; each round takes at
        // least one name off the queue, which ends the loop.
        while (!impl->m_pending.empty()) {
            OM_PROPAGATE(load_next(max));
        }
    }
    if (reset) {
        OM_PROPAGATE(reset_selection());
        // Keeps a later load_next from scrolling back to the position saved above.
        impl->m_scrollPos = 0;
    } else if (dropped) {
        Q_EMIT image_selected(impl->m_selected.empty() ? QString() : impl->m_selected.front());
    }
    return OmErrC_ok;
}

// Redraws all frames from the selected names. Names without an item in the scene are passed over
// and get their frame when add_image brings them in.
int OmImageBrowserQt::display_selection()
{
    {
        const QSignalBlocker block(this);
        remove_frames();
    }
    const QSignalBlocker block(this);
    // Listed after the old frames are gone and before new ones are added: frames carry image names
    // as well and must not be matched as images.
    const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
    for (const QString& name : impl->m_selected) {
        for (QGraphicsItem* item : all) {
            if (item->data(C_KeyName).toString() != name) {
                continue;
            }
            // With signals on, this would call selected_changed, which calls this method again.
            item->setSelected(true);
            const QRectF box = item->sceneBoundingRect().adjusted(-1, -1, 2, 2);
            QGraphicsRectItem* frame = addRect(box, QPen(C_FrameColour, 4), Qt::NoBrush);
            frame->setData(C_KeyName, name);
            impl->m_frames.push_back(frame);
            break;
        }
    }
    return OmErrC_ok;
}

void OmImageBrowserQt::scroll_first_frame()
{
    if (!impl->m_frames.empty()) {
        // The null rectangle stands for the whole item; 50 is the margin kept around it. Frames
        // follow the order of the selection, so this one belongs to the first selected image that
        // is in the strip.
        impl->m_frames.front()->ensureVisible(QRectF(), 50, 50);
    }
}

// Topmost item with a name at the point, or null. A hit on a frame works as well, since the frame
// has the name of its image.
QGraphicsItem* OmImageBrowserQt::named_item_at(const QPointF& point) const
{
    const QList<QGraphicsItem*> found = items(point, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : found) {
        if (!item->data(C_KeyName).toString().isEmpty()) {
            return item;
        }
    }
    return nullptr;
}

int OmImageBrowserQt::reset_selection()
{
    impl->m_clickPos = QPointF(0, 0);
    impl->m_selected.clear();
    // Finds the first image by position: with the default gap of 10 it starts at x = 10, so (15,
    // 15) lies within it unless it is very small. If nothing is there, the selection stays empty
    // and an empty name is emitted.
    if (QGraphicsItem* item = named_item_at(QPointF(15, 15))) {
        impl->m_selected.push_back(item->data(C_KeyName).toString());
        item->ensureVisible(QRectF(), 50, 50);
    }
    Q_EMIT image_selected(impl->m_selected.empty() ? QString() : impl->m_selected.front());
    display_selection();
    const QList<QGraphicsView*> all = views();
    for (QGraphicsView* view : all) {
        view->horizontalScrollBar()->setValue(0);
        view->verticalScrollBar()->setValue(0);
    }
    return OmErrC_ok;
}

// Moves the selection one image to the right and wraps round. Nothing happens if the current image
// is not in the strip yet.
int OmImageBrowserQt::next_image()
{
    impl->m_clickPos = QPointF(0, 0);
    const int index = get_selected_index();
    if (index < 0) {
        return OmErrC_ok;
    }
    // Only loaded images take part: with 3 loaded, index 2 goes to 0 even if more are pending.
    const int next = index + 1 >= static_cast<int>(impl->m_loaded.size()) ? 0 : index + 1;
    const QString name = QString::fromStdString(impl->m_loaded[next]);
    impl->m_selected = {name};
    display_selection();
    scroll_first_frame();
    Q_EMIT image_selected(name);
    return OmErrC_ok;
}

int OmImageBrowserQt::previous_image()
{
    impl->m_clickPos = QPointF(0, 0);
    const int index = get_selected_index();
    if (index < 0) {
        return OmErrC_ok;
    }
    // Wraps the other way: with 3 loaded, index 0 goes to 2.
    const int previous = index == 0 ? static_cast<int>(impl->m_loaded.size()) - 1 : index - 1;
    const QString name = QString::fromStdString(impl->m_loaded[previous]);
    impl->m_selected = {name};
    display_selection();
    scroll_first_frame();
    Q_EMIT image_selected(name);
    return OmErrC_ok;
}

int OmImageBrowserQt::select_image(const std::string& name)
{
    impl->m_clickPos = QPointF(0, 0);
    {
        const QSignalBlocker block(this);
        clearSelection();
    }
    impl->m_selected.clear();
    if (name.empty()) {
        Q_EMIT image_selected(QString());
        return OmErrC_ok;
    }
    // The name need not be loaded yet; its frame then appears when the image arrives.
    impl->m_selected.push_back(QString::fromStdString(name));
    display_selection();
    scroll_first_frame();
    Q_EMIT image_selected(impl->m_selected.front());
    // Has load_next scroll to the selection after the last pending image, when its frame can
    // exist.
    impl->m_showSelected = true;
    return OmErrC_ok;
}

int OmImageBrowserQt::select_all()
{
    impl->m_clickPos = QPointF(0, 0);
    impl->m_selected.clear();
    for (const std::string& name : impl->m_loaded) {
        impl->m_selected.push_back(QString::fromStdString(name));
    }
    // Pending images are selected in advance, so there can be fewer frames than selected names
    // until loading is done.
    for (const std::string& name : impl->m_pending) {
        impl->m_selected.push_back(QString::fromStdString(name));
    }
    display_selection();
    scroll_first_frame();
    if (!impl->m_selected.empty()) {
        Q_EMIT image_selected(impl->m_selected.front());
    }
    impl->m_showSelected = true;
    return OmErrC_ok;
}

// Appends to the list without clearing it, and includes names still pending.
void OmImageBrowserQt::get_all_selected(std::vector<std::string>& out) const
{
    for (const QString& name : impl->m_selected) {
        out.push_back(name.toStdString());
    }
}

// Place of the current image among the loaded ones, or -1, for instance while it is still pending.
int OmImageBrowserQt::get_selected_index() const
{
    const std::string current =
        impl->m_selected.empty() ? std::string() : impl->m_selected.front().toStdString();
    return position(impl->m_loaded, current);
}

// Treats loaded and pending names as one ring and changes nothing. With a and b loaded and c
// pending, b gives c and c gives a. An unknown name, or fewer than two images in all, gives an
// empty string.
std::string OmImageBrowserQt::next_image_name(const std::string& name) const
{
    const auto& shown = impl->m_loaded;
    const auto& pending = impl->m_pending;
    if (shown.size() + pending.size() < 2) {
        return std::string();
    }
    const int s = position(shown, name);
    if (s >= 0) {
        if (s + 1 < static_cast<int>(shown.size())) {
            return shown[s + 1];
        }
        return pending.empty() ? shown.front() : pending.front();
    }
    const int p = position(pending, name);
    if (p >= 0) {
        if (p + 1 < static_cast<int>(pending.size())) {
            return pending[p + 1];
        }
        return shown.empty() ? pending.front() : shown.front();
    }
    return std::string();
}

int OmImageBrowserQt::get_npending() const
{
    return static_cast<int>(impl->m_pending.size());
}

int OmImageBrowserQt::get_nimages() const
{
    return impl->m_images;
}

int OmImageBrowserQt::get_offset() const
{
    return impl->m_offset;
}

// Refers to the live list, whose contents change with each load.
const std::vector<std::string>& OmImageBrowserQt::get_loaded() const
{
    return impl->m_loaded;
}

int OmImageBrowserQt::get_nframes() const
{
    return static_cast<int>(impl->m_frames.size());
}

int OmImageBrowserQt::get_nspare() const
{
    return static_cast<int>(impl->m_spareItems.size());
}

// Makes the image at the point the only selected one. A click on the image that is already the
// sole selection emits nothing, while a click within a larger selection narrows it to that image.
int OmImageBrowserQt::handle_click(QPointF point)
{
    impl->m_clickPos = QPointF(0, 0);
    QGraphicsItem* item = named_item_at(point);
    if (item == nullptr) {
        return OmErrC_ok;
    }
    const QString name = item->data(C_KeyName).toString();
    if (impl->m_selected.size() == 1 && impl->m_selected.front() == name) {
        return OmErrC_ok;
    }
    impl->m_selected = {name};
    display_selection();
    Q_EMIT image_selected(name);
    return OmErrC_ok;
}

void OmImageBrowserQt::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        // Stored before the base class handles the press, because that can change the selection
        // and run selected_changed at once, which reads this position.
        impl->m_clickPos = event->scenePos();
    }
    QGraphicsScene::mousePressEvent(event);
}

// Takes the scene's own selection over into the list of names and redraws the frames.
void OmImageBrowserQt::selected_changed()
{
    const QString current = impl->m_selected.empty() ? QString() : impl->m_selected.front();
    const QList<QGraphicsItem*> chosen = selectedItems();
    // A press can leave nothing selected in the scene; the image is then looked up by position.
    // Without a stored press, the names and frames stay as they were.
    if (chosen.isEmpty()) {
        if (std::abs(impl->m_clickPos.x()) > 1e-12 || std::abs(impl->m_clickPos.y()) > 1e-12) {
            handle_click(impl->m_clickPos);
        }
        impl->m_clickPos = QPointF(0, 0);
        return;
    }
    impl->m_selected.clear();
    // Walking the loaded names puts the selection in strip order, as selectedItems promises no
    // order of its own.
    for (const std::string& name : impl->m_loaded) {
        const QString qname = QString::fromStdString(name);
        for (const QGraphicsItem* item : chosen) {
            if (item->data(C_KeyName).toString() == qname) {
                impl->m_selected.push_back(qname);
                break;
            }
        }
    }
    if (omhandle_error(display_selection(), 2) > 1) {
        return;
    }
    // With several frames the view stays put, so extending a selection does not make it jump.
    if (impl->m_frames.size() == 1) {
        scroll_first_frame();
    }
    // Listeners hear only of a new front image: with a selected, adding c further right emits
    // nothing.
    if (!impl->m_selected.empty() && impl->m_selected.front() != current) {
        Q_EMIT image_selected(impl->m_selected.front());
    }
}

std::ostream& OmImageBrowserQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmImageBrowserQt", os, indent);
    d.add("impl->m_loaded", join(impl->m_loaded));
    d.add("impl->m_pending", join(impl->m_pending));
    d.add("impl->m_hasLink", join(impl->m_hasLink));
    d.add("impl->m_separation", impl->m_separation);
    d.add("impl->m_offset", impl->m_offset);
    d.add("impl->m_images", impl->m_images);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmImageBrowserQt& browser)
{
    return browser.dump(os, 0);
}
