// Shared by the database load targets: a folder on a memory file system for
// the project file and its side files, the input parted into the file, its
// session journal, its undo index and what a stopped save left beside it,
// and the checks on what loads.
#pragma once

#include "fuzzsupport.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <functional>
#include <memory>
#include <string>

namespace omfuzz
{

struct DbFiles {
    std::string file;
    std::string journal;
    std::string index;
    // What a stopped save left: the new text and the earlier file's
    // second name.
    std::string fresh;
    std::string old;
    bool has_journal = false;
    bool has_index = false;
    bool has_fresh = false;
    bool has_old = false;
};

// Once per process: the folder, with the cache and data folders in it.
void db_setup();

// The input's parts, split at bytes 0x01: file, journal, index, ".new",
// ".old".
DbFiles db_files(const std::string& input);

// Empties the folder and puts the files in place; returns the project
// file's name.
std::string db_place(const DbFiles& files);

// The whole text the database writes.
std::string db_text(const OmDatabase& db);

// Loads the files as the program opens a project (leftovers settled, the
// journal replayed). What loads has nothing left beside the file; it must
// write a text that reads again the same; a new object saved on top must
// give a file that opens and holds the same.
void db_check_load(const std::string& input, const DbFiles& files,
                   const std::function<OmDatabase*()>& make);

} // namespace omfuzz
