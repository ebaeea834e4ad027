// The graphics scene of graphs and the image viewer: the wheel zooms every
// view of the scene, a middle-button drag zooms to a rectangle, and a left
// click reports the point and shows the tooltip of the item under it.
#pragma once

#include <QGraphicsScene>

#include <iosfwd>

class QGraphicsRectItem;
class QGraphicsSceneMouseEvent;

class OmGraphicsSceneQt : public QGraphicsScene
{
    Q_OBJECT
public:
    OmGraphicsSceneQt();

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool) {}
    void zoom(double factor);
    void clear_scene();
    // The zoom factor of a wheel turn (120 to a notch).
    static double wheel_factor(int delta);
    // The tooltip shown for a click at the scene point ("" for none).
    QString tooltip_at(const QPointF& point) const;

Q_SIGNALS:
    void mouse_clicked(double x, double y);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    QGraphicsRectItem* m_zoomRect = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmGraphicsSceneQt& scene);

// The rectangle between where the button went down and the event's point.
QRectF mouse_rectangle(QGraphicsSceneMouseEvent& event, Qt::MouseButton button);
