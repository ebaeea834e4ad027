// Scoped status message: pushed on the application's stack when built and
// popped when the block that announced it ends.
#pragma once

#include <string>

class OmAppStatusSetter
{
public:
    // delay in microseconds before the message may show.
    OmAppStatusSetter(const std::string& text, bool foreground, int delay);
    OmAppStatusSetter(const OmAppStatusSetter&) = delete;
    OmAppStatusSetter& operator=(const OmAppStatusSetter&) = delete;
    virtual ~OmAppStatusSetter();

private:
    std::string m_text;
    bool m_foreground;
};
