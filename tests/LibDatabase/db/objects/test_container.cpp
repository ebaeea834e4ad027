// Object containers, children by member tag, managed children and the
// container rebuild of a database.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objcoretest.h"

#include <array>
#include <memory>
#include <vector>

namespace
{

class Containers : public ObjCoreFixture
{
protected:
    ObjTestItem* make(int id, const std::string& member_tag)
    {
        auto* o = new ObjTestItem;
        o->set_id(id, OmDateUtils::now(), true);
        EXPECT_EQ(o->set_parent(&m_parent, "A", member_tag, nullptr), OmErrC_ok);
        m_owned.emplace_back(o);
        return o;
    }

    ObjTestItem m_parent;
    std::vector<std::unique_ptr<ObjTestItem>> m_owned;
};

TEST_F(Containers, EmptyContainersAnswerNothing)
{
    OmDBContainer<OmDBObject> c("X");
    OmPtrArray<OmDBObject> out(false);
    EXPECT_EQ(c.find_member_tag(""), nullptr);
    c.find_all_member_tag("", out);
    EXPECT_EQ(out.size(), 0);
    EXPECT_EQ(c.get_num_member_tag(""), 0);

    OmDBContainerBase base("Y");
    ObjTestItem* o = make(1, "");
    EXPECT_EQ(base.add_object(o), OmErrC_ok);
    EXPECT_EQ(base.find_member_tag(""), nullptr);
    EXPECT_EQ(base.get_num_member_tag(""), 0);

    OmDBObject bare;
    EXPECT_EQ(bare.get_child_by_mtag("x"), nullptr);
    EXPECT_EQ(bare.get_num_member_tag("x"), 0);
}

TEST_F(Containers, MemberTagLookUps)
{
    ObjTestItem* first = make(1, "Step");
    ObjTestItem* second = make(2, "Note");
    ObjTestItem* third = make(3, "Step");
    ObjTestItem* blank = make(4, "");
    for (ObjTestItem* o : {first, second, third, blank}) {
        ASSERT_EQ(m_parent.m_a.add_object(o), OmErrC_ok);
    }
    EXPECT_EQ(m_parent.m_a.find_member_tag("Step"), first);
    EXPECT_EQ(m_parent.m_a.get_num_member_tag("Step"), 2);
    EXPECT_EQ(m_parent.m_a.find_member_tag(""), blank);
    EXPECT_EQ(m_parent.m_a.find_member_tag("step"), nullptr);

    OmPtrArray<OmDBObject> out(false);
    out.push_back(second);
    m_parent.m_a.find_all_member_tag("Step", out);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[1], first);
    EXPECT_EQ(out[2], third);

    // Over two containers: the first registered answers first, counts add.
    ObjTestItem* other = make(5, "Step");
    ASSERT_EQ(m_parent.m_b.add_object(other), OmErrC_ok);
    EXPECT_EQ(m_parent.get_child_by_mtag("Step"), first);
    EXPECT_EQ(m_parent.get_num_member_tag("Step"), 3);
}

TEST_F(Containers, ChildrenByMemberTagNeverGoIntoAnOwningArray)
{
    ObjTestItem* a = make(1, "Step");
    ASSERT_EQ(m_parent.m_a.add_object(a), OmErrC_ok);

    OmPtrArray<OmDBObject> out; // owning by default
    EXPECT_EQ(m_parent.get_children_by_mtag("Step", out), OmErrC_ok);
    EXPECT_FALSE(out.is_managed());
    ASSERT_EQ(out.size(), 1);

    // An array that already holds values gets nothing and keeps its flag,
    // so clearing it cannot delete objects that belong to the database.
    OmPtrArray<OmDBObject> full(true);
    full.push_back(new OmDBObject);
    EXPECT_TRUE(isomwarn(m_parent.get_children_by_mtag("Step", full)));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_ArrayFull));
    EXPECT_EQ(full.size(), 1);
    EXPECT_TRUE(full.is_managed());
}

