#include "omeditorfileqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibProcess/process/omprocess.h"

#include <QTextCursor>
#include <QTextEdit>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool s_testEditorSet = false;
std::string s_testEditor;

bool write_private(const std::string& path, const std::string& text)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        // Only a regular file of ours may be replaced; a link stays.
        if (!S_ISREG(st.st_mode) || ::unlink(path.c_str()) != 0) {
            return false;
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}
} // namespace

std::string OmEditorFileQt::editor()
{
    if (s_testEditorSet) {
        return s_testEditor;
    }
    return omparam() != nullptr ? omparam()->get_value(OmParam::C_ParamEditor, 0) : std::string();
}

void OmEditorFileQt::set_test_editor(const std::string& command, bool on)
{
    s_testEditorSet = on;
    s_testEditor = command;
}

std::string OmEditorFileQt::file_path(const OmDatabase& db, int id)
{
    return omapplication().get_cache_dir() + "/" + om_filename(db.get_filename()) + ".editSpec." +
           std::to_string(id);
}

int OmEditorFileQt::run(const OmDatabase& db, int id, const std::string& text, std::string& result)
{
    const std::string command = editor();
    if (command.empty()) {
        return OmErrC_ok;
    }
    const std::string path = file_path(db, id);
    if (!write_private(path, text)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s", path.c_str());
    }
    std::string program;
    std::vector<std::string> args;
    OmProcess::split_commandline(command, program, args);
    args.push_back(path);
    {
        OmProcess process;
        // The editor's own failure leaves the file as written.
        process.run(program, args, OmProcess::E_Blocking, false);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        om_delete_file(path, false);
        return omwarnuser(OmErrC_FileRead, OMLOC, "Could not read the file %s", path.c_str());
    }
    std::string back;
    std::string line;
    while (std::getline(in, line)) {
        back += line + "\n";
    }
    in.close();
    om_delete_file(path, false);
    result = back;
    return OmErrC_ok;
}

void OmEditorFileQt::move_to_line(QTextEdit& box, int line)
{
    box.setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = box.textCursor();
    cursor.movePosition(QTextCursor::Start);
    for (int i = 1; i < line; ++i) {
        cursor.movePosition(QTextCursor::Down);
    }
    box.setTextCursor(cursor);
}

int OmEditorFileQt::check_spec_name(const OmDatabase& db, const std::string& name, int own_id)
{
    if (name.empty()) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "Please give the spec a name.");
    }
    if (!OmDBParser::is_valid_name(name)) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The spec name \"%s\" may hold only letters, digits and \"_\".",
                          name.c_str());
    }
    const OmObjectSpec* other = db.get_objectspec_by_name(name);
    if (other != nullptr && other->get_id() != own_id) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "There is already a spec named \"%s\".",
                          name.c_str());
    }
    return OmErrC_ok;
}
