// A graphics scene that shows one image at a time, turned by quarter turns
// and fitted into every view of it; zoom and pan are the base scene's. The
// image comes through an image cache or straight from its file. GUI thread.
#pragma once

#include "LibGui/qt/widgets/omgraphicssceneqt.h"

#include <iosfwd>
#include <string>

class OmImageCacheQt;
class QGraphicsPixmapItem;

class OmImageViewerQt : public OmGraphicsSceneQt
{
    Q_OBJECT
public:
    OmImageViewerQt();
    ~OmImageViewerQt() override;

    void set_defaults(bool all = true);

    // Shows the image turned clockwise by rotation quarter turns; an empty
    // name empties the viewer. With no_wait and an image not read yet it
    // returns OmErrC_okNotFinished and keeps the previous image.
    int load_image(const std::string& name, int rotation, OmImageCacheQt* cache, bool no_wait);
    int zoom_out_all();
    bool pending_load() const { return m_pendingLoad; }
    // The item that shows the current image, or null.
    QGraphicsPixmapItem* get_item() const;
    int get_margin() const { return m_margin; }

    std::ostream& dump(std::ostream& os, int indent) const override;

private:
    void drop_item();

    int m_margin = 10000;
    bool m_pendingLoad = false;
    QGraphicsPixmapItem* m_item = nullptr;
    // False when m_item is an image's own item, which its image deletes.
    bool m_ownsItem = false;
};

std::ostream& operator<<(std::ostream& os, const OmImageViewerQt& viewer);
