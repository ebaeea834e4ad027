// Path parts, and the file operations' results, reports and files on disk.
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/omfile.h"

#include "LibDate/date/omdate.h"
#include "common/omerrorfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <utime.h>

namespace
{

// In these rows om_basename followed by om_extension gives the path back, and om_dirname keeps its
// trailing separator. Without a separator the folder is "./", except for "..", which gives "../".
// The extension starts at the last dot of the file name, not of the path: "/a/b.d/c" has none,
// while "/a/b/c.tar.gz" splits into "/a/b/c.tar" and ".gz".
TEST(PathParts, Table)
{
    struct {
        const char* path;
        const char* filename;
        const char* dirname;
        const char* basename;
        const char* extension;
    } const cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b/", "/a/b/c", ".txt"},
        {"c.txt", "c.txt", "./", "c", ".txt"},
        {"/a/b/", "", "/a/b/", "/a/b/", ""},
        {"", "", "./", "", ""},
        {"a\\b", "b", "a\\", "a\\b", ""},
        {"a\\", "", "a\\", "a\\", ""},
        {".", ".", "./", "", "."},
        {"..", "..", "../", ".", "."},
        {"/a/b/c.tar.gz", "c.tar.gz", "/a/b/", "/a/b/c.tar", ".gz"},
        {"/a/b.d/c", "c", "/a/b.d/", "/a/b.d/c", ""},
        {"/a/name.", "name.", "/a/", "/a/name", "."},
        {"/a/.hidden", ".hidden", "/a/", "/a/", ".hidden"},
    };
    // The checks are non-fatal, so one wrong row does not hide the others, and the streamed path
    // tells which row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(om_filename(c.path), c.filename) << c.path;
        EXPECT_EQ(om_dirname(c.path), c.dirname) << c.path;
        EXPECT_EQ(om_basename(c.path), c.basename) << c.path;
        EXPECT_EQ(om_extension(c.path), c.extension) << c.path;
    }
}

TEST(PathParts, AbsoluteCleanSplit)
{
    // A leading slash of either kind is enough, and so is a letter followed by a colon, even when
    // no slash comes after it.
    for (const char* p : {"/x", "\\x", "C:x", "c:"}) {
        EXPECT_TRUE(om_is_absolute_path(p)) << p;
    }
    // Before the colon there must be a letter: a digit or nothing at all leaves the path relative,
    // as does an empty path.
    for (const char* p : {"x/y", "a", "", "1:x", ":x"}) {
        EXPECT_FALSE(om_is_absolute_path(p)) << p;
    }

    // With the flag set, backslashes become slashes, and a doubled separator at the very start is
    // kept for server names. Without it they stay backslashes, though a doubled one still shrinks
    // to one. A ".." removes the folder before it: "/x/../.." uses up "x" with the first and keeps
    // the second, which has nothing left to remove.
    struct {
        const char* path;
        bool backslashes;
        const char* expected;
    } const clean[] = {
        {"a/./b//c/../d", false, "a/b/d"},
        {"a\\\\b", true, "a/b"},
        {"\\\\server\\share", true, "//server/share"},
        {"a\\\\b", false, "a\\b"},
        {"/x/../..", false, "/.."},
        {"", true, ""},
    };
    for (const auto& c : clean) {
        EXPECT_EQ(om_clean_pathname(c.path, c.backslashes), c.expected) << c.path;
    }

    // The old entry shows that om_split_path replaces the vector's content instead of appending to
    // it. The same two variables are then reused by the later calls for the same reason.
    std::vector<std::string> dirs{"stale"};
    std::string file;
    om_split_path("/a/b/c.txt", dirs, file);
    EXPECT_EQ(dirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file, "c.txt");
    // A bare file name yields the single folder ".", never an empty list.
    om_split_path("c.txt", dirs, file);
    EXPECT_EQ(dirs, (std::vector<std::string>{"."}));
    EXPECT_EQ(file, "c.txt");
    // Both kinds of separator split the path, and a trailing one means that there is no file name,
    // so the previous "c.txt" has to be overwritten with an empty string.
    om_split_path("a\\b/", dirs, file);
    EXPECT_EQ(dirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file, "");

    EXPECT_EQ(store_security_bookmark("k", "/x"), OmErrC_ok);
    EXPECT_EQ(access_security_bookmark("k"), OmErrC_ok);
}

