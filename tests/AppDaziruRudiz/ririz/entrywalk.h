// Every entry of a project's tree, parents before their children, each
// level in its own order.
#pragma once

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

#include <vector>

template <class F> void for_each_entry(const Zizev& project, F visit)
{
    std::vector<const RirizEntry*> work;
    for (int i = project.get_nentries() - 1; i >= 0; --i) {
        work.push_back(project.get_entry_index(i));
    }
    while (!work.empty()) {
        const RirizEntry* e = work.back();
        work.pop_back();
        visit(e);
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            work.push_back(e->get_child_no(c));
        }
    }
}