TEST_F(Containers, WrongClassIsRefused)
{
    OmDBContainer<OmDBNote> notes("NO");
    ObjTestItem* o = make(7, "");
    EXPECT_TRUE(isomerr(notes.add_object(o)));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_DynamicCast));
    // The system's own sentence stands first, word for word; the detail follows.
    const std::string text = last_raised().text;
    const std::string own = "Could not cast object ID 7 to OmDBObject.";
    EXPECT_EQ(text.substr(0, own.size()), own);
    EXPECT_EQ(text, own + " The container \"NO\" holds objects of another class.");
    EXPECT_EQ(notes.size(), 0);
    EXPECT_TRUE(isomerr(notes.add_object(nullptr)));
}

TEST_F(Containers, SameIdTwiceListsBothAndMapsToTheSecond)
{
    OmDBContainer<OmDBObject> c("X");
    ObjTestItem* a = make(3, "");
    ObjTestItem* b = make(3, "");
    ASSERT_EQ(c.add_object(a), OmErrC_ok);
    ASSERT_EQ(c.add_object(b), OmErrC_ok);
    EXPECT_EQ(c.size(), 2);
    EXPECT_EQ(c.get_by_id(3), b);
}

TEST_F(Containers, ClearDeletesNothingAndComparisonFollowsOrder)
{
    ObjTestItem* a = make(1, "x");
    ObjTestItem* b = make(2, "y");
    {
        OmDBContainer<OmDBObject> c("X");
        c.add_object(a);
        c.add_object(b);
        OmDBContainer<OmDBObject> same("X");
        same.add_object(a);
        same.add_object(b);
        OmDBContainer<OmDBObject> swapped("X");
        swapped.add_object(b);
        swapped.add_object(a);
        EXPECT_TRUE(c == same);
        EXPECT_FALSE(c == swapped);
        EXPECT_FALSE(OmDBContainer<OmDBObject>("X") == OmDBContainer<OmDBObject>("Y"));
        c.clear();
        EXPECT_EQ(c.size(), 0);
    }
    // Still alive after clear and destruction of the containers.
    EXPECT_EQ(a->get_member_tag(), "x");
    EXPECT_EQ(b->get_member_tag(), "y");
}

TEST_F(Containers, RegisteredTagsAndRemap)
{
    OmDBContainer<OmDBObject> again("A");
    m_parent.add_container(again);
    EXPECT_EQ(m_parent.get_container("A"), &again);
    EXPECT_EQ(m_parent.get_container("B"), &m_parent.m_b);
    EXPECT_EQ(m_parent.get_container("C"), nullptr);
    EXPECT_EQ(m_parent.get_ncontainers(), 3);

    ObjTestItem* o = make(1, "");
    EXPECT_EQ(o->remap_container("Z", "A2"), OmErrC_ok);
    EXPECT_EQ(o->get_container_tag(), "A");
    EXPECT_EQ(o->remap_container("A", "A2"), OmErrC_ok);
    EXPECT_EQ(o->get_container_tag(), "A2");
}

TEST_F(Containers, ManagedChildrenComeOutInReverseOrderOfAdding)
{
    ObjTestItem holder;
    EXPECT_EQ(holder.extract_managed_child(), nullptr);
    auto* a = new ObjTestItem;
    a->set_title("A");
    auto* b = new ObjTestItem;
    b->set_title("B");
    holder.add_managed_child(a);
    holder.add_managed_child(b);
    std::unique_ptr<OmDBObject> first(holder.extract_managed_child());
    std::unique_ptr<OmDBObject> second(holder.extract_managed_child());
    EXPECT_EQ(first.get(), b);
    EXPECT_EQ(second.get(), a);
    EXPECT_EQ(holder.extract_managed_child(), nullptr);
}