// Gives each test a temporary folder of its own, so tests cannot see each other's files. The
// helpers take names relative to that folder. The error helpers used below, such as last_raised
// and clear_errors, come on top of it, and a code of -1 from last_raised stands for "nothing was
// raised".
class FileOpsTest : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        // A fatal failure here keeps the test body from running, so no test works on paths built
        // from an invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        m_root = QFile::encodeName(m_dir.path()).toStdString();
    }

    // Only joins the strings; nothing is created, so a name such as "sub/to.txt" may point into a
    // folder that does not exist.
    std::string path(const std::string& name) const { return m_root + "/" + name; }

    // Replaces the content of an existing file. The parent folder must exist, since a failed open
    // is not reported. The stream is closed on return, so the bytes are written out before the
    // operation under test looks at the file.
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << content;
    }

    // The file's content, or "<none>" when it cannot be read.
    std::string content(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        if (!in) {
            return "<none>";
        }
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The folder's entries, hidden ones included, joined by commas.
    std::string entries() const
    {
        // Hidden entries matter because a leftover temporary file may start with a dot, and the
        // System filter makes the FIFO of a later test appear. Sorting by name gives a fixed
        // string to compare with. Subfolders are named but not entered.
        return QDir(QString::fromStdString(m_root))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name)
            .join(',')
            .toStdString();
    }

    // Removes the folder with all its content when the fixture is destroyed, also after a failed
    // test.
    QTemporaryDir m_dir;
    // Has no slash at its end; path() adds one.
    std::string m_root;
};

// One row serves both the rename and the copy. The flags describe the files on disk before the
// call and its two options, the last two members the outcome.
struct MoveCase {
    const char* note;
    bool source; // the source file exists
    bool target; // the target file exists
    bool in_sub; // the target lies in the missing folder "sub"
    bool overwrite;
    bool create_dir;
    int severity;     // 0: OmErrC_ok
    const char* text; // the report, with {S} source, {T} target, {D} folder
};

// The severities are those of a rename. The copy reports the same texts, but the test lowers a 3
// to a 2 for it, while the missing folder is a 2 for both.
const MoveCase c_moveCases[] = {
    {"plain", true, false, false, false, false, 0, ""},
    {"source missing", false, false, false, false, false, 3, "The file {S} does not exist."},
    {"target exists", true, true, false, false, false, 3, "The file {T} already exists."},
    {"overwrite", true, true, false, true, false, 0, ""},
    {"folder missing", true, false, true, false, false, 2, "The directory {D} does not exist."},
    {"folder created", true, false, true, false, true, 0, ""},
};

// Replaces the first occurrence of each placeholder, which is enough because no text of the table
// repeats one. For example "The file {S} does not exist." with s "/t/from.txt" becomes "The file
// /t/from.txt does not exist.", and t and d go unused.
std::string fill(std::string text, const std::string& s, const std::string& t, const std::string& d)
{
    // The first pair spells out its type so that the element type of the list can be deduced; the
    // other two are converted to it.
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"{S}", s}, {"{T}", t}, {"{D}", d}}) {
        const std::size_t pos = text.find(key);
        if (pos != std::string::npos) {
            text.replace(pos, key.size(), value);
        }
    }
    return text;
}

