// A graphics scene that shows a list of image files as one horizontal strip
// of thumbnails, added in batches from a pending list, with link markers,
// red selection frames and a selection kept by name. Every image comes from
// one image cache; all operations run on the GUI thread.
#pragma once

#include "LibGui/qt/framework/omwindowqt.h"

#include <QGraphicsScene>
#include <QPointF>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class OmImageCacheQt;
class QGraphicsSceneMouseEvent;

class OmImageBrowserQt : public QGraphicsScene, public OmWindowQt
{
    Q_OBJECT
public:
    // Data keys of the scene items: the image name, a mark on items that
    // belong to their image rather than to the browser, and a mark on the
    // placeholders of files that could not be shown.
    static const int C_KeyName = 0;
    static const int C_KeyImageOwned = 1;
    static const int C_KeyPlaceholder = 2;

    explicit OmImageBrowserQt(OmImageCacheQt& cache);
    OmImageBrowserQt(const OmImageBrowserQt& other);
    OmImageBrowserQt& operator=(const OmImageBrowserQt& other);
    ~OmImageBrowserQt() override;

    bool operator==(const OmImageBrowserQt& other) const;

    void set_defaults(bool all = true);

    int clear_images();
    int add_image(const std::string& name);
    int load_next(int max);
    int load_images(const std::vector<std::string>& names, const std::vector<std::string>& links,
                    bool reset, bool partial, int max);
    int display_selection();
    int reset_selection();
    int next_image();
    int previous_image();
    int select_image(const std::string& name);
    int select_all();
    void get_all_selected(std::vector<std::string>& out) const;
    int get_selected_index() const;
    std::string next_image_name(const std::string& name) const;
    int get_npending() const;
    int get_nimages() const;
    int handle_click(QPointF point);

    // Inspection for tests and owners.
    int get_offset() const;
    const std::vector<std::string>& get_loaded() const;
    int get_nframes() const;
    int get_nspare() const;

    std::ostream& dump(std::ostream& os, int indent) const override;

Q_SIGNALS:
    void image_selected(const QString& imageName);

public Q_SLOTS:
    void selected_changed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void remove_frames();
    void update_scene_rect();
    void scroll_first_frame();
    // The topmost item at the point that carries a name (a thumbnail or a
    // frame); link markers carry none and are passed over.
    QGraphicsItem* named_item_at(const QPointF& point) const;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const OmImageBrowserQt& browser);
