// A plain query tests its conditions while it binds each object, reading
// ahead of its tests; a query class of its own goes through the general
// search and the overridable value lookup. Both must give the same rows, in
// the same order, with the same cells, over objects of mixed specs, missing
// and repeated variables, values held only by a parent, objects edited after
// a spec change, and objects just loaded whose leading system values are not
// made yet.
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDatabase/db/query/omqueryid.h"
#include "LibDatabase/db/querytest.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{

// Runs through the general search: only the query class itself takes the
// quick walk.
class GeneralQuery : public OmQuery
{
};

// A stored item whose system value "Size" is its number of variables.
class SizedItem : public OmDBObject
{
public:
    SizedItem() : m_children("ch")
    {
        register_omobject();
        add_container(m_children);
    }
    SizedItem(const SizedItem& other) : OmDBObject(other), m_children("ch")
    {
        register_omobject();
        add_container(m_children);
    }
    SizedItem& operator=(const SizedItem& other)
    {
        OmDBObject::operator=(other);
        return *this;
    }
    void register_omobject() override { register_objectname<SizedItem>("SizedItem"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<SizedItem>(out, from, "SizedItem");
    }
    bool allow_children() const override { return true; }
    using OmDBObject::get_sysvalue;
    std::string get_sysvalue(const std::string& name, const std::string& assoc) const override
    {
        if (name == "Size") {
            return "size" + std::to_string(get_id() % 4);
        }
        return OmDBObject::get_sysvalue(name, assoc);
    }

private:
    OmDBContainer<OmDBObject> m_children;
};

class SizedDatabase : public OmDatabase
{
public:
    SizedDatabase() : OmDatabase("Zizev"), m_e("e"), m_r("r")
    {
        add_container(m_e);
        add_container(m_r);
    }
    int add_sysquants(OmObjectSpec& spec) override
    {
        spec.add_varspec(
            new OmVarSpec("Size", "", false, false, true, false, false, OmVarSpec::E_None, ""));
        return OmErrC_ok;
    }

private:
    OmDBContainer<OmDBObject> m_e;
    OmDBContainer<OmDBObject> m_r;
};

struct Outcome {
    int code = 0;
    std::vector<std::string> rows;
    std::string format;
    OmDateSlot range;
};

class QueryQuick : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        omclassindex()->add_library(
            "tests/queryquick", [](OmObjectIndex& index) { index.add<SizedItem>("SizedItem"); });
        m_file = path("quick.omp");
        dbcore_make_project(m_file);
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    }
    void TearDown() override
    {
        m_db.set_filename("");
        m_db.unload();
        m_loaded.set_filename("");
        m_loaded.unload();
        DbCoreFixture::TearDown();
    }

    void spec(const std::string& name, const std::string& text)
    {
        auto* s = new OmObjectSpec;
        s->set_name(name);
        s->set_text(text);
        ASSERT_EQ(m_db.add_objectspec(s), OmErrC_ok) << last_raised().text;
    }
    void apply_specs()
    {
        ASSERT_EQ(m_db.parse_objectspecs(false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok) << last_raised().text;
    }
    SizedItem* add(const std::string& kind, const std::string& spec_name,
                   OmDBObject* parent = nullptr)
    {
        auto* item = new SizedItem;
        const int r = m_db.add_object(item, parent != nullptr ? parent : &m_db,
                                      parent != nullptr ? "ch" : kind, "",
                                      m_db.get_objectspec_id_for_name(spec_name), "", -1);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        return item;
    }

    // Many objects of every sort, more than the walk reads ahead, so each
    // sort meets every stage of it.
    void fill()
    {
        spec("Job", "$<owner> = init(\"me\");\n$<cost> = init(\"5\");\n");
        spec("Other", "$<title> = init(\"other\");\n$<cost> = init(\"7\");\n"
                      "$<sum> = eval(\"$=(1+2)\");\n");
        apply_specs();
        for (int i = 0; i < 90; ++i) {
            const std::string spec_name = i % 3 == 0 ? "Job" : i % 3 == 1 ? "Other" : "Default";
            SizedItem* item = add(i % 5 == 4 ? "r" : "e", spec_name);
            if (i % 4 != 0) {
                item->set_var_value("cost", std::to_string(i % 11), false);
            }
            if (i % 6 == 1) {
                item->set_var_value("title", "T" + std::to_string(i % 9), false);
            }
            if (i % 7 == 2) {
                // A second variable of the same name: look-ups find the first.
                item->add_var(new OmVariable("cost", "99", true));
            }
            if (i % 10 == 3) {
                // The value lives on the parent only; look-ups do not climb.
                SizedItem* child = add("", "Default", item);
                child->set_var_value("title", "child" + std::to_string(i), false);
            }
        }
        // The spec changes: the variables move and one is added; some
        // objects are edited afterwards and one changes spec.
        m_db.get_objectspec_by_name("Job")->set_text(
            "$<cost> = init(\"6\");\n$<flag> = init(\"on\");\n$<owner> = init(\"me\");\n");
        apply_specs();
        int n = 0;
        for (int i = 1; i < m_db.get_nobjects(); ++i) {
            OmDBObject* o = m_db.get_object_by_index(i);
            if (dynamic_cast<SizedItem*>(o) == nullptr || ++n % 8 != 0) {
                continue;
            }
            o->set_var_value("owner", n % 16 == 0 ? "you" : "me", false);
            o->set_var_value("late", std::to_string(n), false);
        }
        SizedItem* moved = add("e", "Job");
        moved->set_var_value("cost", "8", false);
        ASSERT_EQ(
            m_db.apply_objectspec_to_db(*moved, m_db.get_objectspec_id_for_name("Other"), false),
            OmErrC_ok);
        SizedItem* gone = add("e", "Job");
        gone->set_var_value("cost", "9", false);
        gone->set_state(OmDBObject::E_StateDeleted);
    }

    static Outcome run(OmQuery& q, const OmDatabase& db, const std::string& text)
    {
        q.set_text(text);
        Outcome out;
        EXPECT_EQ(q.parse(false, nullptr), OmErrC_ok) << text;
        OmQueryResult result;
        result.set_userowheaders(false);
        out.code = q.execute(db, result);
        for (int r = 0; r < result.get_nids(); ++r) {
            std::string row;
            const OmQueryId* ids = result.get_id_no(r);
            for (int i = 0; i < ids->get_nids(); ++i) {
                row += std::to_string(ids->get_id_no(i).m_id) + ",";
            }
            for (int c = 0; c < result.get_columns(); ++c) {
                row += "|" + result.get_entry(c, r).get_text();
            }
            out.rows.push_back(row);
        }
        out.format = q.get_format();
        out.range = q.get_date_range();
        return out;
    }

    // Runs every query quickly first, so the quick walk meets objects whose
    // leading variables are still to be made.
    void expect_same(const OmDatabase& db)
    {
        const std::string cost = "Field: Title=C, From=e, Value=cost;\n";
        const std::string both = "Field: Title=T, From=e, Value=title;\n"
                                 "Field: Title=S, From=e, Value=Size;\n"
                                 "Field: Title=F, From=e, Value=flag;\n";
        const std::string queries[] = {
            // First, while the leading system values of loaded objects are
            // still to be made.
            "Field: Title=S, From=e, Value=Size;\nCondition: From=e, Value=Size, Text=size2;",
            cost + "Condition: From=e, Value=cost, GreaterThan=4;",
            both + "Condition: From=e, Value=cost, GreaterThan=2;\n"
                   "Condition: From=e, Value=owner, Text=me;\n"
                   "Condition: From=e, Value=Size, Text=size1;",
            both + "Condition: From=e, Value=title, Regex=T.*;",
            cost + "Condition: From=e, Value=Missing, LessThan=1;",
            cost + "Condition: From=e, Value=sum, Text=3;",
            cost + "Condition: From=e, Value=flag, Text=on;\n"
                   "Condition: From=e, Value=late, GreaterThan=3, Format=%d;",
            cost + "Condition: From=e, ID=5;",
            cost + "Condition: From=e, Value=*, Regex=.*me.*;",
            cost + "Condition: From=e, Spec=Other;\n"
                   "Condition: From=e, Value=cost, LessThan=9;",
            cost + "Condition: From=e, Value=cost, LessThan=9;\n"
                   "Condition: From=e, Spec=Job, Exact=yes;\n"
                   "Condition: From=e, Value=owner, Text=you;",
            cost + "Field: Title=R, From=r, Value=cost;\n"
                   "Condition: From=e, Value=cost, GreaterThan=7;\n"
                   "Condition: From=r, Value=cost, LessThan=3;",
            cost + "Field: Title=R, From=r, Value=title;\n"
                   "Condition: From=r, Value=title, Text=other;\n"
                   "Condition: From=e+r, Value=cost, Equal=5;\n"
                   "Condition: From=e, Value=owner, Text=me, Start=1-Jan-2024, End=1-Mar-2024;",
            "Field: Title=T, From=ch, Value=title;\n"
            "Condition: From=ch, Value=title, Regex=child.*;",
            // No row: the qualifiers of the last condition tested stay.
            "Condition: From=e, Value=cost, NotEqual=-1, Format=%d;\n"
            "Condition: From=e, Value=title, Text=nothing, Format=%x, Start=1-Jan-2024, "
            "End=1-Mar-2024;",
        };
        for (const std::string& text : queries) {
            OmQuery quick;
            GeneralQuery general;
            const Outcome a = run(quick, db, text);
            const Outcome b = run(general, db, text);
            EXPECT_EQ(a.code, b.code) << text;
            EXPECT_EQ(a.rows, b.rows) << text;
            EXPECT_EQ(a.format, b.format) << text;
            EXPECT_EQ(a.range, b.range) << text;
            EXPECT_FALSE(b.rows.empty() && text.find("nothing") == std::string::npos) << text;
        }
    }

    std::string m_file;
    SizedDatabase m_db;
    SizedDatabase m_loaded;
};

} // namespace

TEST_F(QueryQuick, BindingWalkMatchesTheGeneralSearch)
{
    fill();
    expect_same(m_db);
}

TEST_F(QueryQuick, BindingWalkMatchesTheGeneralSearchAfterALoad)
{
    fill();
    const std::string saved = path("saved.omp");
    {
        std::ofstream out(saved, std::ios::binary | std::ios::trunc);
        ASSERT_EQ(m_db.write(out, 0, true, "", -1), OmErrC_ok);
    }
    ASSERT_EQ(m_loaded.load(saved, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    expect_same(m_loaded);
}
