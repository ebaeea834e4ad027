// Keeps errors from being reported while a piece of work is being given up
// on purpose: once its test answers true, errors raised on the thread that
// made it are still recorded and returned as always, but neither written
// to the error streams nor passed to the handlers. The caller then drops
// the records it no longer wants.
#pragma once

#include <functional>

class OmErrQuiet
{
public:
    explicit OmErrQuiet(std::function<bool()> when);
    ~OmErrQuiet();
    OmErrQuiet(const OmErrQuiet&) = delete;
    OmErrQuiet& operator=(const OmErrQuiet&) = delete;

    // Whether errors raised on the calling thread go unreported now.
    static bool active();

private:
    std::function<bool()> m_when;
    OmErrQuiet* m_outer;
};
