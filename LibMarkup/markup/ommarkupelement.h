// Root of the markup document: the formatting every element carries (text
// and background colour, bold, italics, a link). Display code builds pages of
// these and hands them to the HTML renderer.
#pragma once

#include <iosfwd>
#include <string>

class OmMarkupElement
{
public:
    // With use_base the formatting starts from the current base style of the
    // markup settings; otherwise it starts empty.
    explicit OmMarkupElement(bool use_base);
    OmMarkupElement(const OmMarkupElement& other);
    OmMarkupElement& operator=(const OmMarkupElement& other);
    virtual ~OmMarkupElement();

    // A new deep copy of the same class, owned by the caller.
    virtual OmMarkupElement* clone() const;
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual std::string get_raw_text() const;

    // Compares the formatting only.
    bool operator==(const OmMarkupElement& other) const;
    bool operator!=(const OmMarkupElement& other) const { return !(*this == other); }

    void set_defaults(bool use_base, bool all = false);

    const std::string& get_foreground() const { return m_foregroundColour; }
    void set_foreground(const std::string& colour) { m_foregroundColour = colour; }
    const std::string& get_background() const { return m_backgroundColour; }
    void set_background(const std::string& colour) { m_backgroundColour = colour; }
    bool get_bold() const { return m_bold; }
    void set_bold(bool bold) { m_bold = bold; }
    bool get_italics() const { return m_italics; }
    void set_italics(bool italics) { m_italics = italics; }
    const std::string& get_anchor() const { return m_anchor; }
    void set_anchor(const std::string& anchor) { m_anchor = anchor; }

private:
    std::string m_foregroundColour;
    std::string m_backgroundColour;
    bool m_bold = false;
    bool m_italics = false;
    std::string m_anchor;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupElement& element);