TEST_F(Containers, Links)
{
    ObjTestItem o;
    o.add_link(5, "t");
    o.add_link(5, "t");
    o.add_link(5, "u");
    EXPECT_EQ(o.get_nlinks(), 2);
    EXPECT_EQ(o.get_links("t").size(), 1u);
    EXPECT_EQ(o.remove_link(6, "t", false), OmErrC_ok);
    EXPECT_TRUE(isomwarn(o.remove_link(6, "t", true)));
    EXPECT_NE(last_raised().text.find("Could not find ID 6"), std::string::npos);
    EXPECT_EQ(o.remove_link(5, "t", true), OmErrC_ok);
    EXPECT_EQ(o.get_nlinks(), 1);
}

class ContainerRebuild : public DbCoreFixture
{
};

// The rebuild files live objects under their parents again, drops deleted
// ones, and puts an object whose parent is gone under the database, deleted.
TEST_F(ContainerRebuild, DeletedAndOrphanedObjects)
{
    DbTestDatabase db;
    DbTestItem* keep = add_item(db, "keep");
    DbTestItem* gone = add_item(db, "gone");
    DbTestItem* child = add_item(db, "child", "", keep);
    DbTestItem* orphan = add_item(db, "orphan", "", keep);
    ASSERT_EQ(db.top_count(), 2);
    ASSERT_EQ(keep->children(), 2);

    gone->set_state(OmDBObject::E_StateDeleted);
    ObjTestItem ghost;
    ghost.set_id(999, OmDateUtils::now(), true);
    ASSERT_EQ(orphan->set_parent(&ghost, "CH", "", &db), OmErrC_ok);

    ASSERT_EQ(db.resolve_containers(), OmErrC_ok);
    EXPECT_EQ(db.top_count(), 1);
    EXPECT_EQ(keep->children(), 1);
    EXPECT_EQ(child->get_parent(), keep);
    EXPECT_EQ(orphan->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(orphan->get_parent_id(), db.get_id());
    EXPECT_NE(db.get_object_by_id(gone->get_id()), nullptr);

    // A second rebuild gives the same answer: nothing is filed twice.
    ASSERT_EQ(db.resolve_containers(), OmErrC_ok);
    EXPECT_EQ(db.top_count(), 1);
    EXPECT_EQ(keep->children(), 1);
}

// A stored object with a container for its children and one that lists
// every child whatever its tag.
class RebuildItem : public OmDBObject
{
public:
    RebuildItem() : m_children("CH"), m_any("")
    {
        register_omobject();
        add_container(m_children);
        add_container(m_any);
    }
    void register_omobject() override { register_objectname<RebuildItem>("RebuildItem"); }
    std::vector<OmDBObject*> children() const { return m_children.get_objects(); }
    std::vector<OmDBObject*> any() const { return m_any.get_objects(); }

private:
    OmDBContainer<OmDBObject> m_children;
    OmDBContainer<OmDBObject> m_any;
};

// A database that lists its top-level objects and every object filed under
// the tag "CH", wherever it is.
class RebuildDatabase : public OmDatabase
{
public:
    RebuildDatabase() : m_top("DB:X"), m_allChildren("DB:CH")
    {
        add_container(m_top);
        add_container(m_allChildren);
    }
    std::vector<OmDBObject*> top() const { return m_top.get_objects(); }
    std::vector<OmDBObject*> all_children() const { return m_allChildren.get_objects(); }

private:
    OmDBContainer<OmDBObject> m_top;
    OmDBContainer<OmDBObject> m_allChildren;
};

// Every container lists its objects in store order, also when a parent lies
// after its children in the store, when the children of two parents
// alternate, and when an object is filed straight into a list the database
// also fills through the other objects.
TEST_F(ContainerRebuild, ContainersKeepStoreOrder)
{
    RebuildDatabase db;
    auto add = [&db](OmDBObject* parent, const std::string& tag) {
        auto* item = new RebuildItem;
        EXPECT_EQ(db.add_object(item, parent, tag, "", -1, "", -1), OmErrC_ok);
        return item;
    };
    RebuildItem* p1 = add(&db, "DB:X");
    RebuildItem* x = add(&db, "DB:X");
    RebuildItem* c1 = add(x, "CH");
    RebuildItem* t = add(&db, "DB:CH");
    RebuildItem* c2 = add(p1, "CH");
    RebuildItem* c3 = add(x, "CH");
    // x moves under c2, which lies after it in the store.
    ASSERT_EQ(x->set_parent(c2, "CH", "", &db), OmErrC_ok);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first rebuild" : "second rebuild");
        ASSERT_EQ(db.resolve_containers(), OmErrC_ok);
        using List = std::vector<OmDBObject*>;
        EXPECT_EQ(db.top(), (List{p1}));
        EXPECT_EQ(db.all_children(), (List{x, c1, t, c2, c3}));
        EXPECT_EQ(p1->children(), (List{c2}));
        EXPECT_EQ(p1->any(), (List{c2}));
        EXPECT_EQ(x->children(), (List{c1, c3}));
        EXPECT_EQ(x->any(), (List{c1, c3}));
        EXPECT_EQ(c2->children(), (List{x}));
        EXPECT_EQ(c2->any(), (List{x}));
        EXPECT_TRUE(c1->children().empty());
        EXPECT_EQ(x->get_parent(), c2);
        EXPECT_EQ(c3->get_parent(), x);
    }
}

