// What the spec, query and script editors share: the external editor round
// trip through a file in the cache folder, placing the cursor on a reported
// line, and the check of a typed spec name.
#pragma once

#include <string>

class OmDatabase;
class QTextEdit;

class OmEditorFileQt
{
public:
    // The external editor command: the "Editor" option, or the command a
    // test put in its place.
    static std::string editor();
    static void set_test_editor(const std::string& command, bool on);

    // <cache>/<database file name>.editSpec.<id>
    static std::string file_path(const OmDatabase& db, int id);

    // Writes the text to the file, runs the editor on it until it ends and
    // reads the text back (each line ended by a newline); the file is then
    // deleted. A file that cannot be written or read is a user warning and
    // leaves result alone. The file is made afresh, private to the user,
    // and never through a link someone left at its path.
    static int run(const OmDatabase& db, int id, const std::string& text, std::string& result);

    // The cursor to the start of the text, then down line - 1 lines.
    static void move_to_line(QTextEdit& box, int line);

    // A name the spec language can refer to, used by no other spec than
    // own_id: OmErrC_ok, or a user warning saying what is wrong.
    static int check_spec_name(const OmDatabase& db, const std::string& name, int own_id);
};
