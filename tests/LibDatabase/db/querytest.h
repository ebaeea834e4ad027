// Helpers of the query tests: a stored item with a chosen kind and values,
// an item that takes notes in, and a loaded database with containers for
// the kinds the tests use.
#pragma once

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "dbcoretest.h"

#include <initializer_list>
#include <utility>

class QueryTestItem : public OmDBObject
{
public:
    QueryTestItem() { register_omobject(); }
    QueryTestItem(const QueryTestItem& other) : OmDBObject(other)
    {
        register_omobject();
        m_takesNotes = other.m_takesNotes;
    }
    QueryTestItem& operator=(const QueryTestItem& other)
    {
        OmDBObject::operator=(other);
        m_takesNotes = other.m_takesNotes;
        return *this;
    }
    void register_omobject() override { register_objectname<QueryTestItem>("QueryTestItem"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<QueryTestItem>(out, from, "QueryTestItem");
    }
    bool apply_note(OmDBNote& note) override
    {
        if (!m_takesNotes) {
            return false;
        }
        set_var_value("Note", note.get_text(), false);
        return true;
    }

    bool m_takesNotes = false;
};

class QueryTestDatabase : public OmDatabase
{
public:
    explicit QueryTestDatabase(const std::string& type = "Zizev")
        : OmDatabase(type), m_e("e"), m_r("r"), m_p("p")
    {
        add_container(m_e);
        add_container(m_r);
        add_container(m_p);
    }

private:
    OmDBContainer<OmDBObject> m_e;
    OmDBContainer<OmDBObject> m_r;
    OmDBContainer<OmDBObject> m_p;
};

inline void query_register_test_classes()
{
    dbcore_register_test_classes();
    omclassindex()->add_library(
        "tests/query", [](OmObjectIndex& index) { index.add<QueryTestItem>("QueryTestItem"); });
}

using QueryVars = std::initializer_list<std::pair<const char*, const char*>>;

class QueryFixture : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        query_register_test_classes();
        m_file = path("plan.omp");
        dbcore_make_project(m_file);
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    }
    void TearDown() override
    {
        m_db.unload();
        DbCoreFixture::TearDown();
    }

    QueryTestItem* add(const std::string& kind, QueryVars vars, const std::string& operation = "")
    {
        auto* item = new QueryTestItem;
        for (const auto& v : vars) {
            item->set_var_value(v.first, v.second, false);
        }
        const int r = m_db.add_object(item, &m_db, kind, "", -1, operation, -1);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        return item;
    }

    // The result's cells, row by row, each row's cells joined by "|".
    static std::vector<std::string> rows_of(const OmQueryResult& result)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < result.get_nids(); ++r) {
            std::string row;
            if (result.get_userowheaders()) {
                row = result.get_row_header(r).get_text() + ":";
            }
            for (int c = 0; c < result.get_columns(); ++c) {
                row += (c > 0 ? "|" : "") + result.get_entry(c, r).get_text();
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::string m_file;
    QueryTestDatabase m_db;
};
