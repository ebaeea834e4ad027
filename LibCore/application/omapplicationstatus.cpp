// The foreground and background status stacks of the application object.
#include "omapplication.h"

#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

void OmApplication::push_status(const std::string& text, double percentage, bool foreground,
                                int delay)
{
    // Through the virtual slot, so an override also sees the implied pop.
    pop_status(text, foreground);
    stack(foreground).push_back(new OmAppStatusEntry(text, percentage, delay));
}

void OmApplication::pop_status(const std::string& text, bool foreground)
{
    OmPtrArray<OmAppStatusEntry>& s = stack(foreground);
    for (int i = s.size() - 1; i >= 0; --i) {
        if (s[i]->get_status() == text) {
            s.remove(i);
        }
    }
}

std::string OmApplication::foreground_status() const
{
    if (m_foreground.empty()) {
        return std::string();
    }
    const OmDate now = OmDateUtils::unow();
    OmDate earliest = now + OmDuration(1);
    for (const OmAppStatusEntry* e : m_foreground) {
        if (e->get_show_time() < earliest) {
            earliest = e->get_show_time();
        }
    }
    if (earliest > now) {
        return std::string();
    }
    return m_foreground.back()->get_status();
}

double OmApplication::status_percentage(const std::string& text, bool foreground) const
{
    for (const OmAppStatusEntry* e : foreground ? m_foreground : m_background) {
        if (e->get_status() == text) {
            return e->get_percentage();
        }
    }
    return 100.0;
}
