// A colour of the toolkit-free layers: four channels in percent. Table cells,
// range colouring, notification schemes and display code use it; the screen
// layer converts it to the toolkit's colour.
#pragma once

#include <iosfwd>
#include <string>

class OmColour
{
public:
    OmColour() = default;
    OmColour(double red, double green, double blue, double opacity);
    OmColour(const OmColour& other) = default;
    OmColour& operator=(const OmColour& other) = default;
    virtual ~OmColour() = default;

    // Opaque black.
    void set_defaults();
    void set_rgb(double red, double green, double blue, double opacity);

    double get_red() const { return m_red; }
    double get_green() const { return m_green; }
    double get_blue() const { return m_blue; }
    double get_opacity() const { return m_opacity; }

    // Exact comparison of all four channels.
    bool operator==(const OmColour& other) const;
    bool operator!=(const OmColour& other) const { return !(*this == other); }

    // "#RRGGBB": each channel scaled to 255 and truncated; opacity left out.
    std::string to_string() const;

    // Black or white, whichever reads better on the background; always opaque.
    static OmColour get_foreground(const OmColour& background);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    // Channels are not clamped; keeping them in 0..100 is the caller's part.
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    double m_opacity = 100.0;
};

std::ostream& operator<<(std::ostream& os, const OmColour& colour);
