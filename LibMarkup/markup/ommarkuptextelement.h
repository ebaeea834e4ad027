// A run of text in a markup paragraph, optionally preformatted.
#pragma once

#include "ommarkupelement.h"

class OmMarkupTextElement : public OmMarkupElement
{
public:
    explicit OmMarkupTextElement(const std::string& text = std::string(),
                                 bool preformatted = false);
    OmMarkupTextElement(const OmMarkupTextElement& other);
    OmMarkupTextElement& operator=(const OmMarkupTextElement& other);
    ~OmMarkupTextElement() override;

    OmMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    std::string get_raw_text() const override;

    bool operator==(const OmMarkupTextElement& other) const;
    bool operator!=(const OmMarkupTextElement& other) const { return !(*this == other); }

    void set_defaults(bool all);

    const std::string& get_text() const { return m_text; }
    void set_text(const std::string& text) { m_text = text; }
    bool get_preformatted() const { return m_preformatted; }
    void set_preformatted(bool preformatted) { m_preformatted = preformatted; }

    // Raw HTML is for texts the program itself composes: only then does the
    // escape character (code 27) pass the next byte through unescaped. Text
    // from users or files stays not raw, and the renderer strips the
    // escape character from it.
    bool get_raw_html() const { return m_rawHtml; }
    void set_raw_html(bool raw) { m_rawHtml = raw; }

private:
    std::string m_text;
    bool m_preformatted = false;
    bool m_rawHtml = false;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupTextElement& element);
