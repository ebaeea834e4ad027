// How the process keeps the memory it frees. Large texts (a project file
// written or read, an export, a rendered page) are built again and again;
// memory handed back to the system comes back one page fault at a time,
// which costs more than building the text. Freed memory is kept for reuse
// instead, by whichever thread asks next.
#pragma once

// Called once at start-up, before other threads start and large texts are
// built.
void om_keep_freed_memory();

// Called first thing in a program's main: puts the heap's next several
// hundred megabytes on large pages, so that loading a large project costs
// one page fault per 2 MB instead of one per 4 KB. Keeps freed memory as
// om_keep_freed_memory does. Does nothing when the user set the C
// library's choice of large pages, or when the system has none for
// programs that ask.
void om_use_large_pages();

// Whether om_use_large_pages put the heap on large pages.
bool om_runs_on_large_pages();
