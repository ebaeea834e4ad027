/*
 * Ties a status message to a scope: the constructor pushes the text and the destructor pops that
 * same text.
 */
#include "omappstatussetter.h"
#include "omapplication.h"

OmAppStatusSetter::OmAppStatusSetter(const std::string& text, bool foreground, int delay)
    : m_text(text), m_foreground(foreground)
{
    omapplication().push_status(m_text, 0, m_foreground, delay);
}

OmAppStatusSetter::~OmAppStatusSetter()
{
    // An exception leaving a destructor would end the program, so a failed pop is swallowed.
    try {
        omapplication().pop_status(m_text, m_foreground);
    } catch (...) {
    }
}