// A parent with four lists of children, each under its own tag.
class ListsItem : public OmDBObject
{
public:
    explicit ListsItem(const std::array<const char*, 4>& tags)
        : m_list{OmDBContainer<OmDBObject>(tags[0]), OmDBContainer<OmDBObject>(tags[1]),
                 OmDBContainer<OmDBObject>(tags[2]), OmDBContainer<OmDBObject>(tags[3])}
    {
        register_omobject();
        for (OmDBContainer<OmDBObject>& list : m_list) {
            add_container(list);
        }
    }
    void register_omobject() override { register_objectname<ListsItem>("ListsItem"); }
    std::vector<OmDBObject*> list(int k) const { return m_list[k].get_objects(); }

private:
    OmDBContainer<OmDBObject> m_list[4];
};

// Lists for three kinds of child and one for all of them.
ListsItem* turns_item()
{
    return new ListsItem({"CH", "EV", "JO", ""});
}

// Kinds that take turns under more parents than the rebuild keeps at hand
// still land in the right lists, in store order, also when an object names
// itself as its parent.
TEST_F(ContainerRebuild, ObjectsTakingTurnsLandInTheirLists)
{
    RebuildDatabase db;
    std::vector<ListsItem*> parents;
    for (int p = 0; p < 6; ++p) {
        parents.push_back(turns_item());
        ASSERT_EQ(db.add_object(parents.back(), &db, "DB:X", "", -1, "", -1), OmErrC_ok);
    }
    using List = std::vector<OmDBObject*>;
    // Per parent: its three kinds' lists and its list of all.
    std::vector<std::array<List, 4>> expected(parents.size());
    List all_children;
    const char* const tags[] = {"CH", "EV", "JO"};
    ListsItem* self = nullptr;
    for (int n = 0; n < 60; ++n) {
        const std::size_t p = static_cast<std::size_t>((n * 7) % 6);
        const int kind = (n * 5) % 3;
        auto* item = turns_item();
        ASSERT_EQ(db.add_object(item, parents[p], tags[kind], "", -1, "", -1), OmErrC_ok);
        if (n == 30) {
            self = item;
            continue;
        }
        expected[p][static_cast<std::size_t>(kind)].push_back(item);
        expected[p][3].push_back(item);
        if (kind == 0) {
            all_children.push_back(item);
        }
    }
    // A damaged file: the object names itself as its parent.
    self->remap_id(self->get_parent_id(), self->get_id());
    ASSERT_EQ(self->get_parent_id(), self->get_id());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(db.resolve_containers(), OmErrC_ok);
        EXPECT_EQ(db.top(), (List(parents.begin(), parents.end())));
        EXPECT_EQ(db.all_children(), all_children);
        for (std::size_t p = 0; p < parents.size(); ++p) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(parents[p]->list(k), expected[p][static_cast<std::size_t>(k)])
                    << p << " " << k;
            }
        }
        EXPECT_EQ(self->get_obj_state(), OmDBObject::E_StateDeleted);
    }
}

