/*
 * Keeps one table of functions for notification items and fills it with functions that work on the
 * real item and list classes.
 */
#include "omdbnotifyhooks.h"

#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"

#include <ostream>

namespace
{
OmNotifyItem* copy_item(const OmNotifyItem& item)
{
    // The caller owns the new item; destroy_item is the matching delete.
    return new OmNotifyItem(item);
}

void destroy_item(OmNotifyItem* item)
{
    delete item;
}

void add_item(OmNotifyList& list, const OmNotifyItem& item)
{
    list.add(item);
}

void write_item(std::ostream& os, const OmNotifyItem& item)
{
    os << item;
}
} // namespace

OmDBNotifyHooks& OmDBNotifyHooks::get()
{
    // Made on the first call with null pointers, so installed() is false until install() assigns a
    // table over it.
    static OmDBNotifyHooks hooks;
    return hooks;
}

void OmDBNotifyHooks::install(const OmDBNotifyHooks& hooks)
{
    get() = hooks;
}

OmDBNotifyHooks OmDBNotifyHooks::standard()
{
    OmDBNotifyHooks hooks;
    hooks.copy = &copy_item;
    hooks.destroy = &destroy_item;
    hooks.add_to_list = &add_item;
    hooks.write = &write_item;
    return hooks;
}

void OmDBNotifyHooks::install_standard()
{
    install(standard());
}
