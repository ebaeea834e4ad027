// How the process keeps the memory it frees. Large texts (a project file
// written or read, an export, a rendered page) are built again and again;
// memory handed back to the system comes back one page fault at a time,
// which costs more than building the text. Freed memory is kept for reuse
// instead, by whichever thread asks next.
#pragma once

// Called once at start-up, before other threads start and large texts are
// built.
void om_keep_freed_memory();

// Called first thing in a program's main: starts the program again with the
// C library's heap on large pages, so that loading a large project costs one
// page fault per 2 MB instead of one per 4 KB. Returns at once when the
// process already runs so, when the user set the C library's choice, when
// the system has no large pages for programs that ask, or when the program
// cannot be started again. Programs started from here get the user's
// settings, not this one.
void om_use_large_pages();

// Whether this process was started again by om_use_large_pages.
bool om_runs_on_large_pages();
