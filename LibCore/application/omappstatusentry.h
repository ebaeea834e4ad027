// One status message on the application's foreground or background stack:
// its text (also its key), a percentage and the time from which it may show.
#pragma once

#include "LibDate/date/omdate.h"

#include <iosfwd>
#include <string>

class OmAppStatusEntry
{
public:
    OmAppStatusEntry();
    // delay in microseconds from now.
    OmAppStatusEntry(const std::string& text, double percentage, int delay);
    OmAppStatusEntry(const OmAppStatusEntry& other);
    // Copies the text and the percentage; the show time stays.
    OmAppStatusEntry& operator=(const OmAppStatusEntry& other);
    virtual ~OmAppStatusEntry();

    // Texts and percentages; the show times do not count.
    bool operator==(const OmAppStatusEntry& other) const;

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    const std::string& get_status() const { return m_status; }
    void set_status(const std::string& text) { m_status = text; }
    double get_percentage() const { return m_percentage; }
    void set_percentage(double value) { m_percentage = value; }
    const OmDate& get_show_time() const { return m_showTime; }

private:
    std::string m_status;
    double m_percentage = 0.0;
    OmDate m_showTime;
};

std::ostream& operator<<(std::ostream& os, const OmAppStatusEntry& entry);
