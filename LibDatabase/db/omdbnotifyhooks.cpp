/*
 * One hook table serves the whole process, and install overwrites it whole.
 */
#include "omdbnotifyhooks.h"

OmDBNotifyHooks& OmDBNotifyHooks::get()
{
    static OmDBNotifyHooks hooks;
    return hooks;
}

void OmDBNotifyHooks::install(const OmDBNotifyHooks& hooks)
{
    get() = hooks;
}