// Runs each row of the table as a rename and as a copy, and checks the return value, the report
// and the files on disk together, since a correct report says nothing about what happened to the
// files.
TEST_F(FileOpsTest, RenameAndCopyMatrix)
{
    for (const bool rename : {true, false}) {
        for (const MoveCase& c : c_moveCases) {
            const std::string note = std::string(rename ? "rename: " : "copy: ") + c.note;
            // The rows share one folder, so it is emptied and made again for each of them.
            // Otherwise a target left by one row would make the next one fail with "already
            // exists".
            QDir(QString::fromStdString(m_root)).removeRecursively();
            QDir().mkpath(QString::fromStdString(m_root));
            // Needed for the check against -1 below, which would otherwise find the report of an
            // earlier row.
            clear_errors();
            if (c.source) {
                write("from.txt", "new content");
            }
            if (c.target) {
                write("to.txt", "old content");
            }
            const std::string to = c.in_sub ? path("sub/to.txt") : path("to.txt");
            const int v = rename ? om_rename_file(path("from.txt"), to, c.overwrite, c.create_dir)
                                 : om_copy_file(path("from.txt"), to, c.overwrite, c.create_dir);
            // A copy only warns where a rename raises an error.
            const int severity = c.severity == 3 && !rename ? 2 : c.severity;
            if (severity == 0) {
                EXPECT_EQ(v, OmErrC_ok) << note;
                EXPECT_EQ(last_raised().code, -1) << note << ": " << last_raised().text;
                const std::string target = c.in_sub ? "sub/to.txt" : "to.txt";
                // The new content must be there even where an old target existed, and only a
                // rename takes the source away.
                EXPECT_EQ(content(target), "new content") << note;
                EXPECT_EQ(content("from.txt"), rename ? "<none>" : "new content") << note;
            } else {
                const Raised r = last_raised();
                EXPECT_EQ(r.severity, severity) << note;
                // The returned value packs the severity and the code into one number: severity 2
                // with code c comes back as 200000 + c.
                EXPECT_EQ(v, r.severity * 100000 + r.code) << note;
                // The folder is named with its trailing slash, the form that om_dirname gives.
                EXPECT_EQ(r.text, fill(c.text, path("from.txt"), to, path("sub/"))) << note;
                // A refused operation leaves both files as they were, and also must not have made
                // the missing folder on the way.
                EXPECT_EQ(content("from.txt"), c.source ? "new content" : "<none>") << note;
                EXPECT_EQ(content("to.txt"), c.target ? "old content" : "<none>") << note;
                EXPECT_FALSE(QDir(QString::fromStdString(path("sub"))).exists()) << note;
            }
            // No temporary file is left beside the target.
            const std::string left = entries();
            // The accepted listings are the possible outcomes of the rows: nothing when the source
            // was missing, "sub" after a rename into the new folder, "from.txt,sub" after a copy
            // into it. Any further name would be a leftover.
            EXPECT_TRUE(left.empty() || left == "from.txt" || left == "to.txt" ||
                        left == "from.txt,to.txt" || left == "sub" || left == "from.txt,sub")
                << note << ": " << left;
        }
    }
}

TEST_F(FileOpsTest, FailedOverwriteKeepsTheTarget)
{
    // A folder passes the existence test but cannot be copied or renamed
    // over a file: the old target must survive whole.
    QDir().mkpath(QString::fromStdString(path("folder")));
    write("to.txt", "old content");
    // Overwriting is allowed here, so the call gets past the check for an existing target and
    // fails only in the copying itself.
    int v = om_copy_file(path("folder"), path("to.txt"), true, false);
    EXPECT_EQ(last_raised().severity, 2);
    EXPECT_EQ(last_raised().text, "Could not copy " + path("folder") + " to " + path("to.txt"));
    EXPECT_TRUE(isomwarn(v));
    EXPECT_EQ(content("to.txt"), "old content");
    // Without this the checks after the rename could be met by the report of the copy.
    clear_errors();
    v = om_rename_file(path("folder"), path("to.txt"), true, false);
    EXPECT_EQ(last_raised().severity, 3);
    EXPECT_EQ(last_raised().text, "Could not rename " + path("folder") + " to " + path("to.txt"));
    EXPECT_EQ(content("to.txt"), "old content");
    // The source folder is still there, and no temporary file has stayed behind.
    EXPECT_EQ(entries(), "folder,to.txt");
}

// A regular file stands where a parent folder is needed, so the folder cannot be created whatever
// the user's permissions are. Both operations hand on the failure of the folder's creation with
// its severity of 3; the copy does not lower it to a warning as it does with its own reports.
TEST_F(FileOpsTest, FolderThatCannotBeMadeIsPassedOn)
{
    write("from.txt", "x");
    write("plain", "a file where a folder is wanted");
    for (const bool rename : {true, false}) {
        clear_errors();
        const std::string to = path("plain/sub/to.txt");
        const int v = rename ? om_rename_file(path("from.txt"), to, false, true)
                             : om_copy_file(path("from.txt"), to, false, true);
        const Raised r = last_raised();
        EXPECT_EQ(r.severity, 3) << rename;
        EXPECT_EQ(r.code, int(OmErrC_FileCreate)) << rename;
        EXPECT_EQ(r.text, "Could not create " + path("plain/sub/")) << rename;
        EXPECT_EQ(v, 300000 + r.code) << rename;
        // The recorded location must name the source file of the helpers, in which the failure was
        // raised.
        EXPECT_NE(get_omerror()->get_location().find("fileutils.cpp"), std::string::npos);
        EXPECT_EQ(content("from.txt"), "x");
    }
}

