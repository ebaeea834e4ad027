// Process-wide named base styles and page templates. New markup elements
// copy the formatting of the current base style; a page reset with its
// template flag copies the current page template.
#pragma once

#include "LibCore/omsingleton.h"
#include "LibCore/ptrarray/omptrarrayindex.h"

#include <iosfwd>
#include <string>

class OmMarkupElement;
class OmMarkupPage;

class OmMarkupSettings : public OmSingleton<OmMarkupSettings>
{
public:
    // Name of the built-in style and template, which carry no formatting.
    static const std::string cSystem;

    OmMarkupSettings();
    OmMarkupSettings(const OmMarkupSettings& other);
    // Deep copies of the styles and templates; the first ones become current.
    OmMarkupSettings& operator=(const OmMarkupSettings& other);
    ~OmMarkupSettings() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Compares the styles and templates in order; names and current
    // choices are not compared.
    bool operator==(const OmMarkupSettings& other) const;
    bool operator!=(const OmMarkupSettings& other) const { return !(*this == other); }

    // Back to the built-in style and template only, both current.
    void set_defaults(bool all = true);

    void default_base(OmMarkupElement& element) const;
    void default_page(OmMarkupPage& page) const;

    // 0 when the name was found; otherwise the first entry becomes current
    // and the result is 10.
    int use_base(const std::string& name);
    int use_page(const std::string& name);

    // Take the element or page; a name already used then names the new one.
    int add_base(OmMarkupElement* element, const std::string& name);
    int add_page(OmMarkupPage* page, const std::string& name);

    int get_nbase() const { return _base.size(); }
    int get_npage() const { return _page.size(); }
    const OmMarkupElement* get_current_base() const { return _current_base; }
    const OmMarkupPage* get_current_page() const { return _current_page; }

private:
    OmPtrArrayIndex<OmMarkupElement, std::string> _base;
    OmMarkupElement* _current_base = nullptr;
    OmPtrArrayIndex<OmMarkupPage, std::string> _page;
    OmMarkupPage* _current_page = nullptr;
};

// The singleton, created with its defaults on first use.
OmMarkupSettings* ommarkupsettings();

std::ostream& operator<<(std::ostream& os, const OmMarkupSettings& settings);
