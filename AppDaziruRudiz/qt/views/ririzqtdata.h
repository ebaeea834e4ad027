// The planner's display data shared by its views: entry icons by type and
// state, icons by image name, entry colours as toolkit colours, and the
// current user (resource) of the planner window.
#pragma once

#include <QColor>
#include <QIcon>

#include <map>
#include <string>

class OmColour;
class OmDateSlot;
class RirizEntry;

class RirizQtData
{
public:
    static RirizQtData& instance();

    // The file extension of a ririz, the sister application's own files.
    static const char* const C_RirizExtension;

    // Gives the display layer the planner's image names; the icons are the
    // PNGs of the same names in the planner's image resources.
    static void install_images();
    // Registers the planner's image resources and those of the editors.
    static void load_images();

    // An image name, or a resource path starting with ":". An unknown name
    // gives a null icon.
    QIcon get_icon(const std::string& name) const;
    // The icon of the entry's type (its derived type when asked); a null
    // icon for a letter without one. plain: a task or appointment gets its
    // type's plain icon; else it varies by completion, activity (inactive
    // draws an active task as pending) and whether the entry is the user's
    // own (its resource, or booked by the user, or so for a descendant).
    QIcon get_icon(const RirizEntry& entry, bool derived, bool plain, bool inactive,
                   int user) const;
    // The entry's display colour scaled to 0-255 and opaque; invalid when a
    // channel is out of range.
    QColor get_colour(const RirizEntry& entry, bool history, const OmDateSlot& slot) const;
    // A display colour (percentages) as an opaque toolkit colour; invalid
    // when a channel is out of range.
    static QColor to_colour(const OmColour& colour);

    int get_user() const { return m_user; }
    void set_user(int user) { m_user = user; }

private:
    RirizQtData() = default;
    mutable std::map<std::string, QIcon> m_icons;
    int m_user = -1;
};