// Where /dev/shm is another file system, the rename has to copy.
TEST_F(FileOpsTest, RenameOverwriteAcrossFileSystems)
{
    // The X characters are replaced by random ones, so parallel runs do not share the folder.
    QTemporaryDir other(QStringLiteral("/dev/shm/omtest-XXXXXX"));
    // Environment: some containers mount no /dev/shm.
    if (!other.isValid()) {
        GTEST_SKIP() << "no /dev/shm";
    }
    const std::string from = QFile::encodeName(other.filePath("from.txt")).toStdString();
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the rename starts.
    std::ofstream(from) << "moved";
    write("to.txt", "old content");
    // The system's rename call cannot move a file between file systems, so the content has to be
    // copied and the source deleted afterwards. The checks below cover both steps, and also that
    // the temporary file is gone.
    EXPECT_EQ(om_rename_file(from, path("to.txt"), true, false), OmErrC_ok);
    EXPECT_EQ(content("to.txt"), "moved");
    EXPECT_FALSE(om_file_exists(from));
    EXPECT_EQ(entries(), "to.txt");
}

// The temporary file beside the target must not be named after it: a name
// near the file system's limit would leave no room for the additions.
TEST_F(FileOpsTest, OverwriteATargetWithALongName)
{
    // The name has 250 + 4 = 254 characters. With the usual Linux limit of 255 bytes, only one
    // could be added to it.
    const std::string name = std::string(250, 'n') + ".txt";
    write("from.txt", "new");
    write(name, "old");
    // write() does not report a failure, so this makes sure that the file system accepts such a
    // long name before the operations are judged by it.
    ASSERT_EQ(content(name), "old");
    EXPECT_EQ(om_copy_file(path("from.txt"), path(name), true, false), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(content(name), "new");

    QTemporaryDir other(QStringLiteral("/dev/shm/omtest-XXXXXX"));
    if (!other.isValid()) {
        // Returns instead of skipping, because the copy has been checked by now and its result
        // should count.
        return;
    }
    const std::string from = QFile::encodeName(other.filePath("from.txt")).toStdString();
    std::ofstream(from) << "moved";
    EXPECT_EQ(om_rename_file(from, path(name), true, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(content(name), "moved");
    // The file "from.txt" is the source of the first half, which a copy leaves in place.
    EXPECT_EQ(entries(), "from.txt," + name);
}

// The two modes differ in the bits for owner and group, so the result shows whose permissions were
// taken: 0750 from the source, not 0600 from the replaced target. They are set by chmod, which the
// process's umask does not affect.
TEST_F(FileOpsTest, CopyOverKeepsPermissionsOfTheSource)
{
    write("from.sh", "#!/bin/sh\n");
    ::chmod(path("from.sh").c_str(), 0750);
    write("to.sh", "old");
    ::chmod(path("to.sh").c_str(), 0600);
    ASSERT_EQ(om_copy_file(path("from.sh"), path("to.sh"), true, false), OmErrC_ok);
    struct stat st;
    ASSERT_EQ(::stat(path("to.sh").c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_EQ(content("to.sh"), "#!/bin/sh\n");
}

// The steps build on each other: the folders made first are used for the "already exists" cases
// and, at the end, for a delete that has to fail.
TEST_F(FileOpsTest, CreateAndDelete)
{
    // Creates the missing parents "x" and "x/y" as well.
    EXPECT_EQ(om_create_dir(path("x/y/z"), false), OmErrC_ok);
    EXPECT_TRUE(om_dir_exists(path("x/y/z")));
    // The second argument says whether an existing folder is acceptable. With true the call
    // succeeds without changing anything, with false it warns.
    EXPECT_EQ(om_create_dir(path("x/y"), true), OmErrC_ok);
    int v = om_create_dir(path("x/y"), false);
    EXPECT_EQ(last_raised().severity, 2);
    EXPECT_EQ(last_raised().code, int(OmErrC_FileExists));
    EXPECT_EQ(last_raised().text, path("x/y") + " already exists");
    EXPECT_TRUE(isomwarn(v));
    clear_errors();
    write("plain", "x");
    // Accepting an existing folder does not help here, since the parent "plain" is a file.
    v = om_create_dir(path("plain/sub"), true);
    EXPECT_EQ(last_raised().severity, 3);
    EXPECT_EQ(last_raised().text, "Could not create " + path("plain/sub"));
    clear_errors();

    // The second argument of om_delete_file decides only whether a missing file is reported. With
    // false the call counts as done and raises nothing.
    EXPECT_EQ(om_delete_file(path("missing"), false), OmErrC_ok);
    EXPECT_EQ(last_raised().code, -1);
    om_delete_file(path("missing"), true);
    EXPECT_EQ(last_raised().severity, 3);
    EXPECT_EQ(last_raised().code, int(OmErrC_FileNotExist));
    EXPECT_EQ(last_raised().text, "The file " + path("missing") + " does not exist.");
    clear_errors();
    EXPECT_EQ(om_delete_file(path("plain"), true), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(path("plain")));
    // The flag is false, yet this is reported, because "x" exists and cannot be deleted as a file.
    // On Linux the system's error for that is 21, EISDIR.
    om_delete_file(path("x"), false);
    EXPECT_EQ(last_raised().code, int(OmErrC_FileDelete));
    EXPECT_EQ(last_raised().text, "Could not delete " + path("x") + " (error 21 - Is a directory)");
}

// A file helper fails on the user's file, folder or disk, never through a
// fault of the program: what the user reads is the text that names the file
// and the system's error, never "Internal program error.".
TEST_F(FileOpsTest, EveryFailureIsToldInTheUsersWords)
{
    write("plain", "a file where a folder is wanted");
    write("from.txt", "x");
    write("to.txt", "y");
    QDir().mkpath(QString::fromStdString(path("folder")));
    // The call is stored as a function, so that it runs in the loop after the errors have been
    // cleared and not while the table is being built. The expected text is a string object because
    // it contains the temporary folder's path.
    struct Case {
        const char* note;
        std::function<int()> call;
        std::string told;
    };
    // The lambdas return the error value of the operation. om_file_compare returns 10 for an
    // unreadable first file instead, so its lambda exchanges that for omerrorvalue(), and any
    // other result for 0.
    const Case cases[] = {
        {"a folder under a file", [&] { return om_create_dir(path("plain/sub"), true); },
         "Could not create " + path("plain/sub")},
        {"a folder that is there", [&] { return om_create_dir(path("folder"), false); },
         path("folder") + " already exists"},
        {"a delete that fails", [&] { return om_delete_file(path("folder"), false); },
         "Could not delete " + path("folder") + " (error 21 - " + std::strerror(EISDIR) + ")"},
        {"a delete of what is gone", [&] { return om_delete_file(path("gone"), true); },
         "The file " + path("gone") + " does not exist."},
        {"a rename of what is gone",
         [&] { return om_rename_file(path("gone"), path("n"), false, false); },
         "The file " + path("gone") + " does not exist."},
        {"a rename onto a file",
         [&] { return om_rename_file(path("from.txt"), path("to.txt"), false, false); },
         "The file " + path("to.txt") + " already exists."},
        {"a rename into a missing folder",
         [&] { return om_rename_file(path("from.txt"), path("sub/n"), false, false); },
         "The directory " + path("sub/") + " does not exist."},
        {"a rename that fails",
         [&] { return om_rename_file(path("folder"), path("to.txt"), true, false); },
         "Could not rename " + path("folder") + " to " + path("to.txt")},
        {"a copy that fails",
         [&] { return om_copy_file(path("folder"), path("to.txt"), true, false); },
         "Could not copy " + path("folder") + " to " + path("to.txt")},
        {"a compare of what is gone",
         [&] { return om_file_compare(path("gone"), path("to.txt")) == 10 ? omerrorvalue() : 0; },
         "om_file_compare: Could not open " + path("gone") + " for reading."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        clear_errors();
        const int v = c.call();
        EXPECT_TRUE(isomwarn(v));
        EXPECT_EQ(last_raised().text, c.told);
        // The text meant for the user must equal the text of the report, with nothing general put
        // in its place.
        EXPECT_EQ(omuserinfo_get(), c.told);
    }
    // After all the failed calls, the two files still have their content.
    EXPECT_EQ(content("to.txt"), "y");
    EXPECT_EQ(content("from.txt"), "x");
}

TEST_F(FileOpsTest, Tests)
{
    write("file", "x");
    EXPECT_TRUE(om_file_exists(path("file")));
    EXPECT_TRUE(om_file_exists(path("file").c_str()));
    EXPECT_TRUE(om_file_exists(m_root)) << "a folder can be opened for reading";
    EXPECT_FALSE(om_file_exists(path("missing")));
    EXPECT_FALSE(om_file_exists(static_cast<const char*>(nullptr)));
    // Opening a FIFO for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a check that blocked would hang the test.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_TRUE(om_file_exists(path("fifo"))) << "and does not block";

    EXPECT_TRUE(om_dir_exists(m_root));
    EXPECT_FALSE(om_dir_exists(path("file")));
    EXPECT_FALSE(om_dir_exists(path("missing")));

    // The check creates a probe file in the folder and removes it again, which is why the listing
    // is compared right afterwards.
    EXPECT_TRUE(om_dir_writable(m_root));
    EXPECT_FALSE(om_dir_writable(path("missing")));
    EXPECT_EQ(entries(), "fifo,file") << "the probe file is removed";

    // A missing file gives a blank date and raises no error, as the last check of this test
    // confirms.
    EXPECT_EQ(om_file_modified(path("missing")), OmDate::C_Blank);
    struct utimbuf times {
        1700000000, 1700000000
    };
    ASSERT_EQ(::utime(path("file").c_str(), &times), 0);
    EXPECT_EQ(om_file_modified(path("file")).get_time_t(), 1700000000);
    // A time with a fraction of a second is kept in whole seconds.
    const struct timeval fraction[2] = {{1700000000, 250000}, {1700000000, 750000}};
    // The second entry is the modification time. Its fraction is .75, so rounding would give
    // 1700000001 where cutting gives 1700000000.
    ASSERT_EQ(::utimes(path("file").c_str(), fraction), 0);
    const OmDate modified = om_file_modified(path("file"));
    EXPECT_EQ(modified.get_time_t(), 1700000000);
    EXPECT_EQ(modified.get_microsecond(), 0);
    EXPECT_EQ(modified, OmFile(path("file")).get_modified());
    EXPECT_EQ(last_raised().code, -1);
}

// The result is 0 for equal content, 1 for different content, and 10 or 11 when the first or the
// second file cannot be opened. Only the last two raise a report.
TEST_F(FileOpsTest, Compare)
{
    write("a", "one\ntwo\n");
    write("b", "one\ntwo\n");
    write("c", "one\ntwo\nthree\n");
    // The length is passed because the text contains a zero byte, at which a plain literal would
    // end. The files "d" and "e" differ only behind that byte, so a comparison that stopped there
    // would call them equal.
    write("d", std::string("x\0y\n", 4));
    write("e", std::string("x\0z\n", 4));
    write("empty1", "");
    write("empty2", "");
    // Both big files have the same length and differ in one byte at position 150000, so neither
    // comparing sizes nor reading only a first block would find the difference.
    std::string big(200000, 'q');
    write("big1", big);
    big[150000] = 'r';
    write("big2", big);
    struct {
        const char* first;
        const char* second;
        int expected;
    } const cases[] = {
        {"a", "b", 0},           {"a", "c", 1},      {"c", "a", 1},       {"d", "e", 1},
        {"empty1", "empty2", 0}, {"a", "empty1", 1}, {"big1", "big2", 1}, {"big1", "big1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(om_file_compare(path(c.first), path(c.second)), c.expected)
            << c.first << " " << c.second;
    }
    EXPECT_EQ(last_raised().code, -1);

    EXPECT_EQ(om_file_compare(path("missing"), path("a")), 10);
    EXPECT_EQ(last_raised().severity, 2);
    EXPECT_EQ(last_raised().code, int(OmErrC_FileOpen));
    EXPECT_EQ(last_raised().text,
              "om_file_compare: Could not open " + path("missing") + " for reading.");
    clear_errors();
    // Goes through the overload for character pointers, with the unreadable file in second place.
    EXPECT_EQ(om_file_compare(path("a").c_str(), path("missing").c_str()), 11);
    EXPECT_EQ(last_raised().text,
              "om_file_compare: Could not open " + path("missing") + " for reading.");
}

} // namespace
