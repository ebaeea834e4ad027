// Helpers of the database-core tests: a stored class with a child container,
// a fixture with a fixed clock and a folder for project files, and text
// helpers for comparing database files.
#pragma once

#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"
#include "tests/common/omerrorfixture.h"
#include "tests/common/omtestutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

// A stored object that can hold children under the container tag "CH".
class DbTestItem : public OmDBObject
{
public:
    DbTestItem() : m_children("CH")
    {
        register_omobject();
        add_container(m_children);
    }
    DbTestItem(const DbTestItem& other) : OmDBObject(other), m_children("CH")
    {
        register_omobject();
        add_container(m_children);
    }
    DbTestItem& operator=(const DbTestItem& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    void register_omobject() override { register_objectname<DbTestItem>("DbTestItem"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<DbTestItem>(out, from, "DbTestItem");
    }
    int children() const { return m_children.size(); }

private:
    OmDBContainer<OmDBObject> m_children;
};

inline void dbcore_register_test_classes()
{
    om_database_register_classes();
    omclassindex()->add_library("tests/dbcore",
                                [](OmObjectIndex& index) { index.add<DbTestItem>("DbTestItem"); });
}

// 2027-01-04 09:00:00 UTC
constexpr std::int64_t C_TestClock = 1799053200LL * 1000000LL;

class DbCoreFixture : public OmErrorFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        dbcore_register_test_classes();
        OmDateUtils::set_clock([] { return C_TestClock; });
        OmDBFileIO::reset_steps();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        OmDBFileIO::reset_steps();
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }

    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // A stored item added at the top level (under the database itself).
    static DbTestItem* add_item(OmDatabase& db, const std::string& value,
                                const std::string& operation = "", OmDBObject* parent = nullptr)
    {
        auto* item = new DbTestItem;
        item->set_var_value("v", value, false);
        // Added with "Default", the spec a load gives an object without one.
        const int r =
            db.add_object(item, parent != nullptr ? parent : &db, parent != nullptr ? "CH" : "DB:X",
                          "", db.default_spec_id(), operation, -1);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        return item;
    }

    static std::string text_of(const OmDatabase& db)
    {
        std::ostringstream out;
        db.write(out, 0, true, "", -1);
        return out.str();
    }

    static std::string read_file(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    static void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    QTemporaryDir m_dir;
};

// A database whose own container "DB:X" holds the top-level test items.
class DbTestDatabase : public OmDatabase
{
public:
    explicit DbTestDatabase(const std::string& type = "") : OmDatabase(type), m_top("DB:X")
    {
        add_container(m_top);
    }
    int top_count() const { return m_top.size(); }

private:
    OmDBContainer<OmDBObject> m_top;
};

// Puts a new project file of the type given ("Zizev", or "Other" for a file
// of another application) in place: a copy of the fixture file the engine
// creates, holding only the two specs every database has ("Default" and
// "TopLevel"), so loading it adds nothing.
inline void dbcore_make_project(const std::string& file, const std::string& type = "Zizev")
{
    ASSERT_TRUE(type == "Zizev" || type == "Other") << type;
    const QFileInfo where(QString::fromStdString(file));
    omtest::copy_data(type == "Zizev" ? "db/minimal.omp" : "db/other_app.omp", where.path(),
                      where.fileName().toStdString());
}

// The severity part of an error value.
inline int dbcore_severity(int value)
{
    return value / 100000;
}

// The text of a database's stored objects and its id counter, without the
// database record, which carries the place of its last change (a replay
// changes that place).
inline std::string dbcore_objects_text(const OmDatabase& db)
{
    std::ostringstream out;
    db.write(out, 0, true, "", -1);
    const std::string text = out.str();
    const std::size_t end = text.find("\n}\n");
    return text.substr(end + 3) + "next=" + std::to_string(db.next_id());
}
