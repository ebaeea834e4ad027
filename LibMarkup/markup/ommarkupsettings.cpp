/*
 * Keeps the named base styles and page templates, each in an indexed list that owns its entries,
 * plus one pointer per list to the current choice. Styles and templates are added under a name,
 * chosen with use_base or use_page, and then copied onto elements and pages by default_base and
 * default_page. The current pointers refer to entries inside the lists, so whatever clears a list
 * must also set its pointer again.
 */
#include "ommarkupsettings.h"

#include "LibCore/omdump.h"
#include "ommarkuppage.h"

#include <memory>
#include <ostream>
#include <sstream>

const std::string OmMarkupSettings::cSystem = "SystemDefault";

OmMarkupSettings* ommarkupsettings()
{
    // The function runs only when no instance exists yet; later calls get the same object.
    return OmMarkupSettings::get_or_create([] { return new OmMarkupSettings(); });
}

OmMarkupSettings::OmMarkupSettings()
{
    set_defaults(false);
}

OmMarkupSettings::OmMarkupSettings(const OmMarkupSettings& other) : OmSingleton<OmMarkupSettings>()
{
    set_defaults(false);
    *this = other;
}

OmMarkupSettings& OmMarkupSettings::operator=(const OmMarkupSettings& other)
{
    if (this == &other) {
        return *this;
    }
    // Element and page copies go through their own copy constructors, so a
    // style keeps its formatting and a template its body.
    _base.clear();
    for (int i = 0; i < other._base.size(); ++i) {
        std::unique_ptr<OmMarkupElement> copy(new OmMarkupElement(*other._base[i]));
        _base.push_back(copy.release());
    }
    // The names in the other index lead to the other object's entries, so they cannot be taken
    // over directly. Each is turned into a position and bound to the copy at that position: a name
    // for the other's entry 2 becomes a name for entry 2 here. This needs the copies to be in
    // place, in the same order, first.
    for (const auto& entry : other._base.index()) {
        const int at = other._base.find_ptr(entry.second, 0);
        if (at >= 0) {
            _base.set_key(entry.first, _base[at]);
        }
    }
    _page.clear();
    for (int i = 0; i < other._page.size(); ++i) {
        std::unique_ptr<OmMarkupPage> copy(new OmMarkupPage(*other._page[i]));
        _page.push_back(copy.release());
    }
    for (const auto& entry : other._page.index()) {
        const int at = other._page.find_ptr(entry.second, 0);
        if (at >= 0) {
            _page.set_key(entry.first, _page[at]);
        }
    }
    // The former choices pointed into the lists that were cleared, and the other object's choices
    // are not carried over. An empty list leaves null, which default_base and default_page accept.
    _current_base = _base.empty() ? nullptr : _base[0];
    _current_page = _page.empty() ? nullptr : _page[0];
    return *this;
}

OmMarkupSettings::~OmMarkupSettings() = default;

bool OmMarkupSettings::operator==(const OmMarkupSettings& other) const
{
    if (_base.size() != other._base.size() || _page.size() != other._page.size()) {
        return false;
    }
    // Entries are compared by position, so the same styles added in another order make the
    // settings unequal.
    for (int i = 0; i < _base.size(); ++i) {
        if (!(*_base[i] == *other._base[i])) {
            return false;
        }
    }
    for (int i = 0; i < _page.size(); ++i) {
        if (!(*_page[i] == *other._page[i])) {
            return false;
        }
    }
    return true;
}

void OmMarkupSettings::set_defaults(bool)
{
    // The pointers are dropped before the lists, so that no choice refers to a deleted entry while
    // the new ones are built. The argument has no effect: true and false do the same.
    _current_base = nullptr;
    _current_page = nullptr;
    _base.clear();
    _page.clear();
    // Built without the base style: the singleton is not there yet when its
    // constructor runs.
    _base.add(cSystem, new OmMarkupElement(false));
    _page.add(cSystem, new OmMarkupPage(false));
    _current_base = _base[0];
    _current_page = _page[0];
}

void OmMarkupSettings::default_base(OmMarkupElement& element) const
{
    if (_current_base != nullptr) {
        // The qualified call copies the base part alone, so a text or a page keeps its own content
        // and takes on only the formatting.
        element.OmMarkupElement::operator=(*_current_base);
    }
}

void OmMarkupSettings::default_page(OmMarkupPage& page) const
{
    if (_current_page != nullptr) {
        page = *_current_page;
    }
}

int OmMarkupSettings::use_base(const std::string& name)
{
    OmMarkupElement* found = _base.get(name);
    if (found != nullptr) {
        _current_base = found;
        return 0;
    }
    // An unknown name does not keep the former choice: it falls back to entry 0, which is the
    // built-in style after set_defaults. A caller that wants the old style back must choose it
    // again.
    _current_base = _base.empty() ? nullptr : _base[0];
    return 10;
}

int OmMarkupSettings::use_page(const std::string& name)
{
    OmMarkupPage* found = _page.get(name);
    if (found != nullptr) {
        _current_page = found;
        return 0;
    }
    _current_page = _page.empty() ? nullptr : _page[0];
    return 10;
}

int OmMarkupSettings::add_base(OmMarkupElement* element, const std::string& name)
{
    // The guard deletes the element if the list refuses it. Adding does not make the style
    // current; that takes a call to use_base.
    std::unique_ptr<OmMarkupElement> guard(element);
    OM_PROPAGATE(_base.add(name, element));
    guard.release();
    return OmErrC_ok;
}

int OmMarkupSettings::add_page(OmMarkupPage* page, const std::string& name)
{
    std::unique_ptr<OmMarkupPage> guard(page);
    OM_PROPAGATE(_page.add(name, page));
    guard.release();
    return OmErrC_ok;
}

std::ostream& OmMarkupSettings::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupSettings", os, indent);
    for (int i = 0; i < _base.size(); ++i) {
        // Each entry is first written to a string, so that it can be shown after its name as one
        // value.
        std::ostringstream s;
        s << *_base[i];
        d.add_entry("_base", _base.tag(i) + "=" + s.str());
    }
    if (_current_base != nullptr) {
        d.write_heading("_current_base");
        _current_base->dump(os, indent + 1);
    } else {
        d.add_entry("_current_base", "NULL");
    }
    for (int i = 0; i < _page.size(); ++i) {
        std::ostringstream s;
        s << *_page[i];
        d.add_entry("_page", _page.tag(i) + "=" + s.str());
    }
    if (_current_page != nullptr) {
        d.write_heading("_current_page");
        _current_page->dump(os, indent + 1);
    } else {
        d.add_entry("_current_page", "NULL");
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupSettings& settings)
{
    return settings.dump(os, 0);
}
