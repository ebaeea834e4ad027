// A report generator attached to a calendar: the views ask it for an extra
// report table over the shown range.
#pragma once

#include <iosfwd>
#include <string>

class OmDateSlot;
class OmMarkupTable;

class OmCalendarReporter
{
public:
    OmCalendarReporter(const std::string& title = "", const std::string& image = "");
    OmCalendarReporter(const OmCalendarReporter& other) = default;
    OmCalendarReporter& operator=(const OmCalendarReporter& other) = default;
    virtual ~OmCalendarReporter();

    bool operator==(const OmCalendarReporter& other) const;

    void set_defaults(bool full);
    const std::string& get_title() const { return m_title; }
    const std::string& get_image() const { return m_image; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // A new table owned by the caller, or null when there is nothing to show.
    virtual OmMarkupTable* generate_report(const OmDateSlot& range, int level) const;

private:
    std::string m_title;
    std::string m_image;
};
