/*
 * Pushes a cursor onto Qt's override stack and pops it on destruction.
 */
#include "omsetcursorqt.h"

#include <QCursor>
#include <QGuiApplication>

OmSetCursorQt::OmSetCursorQt(const QCursor& cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
}

OmSetCursorQt::~OmSetCursorQt()
{
    QGuiApplication::restoreOverrideCursor();
}
