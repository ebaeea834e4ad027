// A one-finger swipe as the swipe recogniser tracks it: the directions seen,
// the fixed and start points, the phase and a decaying velocity.
#pragma once

#include <QElapsedTimer>
#include <QGesture>

#include <iosfwd>

class OmSwipeGesture : public QGesture
{
    Q_OBJECT
public:
    explicit OmSwipeGesture(QObject* parent = nullptr);
    ~OmSwipeGesture() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // Hides the toolkit's non-virtual gestureType(); look the type up through
    // C_OmSwipeGestureID instead of a QGesture pointer.
    virtual Qt::GestureType gestureType() const { return Qt::CustomGesture; }

    void set_defaults(bool all);

    bool is_left() const { return m_horizontal == 1; }
    bool is_right() const { return m_horizontal == 2; }
    bool is_up() const { return m_vertical == 3; }
    bool is_down() const { return m_vertical == 4; }

    // Set at start-up to the type the toolkit gave the recogniser.
    static int C_OmSwipeGestureID;

    int m_horizontal = 0;
    int m_vertical = 0;
    double m_angle = 0.0;
    int m_fixedX = 0;
    int m_fixedY = 0;
    int m_startX = 0;
    int m_startY = 0;
    int m_phase = 0;
    double m_velocity = 0.0;
    QElapsedTimer m_timer;
};
