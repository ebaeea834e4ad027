// Finds an entry of a project by its title, at any depth of the tree: the
// screen tests name the sample's entries and their own by what they show.
#pragma once

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

#include <string>
#include <vector>

// The first entry of that title, each entry looked at before its children;
// null when none has it.
inline RirizEntry* entry_titled(const Zizev& project, const std::string& title)
{
    std::vector<RirizEntry*> todo;
    for (int i = project.get_nentries() - 1; i >= 0; --i) {
        todo.push_back(project.get_entry_index(i));
    }
    while (!todo.empty()) {
        RirizEntry* e = todo.back();
        todo.pop_back();
        if (e->get_summary() == title) {
            return e;
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            todo.push_back(e->get_child_no(c));
        }
    }
    return nullptr;
}
