// Helpers of the saving tests: a fixture with a clock the test moves, a
// loaded project with its side-file names, and the text of the stored objects
// of a database or a file.
#pragma once

#include "dbcoretest.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "common/omtestsettings.h"

#include <cstdint>
#include <memory>

// A database whose read-back always gives a warning: it reads every file as
// one of another application.
class DbFailingCheckDatabase : public DbTestDatabase
{
public:
    DbFailingCheckDatabase() : DbTestDatabase("Zizev") {}
    OmDatabase* create_verification_db(const std::string&) const override
    {
        return new OmDatabase("Other");
    }
};

class SaveFixture : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        s_clock = C_TestClock;
        OmDateUtils::set_clock([] { return s_clock; });
        m_settings = std::make_unique<TestSettings>();
        // Tests put backups in place before the first save makes the folder.
        QDir().mkpath(QString::fromStdString(omapplication().get_scratch_dir()));
    }
    void TearDown() override
    {
        m_settings.reset();
        DbCoreFixture::TearDown();
    }

    static void advance(std::int64_t seconds) { s_clock += seconds * 1000000LL; }

    // A new project file, loaded.
    void open(OmDatabase& db, const std::string& file)
    {
        dbcore_make_project(file);
        ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    }

    static std::string scratch(const std::string& file, const std::string& extension)
    {
        return OmDatabase::get_scratch_name(file) + extension;
    }
    static std::string base_name(const std::string& file)
    {
        return OmDatabase::get_cache_name(file, true) + ".omdbbase";
    }
    static std::string index_name(const std::string& file)
    {
        return OmDatabase::get_cache_name(file, true) + ".omdbindex";
    }

    // The stored objects of a database text, without the database record
    // (which carries write times and places of change).
    static std::string objects_of(const std::string& text)
    {
        const std::size_t end = text.find("\n}\n");
        return end == std::string::npos ? std::string("(no record)") : text.substr(end + 3);
    }
    static std::string exported(OmDatabase& db)
    {
        std::string text;
        EXPECT_EQ(db.export_db("", &text, false, ""), OmErrC_ok) << last_raised().text;
        return objects_of(text);
    }
    static std::string file_objects(const std::string& file) { return objects_of(read_file(file)); }

    static std::int64_t s_clock;
    std::unique_ptr<TestSettings> m_settings;
};

inline std::int64_t SaveFixture::s_clock = C_TestClock;
