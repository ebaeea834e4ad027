#include "fuzzdbfiles.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/objects/omdbobject.h"

#include <QDir>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace omfuzz
{

namespace
{
std::string g_folder;

void put(const std::string& name, const std::string& text)
{
    QDir().mkpath(QString::fromStdString(om_dirname(name)));
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

// Reads a text into a fresh database; false when it does not read.
bool read_text(OmDatabase& db, const std::string& text)
{
    std::istringstream in(text);
    int r = OmErrC_ok;
    try {
        r = db.read(in, false, false);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    return !isomwarn(r);
}

std::string last_error()
{
    const OmErrDetails* record = get_omerror()->error_details();
    return record != nullptr ? record->get_details(OmErrAsp_System) : std::string();
}
} // namespace

void db_setup()
{
    // Side files are written and renamed at every input: a memory file
    // system keeps the flushes cheap.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/omfuzz-db-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        fail("setup", "", "no temporary folder");
    }
    g_folder = pattern;
    setenv("XDG_CACHE_HOME", (g_folder + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_folder + "/config").c_str(), 1);
}

DbFiles db_files(const std::string& input)
{
    DbFiles files;
    std::string* const parts[] = {&files.file, &files.journal, &files.index, &files.fresh,
                                  &files.old};
    bool* const present[] = {nullptr, &files.has_journal, &files.has_index, &files.has_fresh,
                             &files.has_old};
    std::size_t from = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        const std::size_t end = k == 4 ? std::string::npos : input.find('\x01', from);
        *parts[k] = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (present[k] != nullptr) {
            *present[k] = true;
        }
        if (end == std::string::npos) {
            break;
        }
        from = end + 1;
    }
    return files;
}

std::string db_place(const DbFiles& files)
{
    QDir(QString::fromStdString(g_folder + "/work")).removeRecursively();
    QDir(QString::fromStdString(g_folder + "/cache")).removeRecursively();
    QDir(QString::fromStdString(g_folder + "/data")).removeRecursively();
    const std::string file = g_folder + "/work/plan.omp";
    put(file, files.file);
    if (files.has_journal) {
        put(OmDatabase::partial_name(file), files.journal);
    }
    if (files.has_index) {
        put(OmDatabase::get_cache_name(file, true) + ".omdbindex", files.index);
    }
    if (files.has_fresh) {
        put(file + ".new", files.fresh);
    }
    if (files.has_old) {
        put(file + ".old", files.old);
    }
    return file;
}

std::string db_text(const OmDatabase& db)
{
    std::ostringstream out;
    db.write(out, 0, true, "", -1);
    return out.str();
}

void db_check_load(const std::string& input, const DbFiles& files,
                   const std::function<OmDatabase*()>& make)
{
    const std::string file = db_place(files);
    std::unique_ptr<OmDatabase> db(make());
    try {
        db->load(file, false, "", true, true, false);
    } catch (const OmErrDetails&) {
    }
    if (!db->is_loaded() || db->is_read_only()) {
        clear_errors();
        return;
    }
    clear_errors();
    // What a stopped save left is settled by an opening that goes through.
    for (const char* left : {".new", ".old"}) {
        if (om_file_exists(file + left)) {
            fail("a stopped save's copy stays beside the opened file", input, file + left);
        }
    }

    // What was read writes back and reads again the same.
    const std::string first = db_text(*db);
    {
        std::unique_ptr<OmDatabase> copy(make());
        if (!read_text(*copy, first)) {
            fail("the written text does not read", input, first + "\n" + last_error());
        }
        same_or_abort("read back", input, first, db_text(*copy));
    }

    // The id counter lies above every id in use: a new object and a save
    // give a file that opens.
    OmDBObject* object = new OmDBObject;
    int added = OmErrC_ok;
    try {
        added = db->add_object(object, db.get(), "", "", -1, "Add", -1);
    } catch (const OmErrDetails&) {
        added = omerrorvalue();
    }
    // A refused object the database does not hold stays ours.
    if (isomwarn(added) && db->get_object_by_id(object->get_id()) != object) {
        delete object;
        db->set_filename("");
        clear_errors();
        return;
    }
    clear_errors();
    int saved = OmErrC_ok;
    try {
        saved = db->save(false, false, true);
    } catch (const OmErrDetails&) {
        saved = omerrorvalue();
    }
    if (isomwarn(saved)) {
        fail("the loaded file does not save", input, last_error());
    }
    const std::string second = db_text(*db);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::unique_ptr<OmDatabase> reopened(make());
    if (!read_text(*reopened, whole.str())) {
        fail("the saved file does not open", input, whole.str() + "\n" + last_error());
    }
    same_or_abort("saved", input, second, db_text(*reopened));
    db->set_filename("");
    clear_errors();
}

} // namespace omfuzz
