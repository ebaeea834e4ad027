// The user manual: turns page names into paths of the HTML files in the
// documentation folder and opens them in the help viewer. The viewer is a
// screen, so the toolkit layer installs the opener at start-up; without it
// nothing is shown.
#pragma once

#include "LibCore/omsingleton.h"

#include <functional>
#include <iosfwd>
#include <string>

class QWidget;

class OmHelp : public OmSingleton<OmHelp>
{
public:
    // Opens a viewer on a page with the home page beside it.
    using Viewer =
        std::function<int(const std::string& page, const std::string& home, QWidget* parent)>;

    OmHelp() = default;
    ~OmHelp() override = default;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool) {}

    // The documentation folder, "/", the application's short name and ".html".
    std::string get_home() const;
    // An empty section is the home page; otherwise the page in the documentation folder.
    std::string expand_section(const std::string& section) const;
    int start(const std::string& section, QWidget* parent);

    // An empty viewer restores the default, which shows nothing.
    static void set_viewer(Viewer viewer);
    static bool has_viewer();
};

OmHelp* omhelp();