// Lists whose tags differ only in length or in their last character.
ListsItem* near_tags_item()
{
    return new ListsItem({"C", "CH", "CI", "CHILDREN-OF-A-TASK"});
}

// Objects whose tags are near each other, one long enough to live outside
// the string, take turns under two parents: each lands in its own list only.
TEST_F(ContainerRebuild, NearTagsLandInTheirOwnLists)
{
    RebuildDatabase db;
    ListsItem* parents[2] = {near_tags_item(), near_tags_item()};
    for (ListsItem* parent : parents) {
        ASSERT_EQ(db.add_object(parent, &db, "DB:X", "", -1, "", -1), OmErrC_ok);
    }
    const char* const tags[] = {"C", "CH", "CI", "CHILDREN-OF-A-TASK"};
    using List = std::vector<OmDBObject*>;
    List expected[2][4];
    List all_children;
    for (int n = 0; n < 40; ++n) {
        const int p = (n / 3) % 2;
        const int kind = (n * 3 + n / 4) % 4;
        auto* item = near_tags_item();
        ASSERT_EQ(db.add_object(item, parents[p], tags[kind], "", -1, "", -1), OmErrC_ok);
        expected[p][kind].push_back(item);
        if (kind == 1) {
            all_children.push_back(item);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(db.resolve_containers(), OmErrC_ok);
        EXPECT_EQ(db.all_children(), all_children);
        for (int p = 0; p < 2; ++p) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_FALSE(expected[p][k].empty()) << p << " " << k;
                EXPECT_EQ(parents[p]->list(k), expected[p][k]) << p << " " << k;
            }
        }
    }
}

// A parent whose notes container takes notes only.
class NoteHolder : public RebuildItem
{
public:
    NoteHolder() : m_notes("NO") { add_container(m_notes); }

private:
    OmDBContainer<OmDBNote> m_notes;
};

// A rebuild that stops at an object its container refuses reports it, and
// still empties the containers it did not reach: none lists an object from
// before the rebuild.
TEST_F(ContainerRebuild, ARefusedObjectStopsTheRebuildWithEveryContainerEmptied)
{
    RebuildDatabase db;
    auto* holder = new NoteHolder;
    ASSERT_EQ(db.add_object(holder, &db, "DB:X", "", -1, "", -1), OmErrC_ok);
    auto* bad = new RebuildItem;
    ASSERT_EQ(db.add_object(bad, holder, "CH", "", -1, "", -1), OmErrC_ok);
    auto* later = new RebuildItem;
    ASSERT_EQ(db.add_object(later, &db, "DB:X", "", -1, "", -1), OmErrC_ok);
    auto* child = new RebuildItem;
    ASSERT_EQ(db.add_object(child, later, "CH", "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(db.resolve_containers(), OmErrC_ok);
    ASSERT_EQ(later->children().size(), 1u);

    child->set_state(OmDBObject::E_StateDeleted);
    ASSERT_EQ(bad->set_parent(holder, "NO", "", &db), OmErrC_ok);
    EXPECT_TRUE(isomerr(db.resolve_containers()));
    EXPECT_EQ(last_raised().code, static_cast<int>(OmErrC_DynamicCast));
    EXPECT_TRUE(later->children().empty());
    EXPECT_TRUE(later->any().empty());
}

TEST_F(ContainerRebuild, MovingAnObjectUnderItsOwnChildIsRefused)
{
    DbTestDatabase db;
    DbTestItem* top = add_item(db, "top");
    DbTestItem* child = add_item(db, "child", "", top);
    DbTestItem* grandchild = add_item(db, "grandchild", "", child);
    EXPECT_TRUE(isomerr(db.reparent(top, grandchild, "")));
    EXPECT_EQ(top->get_parent_id(), db.get_id());
    EXPECT_TRUE(isomerr(db.reparent(top, top, "")));
    EXPECT_EQ(top->get_parent_id(), db.get_id());
}

} // namespace
