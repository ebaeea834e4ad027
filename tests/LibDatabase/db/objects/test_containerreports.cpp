// Containers report what they hold to the object that lists them, so a
// rebuild can pass over objects whose containers are empty: whatever way a
// container is filled, the next rebuild must still empty it.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objcoretest.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

// A database with the list of top-level objects "DB:X" and a list under the
// database's own tag, where a stored database files itself.
class ReportDatabase : public OmDatabase
{
public:
    ReportDatabase() : m_top("DB:X"), m_own(C_DatabaseTag)
    {
        add_container(m_top);
        add_container(m_own);
    }
    std::vector<OmDBObject*> top() const { return m_top.get_objects(); }
    std::vector<OmDBObject*> own() const { return m_own.get_objects(); }

private:
    OmDBContainer<OmDBObject> m_top;
    OmDBContainer<OmDBObject> m_own;
};

class ContainerReports : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        objcore_register_test_classes();
    }

    ObjTestItem* add(OmDBObject* parent, const std::string& tag)
    {
        auto* item = new ObjTestItem;
        EXPECT_EQ(m_db.add_object(item, parent, tag, "", -1, "", -1), OmErrC_ok);
        return item;
    }

    // Outlives the database, whose objects may list it.
    OmDBContainer<OmDBObject> m_shared{"S"};
    ReportDatabase m_db;
};

// A childless object's list, filled after a rebuild in each way a list can
// be filled, is emptied by the next rebuild; its real children stay.
TEST_F(ContainerReports, ListsFilledBetweenRebuildsAreEmptied)
{
    ObjTestItem* parent = add(&m_db, "DB:X");
    ObjTestItem* child = add(parent, "A");
    ObjTestItem* stray = add(&m_db, "DB:X");
    OmDBContainer<OmDBObject> filled("A");
    ASSERT_EQ(filled.add_object(stray), OmErrC_ok);

    struct Case {
        const char* note;
        std::function<void(ObjTestItem&)> fill;
    };
    const Case cases[] = {
        {"object added", [&](ObjTestItem& o) { EXPECT_EQ(o.m_b.add_object(stray), OmErrC_ok); }},
        {"list assigned", [&](ObjTestItem& o) { o.m_a = filled; }},
        {"filled list registered", [&](ObjTestItem& o) { o.add_container(*new auto(filled)); }},
    };
    std::vector<std::unique_ptr<OmDBContainer<OmDBObject>>> registered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
        ASSERT_FALSE(child->containers_may_hold());
        const int lists = child->get_ncontainers();
        c.fill(*child);
        if (child->get_ncontainers() > lists) {
            registered.emplace_back(static_cast<OmDBContainer<OmDBObject>*>(
                child->get_container_by_index(child->get_ncontainers() - 1)));
        }
        EXPECT_TRUE(child->containers_may_hold());

        ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
        for (int i = 0; i < child->get_ncontainers(); ++i) {
            std::vector<OmDBObject*> listed;
            child->get_container_by_index(i)->append_all(listed);
            EXPECT_TRUE(listed.empty()) << "list " << i;
        }
        EXPECT_EQ(parent->m_a.get_objects(), std::vector<OmDBObject*>{child});
        EXPECT_EQ(m_db.top(), (std::vector<OmDBObject*>{parent, stray}));
    }
    // The registered copies go before the child: they leave its list.
    registered.clear();
    EXPECT_EQ(child->get_ncontainers(), 2);
}

// A list that two objects list reports to neither: both look at their lists
// at every rebuild, also the one that listed it first, while it was empty.
// Here only that one is stored, so only its rebuild can empty the list.
TEST_F(ContainerReports, AListOfTwoObjectsIsEmptiedThroughEither)
{
    OmDBContainer<OmDBObject>& shared = m_shared;
    ObjTestItem* first = add(&m_db, "DB:X");
    first->add_container(shared);
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    ASSERT_FALSE(first->containers_may_hold());

    ObjTestItem second;
    second.add_container(shared);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(shared.add_object(&second), OmErrC_ok);
        ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
        EXPECT_EQ(shared.size(), 0) << "pass " << pass;
    }
}

// A list that goes before its object leaves the object's lists; one that
// outlives its object no longer reports to it.
TEST_F(ContainerReports, ListsAndObjectsGoingFirst)
{
    ObjTestItem holder;
    {
        OmDBContainer<OmDBObject> brief("A");
        holder.add_container(brief);
        EXPECT_EQ(holder.get_container("A"), &brief);
        EXPECT_EQ(holder.get_ncontainers(), 3);
    }
    EXPECT_EQ(holder.get_ncontainers(), 2);
    EXPECT_EQ(holder.get_container("A"), &holder.m_a);

    OmDBContainer<OmDBObject> lasting("L");
    {
        ObjTestItem brief;
        brief.add_container(lasting);
    }
    ObjTestItem other;
    EXPECT_EQ(lasting.add_object(&other), OmErrC_ok);
    EXPECT_EQ(lasting.size(), 1);
}

// A stored object of the database class files itself under the tag its
// class names, not the one stored with it.
TEST_F(ContainerReports, AStoredDatabaseFilesUnderItsClassTag)
{
    auto* inner = new DbTestDatabase;
    ASSERT_EQ(m_db.add_object(inner, &m_db, "DB:X", "", -1, "", -1), OmErrC_ok);
    ObjTestItem* plain = add(&m_db, "DB:X");
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    EXPECT_EQ(m_db.own(), std::vector<OmDBObject*>{inner});
    EXPECT_EQ(m_db.top(), std::vector<OmDBObject*>{plain});
}

} // namespace
