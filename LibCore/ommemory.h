// How the process keeps the memory it frees. Large texts (a project file
// written or read, an export, a rendered page) are built again and again;
// memory handed back to the system comes back one page fault at a time,
// which costs more than building the text. Freed memory is kept for reuse
// instead.
#pragma once

// Called once at start-up, before large texts are built.
void om_keep_freed_memory();
