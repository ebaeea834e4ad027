// Sets an override mouse cursor for the lifetime of a scope, around long
// operations; nested objects restore in reverse order.
#pragma once

class QCursor;

class OmSetCursorQt
{
public:
    explicit OmSetCursorQt(const QCursor& cursor);
    OmSetCursorQt(const OmSetCursorQt&) = delete;
    OmSetCursorQt& operator=(const OmSetCursorQt&) = delete;
    virtual ~OmSetCursorQt();

    void set_defaults(bool) {}
};
