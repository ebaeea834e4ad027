// Writes a whole file the user would miss if it were cut short (exports):
// a regular file, or a new one, is written beside the target and renamed
// over it; anything else (a device, a pipe) is written in place, so a rename
// never replaces it with a plain file.
#pragma once

#include <string>

class OmSaveFileQt
{
public:
    // False when the file could not be opened, written in full, flushed or
    // closed; a regular target then keeps its old content.
    static bool write(const std::string& path, const std::string& bytes);
};
