// Saves whose files lie on two file systems (the project on a removable or
// network disk, the backups in the user's data folder), the links that follow
// the file's name, and the error a failed save reports when its log cannot
// be written either.
#include "LibDatabase/db/savetest.h"

#include "LibCore/log/omlog.h"
#include "LibDatabase/db/engine/omexternaldb.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{

class SavePlacesTest : public SaveFixture
{
protected:
    void TearDown() override
    {
        OmDBFileIO::set_cross_device(false);
        SaveFixture::TearDown();
    }

    // Saves twice with a rotation before each: the file as first saved
    // becomes backup 0, and nothing is left beside the file.
    void check_rotation(const std::string& file)
    {
        DbTestDatabase db("Zizev");
        open(db, file);
        add_item(db, "first", "Add");
        ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
        const std::string first = read_file(file);
        add_item(db, "second", "Add");
        advance(7201);
        ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(read_file(scratch(file, ".bk0")), first);
        EXPECT_EQ(file_objects(file), exported(db));
        EXPECT_FALSE(om_file_exists(file + ".old"));
        EXPECT_FALSE(om_file_exists(file + ".new"));
        EXPECT_FALSE(om_file_exists(scratch(file, ".bk0.copy")));
        EXPECT_FALSE(db.needs_save());

        // A restore that does not load moves the live state back across.
        add_item(db, "unsaved", "Add");
        const std::string live = exported(db);
        const std::string garbage = scratch(file, ".bk5");
        write_file(garbage, "not a database\n");
        std::string saved_copy;
        clear_errors();
        EXPECT_EQ(dbcore_severity(db.restore_snapshot(garbage, saved_copy)), 2);
        EXPECT_EQ(last_raised().text, "Could not restore snapshot " + garbage);
        EXPECT_EQ(exported(db), live);
        EXPECT_EQ(file_objects(file), live);
        EXPECT_FALSE(om_file_exists(saved_copy));
        db.set_filename("");
    }
};

TEST_F(SavePlacesTest, BackupsAndRestoresCrossFileSystems)
{
    // The file layer answers every rename between two folders as two file
    // systems do.
    OmDBFileIO::set_cross_device(true);
    check_rotation(path("usb.omp"));
}

TEST_F(SavePlacesTest, BackupsAndRestoresCrossARealSecondFileSystem)
{
    // The project on the shared-memory file system, the data folder where the
    // tests keep it.
    struct stat shm;
    struct stat data;
    const std::string scratch_dir = omapplication().get_scratch_dir();
    if (::stat("/dev/shm", &shm) != 0 || ::access("/dev/shm", W_OK) != 0 ||
        ::stat(scratch_dir.c_str(), &data) != 0 || shm.st_dev == data.st_dev) {
        GTEST_SKIP() << "no second writable file system beside " << scratch_dir;
    }
    QTemporaryDir other(QStringLiteral("/dev/shm/omsaveplaces-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    check_rotation(other.filePath(QStringLiteral("mounted.omp")).toStdString());
}

TEST_F(SavePlacesTest, ACrossFileSystemMoveThatFailsKeepsTheSource)
{
    OmDBFileIO::set_cross_device(true);
    QDir(QString::fromStdString(path(""))).mkpath("there");
    const std::string from = path("moving.txt");
    const std::string to = path("there/moved.txt");
    write_file(from, "the content");
    write_file(to, "earlier");
    // Steps of the move: the rename tried, then the write, flush and close of
    // the copy beside the target, and its rename over the target.
    for (int step = 1; step <= 6; ++step) {
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_cross_device(true);
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, step);
        clear_errors();
        const int r = OmDBFileIO::rename(from, to);
        if (step <= 5) {
            EXPECT_TRUE(isomerr(r)) << "step " << step;
            EXPECT_EQ(read_file(from), "the content") << "step " << step;
            EXPECT_EQ(read_file(to), "earlier") << "step " << step;
            EXPECT_FALSE(om_file_exists(to + ".copy")) << "step " << step;
        } else {
            EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
            EXPECT_FALSE(om_file_exists(from));
            EXPECT_EQ(read_file(to), "the content");
        }
    }
}

TEST_F(SavePlacesTest, LinksFollowTheFileName)
{
    const std::string file = path("named.omp");
    const std::string moved = path("renamed.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    OmExternalDB* mirror = nullptr;
    OmExternalDB* shared = nullptr;
    ASSERT_EQ(db.add_external('g', "old-name.omp", 2, mirror), OmErrC_ok);
    ASSERT_EQ(db.add_external('l', "chosen.omp", 2, shared), OmErrC_ok);
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_external_no(0)->get_name(), "named.omp");
    ASSERT_EQ(db.save_as(moved, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_external_no(0)->get_name(), "renamed.omp");
    // A link the user named keeps its name.
    EXPECT_EQ(db.get_external_no(1)->get_name(), "chosen.omp");
    // The file records the name its links now use.
    DbTestDatabase again("Zizev");
    ASSERT_EQ(again.load(moved, true, false, "", true, false, false, true), OmErrC_ok)
        << last_raised().text;
    ASSERT_EQ(again.get_nexternals(), 2);
    EXPECT_EQ(again.get_external_no(0)->get_name(), "renamed.omp");
    again.set_filename("");
    db.set_filename("");
}

TEST_F(SavePlacesTest, LeftoversOfALinkedFileAreFoundBesideTheFileItNames)
{
    QDir(QString::fromStdString(path(""))).mkpath("real");
    QDir(QString::fromStdString(path(""))).mkpath("links");
    const std::string real = path("real/plan.omp");
    const std::string link = path("links/plan.omp");
    dbcore_make_project(real);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    // What a save killed while writing its new file leaves: the file in place
    // stands and the half-written text, which holds nothing the file lacks,
    // is settled beside it, not beside the link.
    write_file(real + ".new", "half a save");
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(link, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(om_file_exists(real + ".new"));
    EXPECT_FALSE(om_file_exists(real + ".new.kept"));
    EXPECT_FALSE(om_file_exists(link + ".new.kept"));
    EXPECT_EQ(db.get_load_note().rfind(real + ".new was left by a save that was stopped.", 0), 0u)
        << db.get_load_note();
    db.set_filename("");
}

TEST_F(SavePlacesTest, AFailedVerificationIsReportedWhenItsLogCannotBeWritten)
{
    // Put back as no choice at all: the folder the default resolves to,
    // set as a choice, would outlive this test and take the later tests'
    // logs away from their own folders.
    struct Restore {
        ~Restore() { OmLog::set_cache_dir(std::string()); }
    } restore;
    // The log service makes its folder once, when first used: made here
    // first, that is this process's own folder and not the one chosen
    // below, which later tests would find missing.
    (void)omlog();
    // Under a plain file: no folder can be made there.
    write_file(path("plain"), "a file, not a folder");
    OmLog::set_cache_dir(path("plain/cache"));
    const std::string file = path("unlogged.omp");
    DbFailingCheckDatabase db;
    open(db, file);
    const std::string before = read_file(file);
    add_item(db, "new", "Add");
    clear_errors();
    const int r = db.save(true, true, true);
    EXPECT_EQ(dbcore_severity(r), 3);
    EXPECT_EQ(r % 100000, OmDatabase::OmErrC_CorruptDatabase);
    EXPECT_EQ(last_raised().text.rfind("Unable to load database " + file + ".", 0), 0u)
        << last_raised().text;
    EXPECT_EQ(read_file(file), before);
    db.set_filename("");
}

} // namespace
