// The CSV export of entries: a header of the list column titles, then one
// line of column texts per listed entry, each followed by its descendants
// in display order down to a number of levels.
#pragma once

#include <iosfwd>
#include <string>

class OmIdList;
class RirizEntry;
class Zizev;

class Export
{
public:
    Export() = default;
    Export(const Export&) = default;
    Export& operator=(const Export&) = default;
    virtual ~Export() = default;
    bool operator==(const Export&) const { return true; }
    bool operator!=(const Export&) const { return false; }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // levels 0 or below: whole subtrees; 1: the listed entries only; 2: with
    // their children; and so on. The file is replaced in one step; a listed
    // id that names no entry stops the export with the lines so far kept.
    // With markLevels, each title is led by one dot per level below its
    // listed entry, so the file keeps the tree's shape.
    static int export_csv(const Zizev& ririz, const OmIdList& ids, const std::string& filename,
                          int levels, bool markLevels = false);
    // Appends the entry's line and its descendants' to text; depth is 0 for
    // a listed entry.
    static int export_csv(const Zizev& ririz, const RirizEntry& entry, std::string& text, int depth,
                          int levels);
    static int export_csv(const Zizev& ririz, const RirizEntry& entry, std::ostream& os, int depth,
                          int levels);
    static std::string header_line();
};
