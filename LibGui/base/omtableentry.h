// One cell or header cell of a table: the text it shows, the stored object it
// stands for, its background colour and the unit of the number it shows.
#pragma once

#include "LibGui/base/omcolour.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmTableEntry
{
public:
    OmTableEntry() = default;
    OmTableEntry(const std::string& text, const OmId& id, const OmColour& colour, int unit);
    OmTableEntry(const OmTableEntry& other) = default;
    OmTableEntry(OmTableEntry&& other) noexcept = default;
    OmTableEntry& operator=(const OmTableEntry& other) = default;
    OmTableEntry& operator=(OmTableEntry&& other) noexcept = default;
    virtual ~OmTableEntry() = default;

    // Empty text, no id, opaque black, no unit.
    void set_defaults(bool all = true);
    // The cell a table makes itself: as the defaults but opaque white.
    static OmTableEntry blank();

    const std::string& get_text() const { return m_text; }
    void set_text(const std::string& text) { m_text = text; }
    const OmId& get_id() const { return m_id; }
    void set_id(const OmId& id) { m_id = id; }
    const OmColour& get_colour() const { return m_colour; }
    void set_colour(const OmColour& colour) { m_colour = colour; }
    int get_unit() const { return m_unit; }
    void set_unit(int unit) { m_unit = unit; }

    bool operator==(const OmTableEntry& other) const;
    bool operator!=(const OmTableEntry& other) const { return !(*this == other); }

    // The text as one quoted CSV field; nothing else of the cell.
    int export_csv(std::ostream& os) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::string m_text;
    OmId m_id;
    OmColour m_colour;
    int m_unit = -1;
};

std::ostream& operator<<(std::ostream& os, const OmTableEntry& entry);
