/*
 * Turns mouse input on a scene into zooming and click reports. A middle-button press creates the
 * red rectangle held in m_zoomRect, moves resize it, and the release fits the views to it and
 * deletes it. A left release emits the clicked point and then shows a tooltip found near it.
 */
#include "omgraphicssceneqt.h"

#include "LibCore/omdump.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QToolTip>

#include <cmath>
#include <ostream>

// Taking the smaller corner and absolute sizes makes a drag in any direction valid: from (30, 40)
// to (10, 15) gives origin (10, 15), size 20 by 25.
QRectF mouse_rectangle(QGraphicsSceneMouseEvent& event, Qt::MouseButton button)
{
    const QPointF a = event.buttonDownScenePos(button);
    const QPointF b = event.scenePos();
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                  std::abs(b.y() - a.y()));
}

OmGraphicsSceneQt::OmGraphicsSceneQt() : QGraphicsScene(nullptr)
{
    m_zoomRect = nullptr;
    set_defaults(false);
}

std::ostream& OmGraphicsSceneQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGraphicsSceneQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmGraphicsSceneQt& scene)
{
    return scene.dump(os, 0);
}

void OmGraphicsSceneQt::zoom(double factor)
{
    for (QGraphicsView* view : views()) {
        QTransform t = view->transform();
        t.scale(factor, factor);
        view->setTransform(t, false);
    }
}

void OmGraphicsSceneQt::clear_scene()
{
    // One pass; the items are deleted, not only taken off, so a redraw
    // never leaves the old drawing behind in memory.
    m_zoomRect = nullptr;
    // clear() deletes the zoom rectangle with the other items, so the pointer to it has to be
    // dropped as well.
    clear();
}

double OmGraphicsSceneQt::wheel_factor(int delta)
{
    // Division truncates towards zero, so less than a full notch gives 1.0. A delta of 240 gives
    // 1.2 * 1.2 = 1.44, and -120 gives 0.8.
    const int steps = delta / 120;
    if (steps >= 1) {
        return std::pow(1.2, steps);
    }
    if (steps < 0) {
        return std::pow(0.8, -steps);
    }
    return 1.0;
}

void OmGraphicsSceneQt::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    event->accept();
    zoom(wheel_factor(event->delta()));
}

void OmGraphicsSceneQt::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        m_zoomRect =
            addRect(mouse_rectangle(*event, Qt::MiddleButton), QPen(Qt::red, 1), Qt::NoBrush);
        m_zoomRect->setZValue(100);
        return;
    }
    QGraphicsScene::mousePressEvent(event);
}

void OmGraphicsSceneQt::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // A move event has no single causing button, so the held buttons are tested. The null check
    // covers a scene cleared in the middle of a drag.
    if (event->buttons() & Qt::MiddleButton) {
        event->accept();
        if (m_zoomRect != nullptr) {
            const QRectF r = mouse_rectangle(*event, Qt::MiddleButton);
            m_zoomRect->setRect(r);
            update(r);
        }
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
}

QString OmGraphicsSceneQt::tooltip_at(const QPointF& point) const
{
    // The 10 by 10 square lets a click near a tiny item still find it; the topmost item with a
    // tooltip wins.
    const QRectF square(point.x() - 5, point.y() - 5, 10, 10);
    for (QGraphicsItem* item : items(square, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (!item->toolTip().isEmpty()) {
            return item->toolTip();
        }
    }
    return QString();
}

void OmGraphicsSceneQt::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        const QRectF r = mouse_rectangle(*event, Qt::MiddleButton);
        for (QGraphicsView* view : views()) {
            // A click without a drag gives a null rectangle, which fitInView ignores.
            view->fitInView(r, Qt::KeepAspectRatio);
        }
        if (m_zoomRect != nullptr) {
            // removeItem hands ownership back to the caller, hence the delete.
            removeItem(m_zoomRect);
            delete m_zoomRect;
            m_zoomRect = nullptr;
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const QPointF p = event->scenePos();
        // Slots connected directly run before the tooltip lookup, which therefore sees the scene
        // as they leave it.
        Q_EMIT mouse_clicked(p.x(), p.y());
        const QString tip = tooltip_at(p);
        if (!tip.isEmpty() && !views().isEmpty()) {
            QGraphicsView* view = views().first();
            // geometry() is in the parent's coordinates, so the point, 10 pixels below the view's
            // top centre, is mapped back into the view before going global.
            const QRect g = view->geometry();
            const QPoint at(g.left() + g.width() / 2, g.top() + 10);
            QToolTip::showText(view->mapToGlobal(view->mapFromParent(at)), tip, view, QRect(),
                               5000);
        }
    }
    QGraphicsScene::mouseReleaseEvent(event);
}
