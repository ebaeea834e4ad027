// File and path helpers: existence tests, creating, copying, renaming and
// deleting files and folders, and taking paths apart. Paths are UTF-8 byte
// strings; the path functions accept both slash and backslash as separators.
// Operations that change the disk return an error value (OmErrC_ok on success).
#pragma once

#include <string>
#include <vector>

class OmDate;

// True when the path can be opened for reading (a folder can).
bool om_file_exists(const std::string& path);
bool om_file_exists(const char* path);
bool om_dir_exists(const std::string& path);
// True when the folder exists and a new file can be written in it; the probe
// file is a fresh temporary one and is removed again.
bool om_dir_writable(const std::string& path);
bool om_is_absolute_path(const std::string& path);
// The last modification time; a blank date when the file does not exist.
OmDate om_file_modified(const std::string& path);
// 0 when both files hold the same bytes, 1 when they differ, 10 when the
// first cannot be opened, 11 when the second cannot (both warn).
int om_file_compare(const std::string& first, const std::string& second);
int om_file_compare(const char* first, const char* second);

int om_create_dir(const std::string& path, bool exists_ok);
int om_delete_file(const std::string& path, bool must_exist);
// Replacing an existing target never removes it before the new file is
// complete: the new content takes the target's name in one rename.
int om_rename_file(const std::string& from, const std::string& to, bool overwrite, bool create_dir);
int om_copy_file(const std::string& from, const std::string& to, bool overwrite, bool create_dir);

// Keep access to a user-chosen path on sandboxed platforms; nothing to do here.
int store_security_bookmark(const std::string& key, const std::string& path);
int access_security_bookmark(const std::string& key);

std::string om_filename(const std::string& path);
// Always ends with a separator: "./" when the path has none.
std::string om_dirname(const std::string& path);
std::string om_basename(const std::string& path);
std::string om_extension(const std::string& path);
std::string om_clean_pathname(const std::string& path, bool backslashes);
void om_split_path(const std::string& path, std::vector<std::string>& dirs, std::string& filename);
