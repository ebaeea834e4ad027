// Recognises one-finger swipes from touch events and keeps an OmSwipeGesture
// up to date; registered with the toolkit when the application starts.
#pragma once

#include <QGestureRecognizer>

#include <iosfwd>

class OmSwipeGestureRecognizer : public QGestureRecognizer
{
public:
    OmSwipeGestureRecognizer() = default;
    ~OmSwipeGestureRecognizer() override = default;

    QGesture* create(QObject* target) override;
    Result recognize(QGesture* gesture, QObject* watched, QEvent* event) override;
    void reset(QGesture* gesture) override;
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // One decisive-or-not touch update at the screen point; the elapsed
    // milliseconds since the previous update. Separated for tests.
    static Result update(OmSwipeGesture& g, QPoint start, QPoint current, int touches,
                         qint64 elapsed, Qt::GestureState state);
};
