// The object store: ids, managed children, delete, renumbering, merging,
// replacing and the edit transaction of a created object.
#include "LibDatabase/db/dbcoretest.h"

#include "LibDatabase/db/objects/omdbobjectlink.h"

namespace
{

// Fixture that gives a test its own project file loaded into m_db, so ids, the top-level list and
// the undo label start from a known state. Objects made with add_item live in m_db; a detached
// copy belongs to the test until add_object takes it.
class StoreTest : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_file = path("plan.omp");
        dbcore_make_project(m_file);
        // A fatal failure here makes the test body be skipped, but TearDown still runs, so unload
        // is also reached after a failed load.
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the database lets go of its objects before the
        // base fixture takes down what it set up.
        m_db.unload();
        DbCoreFixture::TearDown();
    }
    bool links_to(const OmDBObject& from, int id) const
    {
        // Looks only at links of kind "r". Asking for -1 finds a link that is still there but has
        // had its target cleared.
        for (const OmDBObjectLink& link : from.get_links("r")) {
            if (link.get_id() == id) {
                return true;
            }
        }
        return false;
    }

    std::string m_file;
    DbTestDatabase m_db{"Zizev"};
};

TEST_F(StoreTest, IdsComeFromTheCounterAndAreNeverReused)
{
    // Uses up ids until the counter stands at 7, so the numbers below are fixed however many ids
    // the new project has taken. Were the counter already past 7, the loop would do nothing and
    // the first check would fail.
    while (m_db.next_id() < 7) {
        m_db.allocate_id();
    }
    DbTestItem* item = add_item(m_db, "a");
    EXPECT_EQ(item->get_id(), 7);
    EXPECT_EQ(m_db.next_id(), 8);
    // The store counts the database itself and its object specs ahead of the item: with no specs
    // there are 2 objects and the item has index 1.
    EXPECT_EQ(m_db.get_nobjects(), 2 + m_db.get_nobjectspecs());
    EXPECT_EQ(m_db.get_object_by_index(1 + m_db.get_nobjectspecs()), item);
    // Deleting 7 must not hand the number back, so the next item gets 8. A reused id would let an
    // old reference point at an unrelated object.
    ASSERT_EQ(m_db.delete_object(7, ""), OmErrC_ok);
    EXPECT_EQ(add_item(m_db, "b")->get_id(), 8);
}

TEST_F(StoreTest, ADetachedCopyComesBackWithNewIdsForItsChildren)
{
    DbTestItem* parent = add_item(m_db, "p");
    for (const char* v : {"c1", "c2", "c3"}) {
        add_item(m_db, v, "", parent);
    }
    EXPECT_EQ(parent->children(), 3);
    OmDBObject* copy = nullptr;
    // The clone is detached: it is not in the store yet and carries copies of the three children
    // itself, as managed children.
    ASSERT_EQ(m_db.clone_object(parent->get_id(), copy), OmErrC_ok);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_nmanaged_children(), 3);
    // Read before the copy is added, because adding draws ids from this counter: the copy takes
    // first and its children first + 1 to first + 3, in the order the copy held them.
    const int first = m_db.next_id();
    ASSERT_EQ(m_db.add_object(copy, &m_db, "DB:X", "", -1, "Paste", -1), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(copy->get_id(), first);
    std::vector<std::string> values;
    for (int id = first + 1; id <= first + 3; ++id) {
        OmDBObject* child = m_db.get_object_by_id(id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->get_parent_id(), copy->get_id());
        values.push_back(child->get_var_value("v", false));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"c1", "c2", "c3"}));
    // The pasted children must also be listed in the copy's container, not merely carry its id as
    // their parent.
    EXPECT_EQ(static_cast<DbTestItem*>(copy)->children(), 3);
}

// The copy's children in the order the copy holds them, depth first, as
// "value<parent value".
void managed_tree(OmDBObject& object, std::vector<std::string>& out)
{
    // A child is written before its own children, and the object passed in is not listed itself.
    // For p holding a, which holds a1, the result is "a<p", "a1<a".
    for (int i = 0; i < object.get_nmanaged_children(); ++i) {
        // The values are read only; reading is not const on an object.
        auto* child = const_cast<OmDBObject*>(object.get_managed_child(i));
        out.push_back(child->get_var_value("v", false) + "<" + object.get_var_value("v", false));
        managed_tree(*child, out);
    }
}

TEST_F(StoreTest, ADeepCopyKeepsTheStoreOrderOfChildrenAtEveryLevel)
{
    DbTestItem* p = add_item(m_db, "p");
    DbTestItem* a = add_item(m_db, "a", "", p);
    DbTestItem* b = add_item(m_db, "b", "", p);
    DbTestItem* a1 = add_item(m_db, "a1", "", a);
    // Deleted before the copy is made. A deleted object stays in the store, so the copy has to
    // leave it out by its state.
    DbTestItem* gone = add_item(m_db, "gone", "", p);
    add_item(m_db, "a2", "", a);
    add_item(m_db, "b1", "", b);
    add_item(m_db, "a1x", "", a1);
    add_item(m_db, "a1y", "", a1);
    // A second top-level tree: "other" under q must not appear, which shows that the copy takes
    // the subtree of p and not just whatever has a parent.
    add_item(m_db, "other", "", add_item(m_db, "q"));
    ASSERT_EQ(m_db.delete_object(gone->get_id(), ""), OmErrC_ok);
    // A new id moves a1 to the end of the store, behind a2, while its
    // parent's container still lists it first.
    ASSERT_EQ(m_db.change_id(*a1, m_db.next_id() + 5), OmErrC_ok);

    OmDBObject* copy = nullptr;
    ASSERT_EQ(m_db.clone_object(p->get_id(), copy), OmErrC_ok);
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> tree;
    managed_tree(*copy, tree);
    // a2 comes before a1 because the renumbered a1 now stands last in the store. The order of the
    // container would give a1 first. The children of a1 still follow it directly, as the list goes
    // depth first.
    EXPECT_EQ(tree,
              (std::vector<std::string>{"a<p", "a2<a", "a1<a", "a1x<a1", "a1y<a1", "b<p", "b1<b"}));

    const int first = m_db.next_id();
    ASSERT_EQ(m_db.add_object(copy, &m_db, "DB:X", "", -1, "Paste", -1), OmErrC_ok)
        << last_raised().text;
    std::vector<std::string> by_id;
    // Walks the ids handed out by the paste. The null check shows that they run without a gap, and
    // the order of the ids must repeat the depth-first order of the copy.
    for (int id = first; id < m_db.next_id(); ++id) {
        OmDBObject* made = m_db.get_object_by_id(id);
        ASSERT_NE(made, nullptr) << id;
        OmDBObject* parent = made->get_parent();
        ASSERT_NE(parent, nullptr) << id;
        // The pasted root hangs directly under the database and is written as "p<-"; the database
        // is not asked for a value.
        by_id.push_back(made->get_var_value("v", false) + "<" +
                        (parent == &m_db ? "-" : parent->get_var_value("v", false)));
    }
    EXPECT_EQ(by_id, (std::vector<std::string>{"p<-", "a<p", "a2<a", "a1<a", "a1x<a1", "a1y<a1",
                                               "b<p", "b1<b"}));
}

TEST_F(StoreTest, ACopyTakesAChildFiledInNoContainerOfItsParent)
{
    DbTestItem* p = add_item(m_db, "p");
    add_item(m_db, "c1", "", p);
    DbTestItem* stray = add_item(m_db, "stray", "", p);
    add_item(m_db, "c2", "", p);
    add_item(m_db, "s1", "", stray);
    // The parent has no container of this tag: the child is listed nowhere
    // under it, yet it is still its child.
    ASSERT_EQ(stray->set_parent(p, "ZZ", "", &m_db), OmErrC_ok);
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    // Only c1 and c2 are counted, since the count comes from the container. The stray is still
    // tied to p by its parent id alone.
    ASSERT_EQ(p->children(), 2);

    OmDBObject* copy = nullptr;
    ASSERT_EQ(m_db.clone_object(p->get_id(), copy), OmErrC_ok);
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> tree;
    managed_tree(*copy, tree);
    // This copy is not added to a store, so the test has to free it. The list holds plain strings
    // and can be compared afterwards.
    delete copy;
    // The stray keeps its place between c1 and c2, with its own child behind it. A copy built from
    // the containers would lose both.
    EXPECT_EQ(tree, (std::vector<std::string>{"c1<p", "stray<p", "s1<stray", "c2<p"}));
}

TEST_F(StoreTest, DeleteMarksTheSubtreeAndClearsReferences)
{
    DbTestItem* target = add_item(m_db, "t");
    DbTestItem* child = add_item(m_db, "c", "", target);
    DbTestItem* other = add_item(m_db, "o");
    other->add_link(target->get_id(), "r");
    const int id = target->get_id();
    ASSERT_EQ(m_db.delete_object(id, "Delete"), OmErrC_ok) << last_raised().text;
    // Deletion marks the object and leaves it in the store under its id, so looking it up still
    // gives the same pointer. Code that walks the store has to check the state.
    EXPECT_EQ(m_db.get_object_by_id(id), target);
    EXPECT_EQ(target->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(child->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_FALSE(links_to(*other, id));
    // The link itself stays and its target becomes -1, so the number of links on the referring
    // object does not change.
    EXPECT_TRUE(links_to(*other, -1));
    EXPECT_EQ(m_db.top_count(), 1) << "a deleted object leaves the database's own container";
    EXPECT_EQ(m_db.get_undo_operation(), "Delete");
}

TEST_F(StoreTest, DeletingAnUnknownIdFails)
{
    EXPECT_TRUE(isomerr(m_db.delete_object(99, "")));
    EXPECT_EQ(last_raised().text, "Could not delete - Object ID 99 not found.");
}

TEST_F(StoreTest, ChangeIdMovesTheObjectAndItsReferences)
{
    DbTestItem* a = add_item(m_db, "a");
    DbTestItem* b = add_item(m_db, "b");
    DbTestItem* child = add_item(m_db, "c", "", a);
    b->add_link(a->get_id(), "r");
    const int old_id = a->get_id();
    // The object itself stays at the same address; what changes is its id, its place in the store
    // and the ids others hold for it. The old id finds nothing afterwards, while the create id
    // keeps the first number.
    ASSERT_EQ(m_db.change_id(*a, 50), OmErrC_ok);
    EXPECT_EQ(m_db.get_object_by_id(50), a);
    EXPECT_EQ(m_db.get_object_by_id(old_id), nullptr);
    EXPECT_EQ(m_db.get_object_by_index(m_db.get_nobjects() - 1), a) << "moves to the end";
    EXPECT_EQ(a->get_create_id(), old_id);
    EXPECT_TRUE(links_to(*b, 50));
    EXPECT_EQ(child->get_parent_id(), 50);
    // The counter must move past an id chosen by hand. If it stayed below 50, it would later reach
    // 50 and hand out a number already in use.
    EXPECT_GT(m_db.next_id(), 50);
    EXPECT_TRUE(isomerr(m_db.change_id(*b, 50))) << "an id in use is refused";
}

TEST_F(StoreTest, MergeObjects)
{
    DbTestItem* to = add_item(m_db, "");
    // Field v is empty on the receiving object and filled on the other, while w is filled on both.
    // So one merge shows a gap being filled and a conflict being won by the receiver.
    to->set_var_value("w", "kept", false);
    DbTestItem* from = add_item(m_db, "from-v");
    from->set_var_value("w", "dropped", false);
    DbTestItem* ref = add_item(m_db, "r");
    ref->add_link(from->get_id(), "r");

    // Both failing calls come before the real merge, one for each unknown side. They must leave
    // the two objects untouched, or the checks further down would fail.
    EXPECT_EQ(m_db.merge_objects(to->get_id(), 999), OmDatabase::OmErrC_ObjectIdNotFound);
    EXPECT_EQ(last_raised().severity, 2);
    EXPECT_EQ(m_db.merge_objects(999, from->get_id()), OmDatabase::OmErrC_ObjectIdNotFound);

    ASSERT_EQ(m_db.merge_objects(to->get_id(), from->get_id()), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(to->get_var_value("v", false), "from-v");
    EXPECT_EQ(to->get_var_value("w", false), "kept");
    // References to the object merged away now lead to the one that remains, instead of being
    // cleared to -1 as a plain delete does.
    EXPECT_TRUE(links_to(*ref, to->get_id()));
    EXPECT_EQ(from->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(m_db.get_undo_operation(), "Merged object");
}

TEST_F(StoreTest, ReplaceKeepsTheIdAndNeverListsTheOldObject)
{
    DbTestItem* old = add_item(m_db, "old");
    DbTestItem* child = add_item(m_db, "c", "", old);
    const int id = old->get_id();
    // Made with new because the store takes the object over when the replacement succeeds.
    auto* fresh = new DbTestItem;
    fresh->set_var_value("v", "new", false);
    ASSERT_EQ(m_db.replace_object(id, fresh, "DB:X", "", -1, "Replace"), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(m_db.get_object_by_id(id), fresh);
    EXPECT_EQ(m_db.top_count(), 1);
    EXPECT_EQ(fresh->children(), 1);
    EXPECT_EQ(child->get_parent(), fresh);
    // The new object has the old id but stands at the end of the store: order in the store does
    // not follow the ids.
    EXPECT_EQ(m_db.get_object_by_index(m_db.get_nobjects() - 1), fresh);
    // May live on the stack because the call is refused and the object stays with the test. A
    // store that took it over would later free memory it does not own.
    DbTestItem unknown;
    EXPECT_TRUE(isomwarn(m_db.replace_object(12345, &unknown, "DB:X", "", -1, "")));
    EXPECT_EQ(last_raised().code, OmErrC_Assert);
}

TEST_F(StoreTest, RevertOfACreatedObjectCancelsTheCreation)
{
    DbTestItem* item = add_item(m_db, "new");
    const int id = item->get_id();
    // The true says that the edit belongs to an object just created. That is what makes the revert
    // below delete the object, where an ordinary edit gets its earlier values back.
    ASSERT_EQ(m_db.edit_object(id, true, -1), OmErrC_ok);
    EXPECT_TRUE(m_db.object_edited());
    item->set_var_value("v", "changed", false);
    ASSERT_EQ(m_db.revert_object(id), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(m_db.object_edited());
    EXPECT_EQ(item->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(m_db.get_undo_operation(), "Cancel object creation");
}

TEST_F(StoreTest, RevertOfAnOrdinaryEditRestoresTheValues)
{
    DbTestItem* item = add_item(m_db, "before", "Add");
    ASSERT_EQ(m_db.edit_object(item->get_id(), false, -1), OmErrC_ok);
    item->set_var_value("v", "after", false);
    // An open edit blocks deletion. The refusal raises an error, which is cleared so that the
    // later checks of the raised text see only their own.
    EXPECT_TRUE(isomerr(m_db.delete_object(item->get_id(), ""))) << "locked by the edit";
    clear_errors();
    ASSERT_EQ(m_db.revert_object(item->get_id()), OmErrC_ok);
    EXPECT_EQ(item->get_var_value("v", false), "before");
    EXPECT_EQ(item->get_obj_state(), OmDBObject::E_StateNormal);
    EXPECT_TRUE(isomerr(m_db.edit_object(4242, false, -1)));
    EXPECT_EQ(last_raised().text, "Could not edit - Object ID 4242 not found.");
    EXPECT_EQ(m_db.edit_object(0, false, -1), OmErrC_ok) << "id 0 edits the database";
    // The edit opened on the database has to be closed again, so that none is left open when the
    // fixture unloads.
    EXPECT_EQ(m_db.commit_object(0, ""), OmErrC_ok);
}

TEST_F(StoreTest, AncestorsAndOrphans)
{
    DbTestItem* a = add_item(m_db, "a");
    DbTestItem* b = add_item(m_db, "b", "", a);
    DbTestItem* c = add_item(m_db, "c", "", b);
    EXPECT_TRUE(m_db.is_ancestor(c->get_id(), a->get_id()));
    EXPECT_TRUE(m_db.is_ancestor(c->get_id(), 0));
    // An object does not count as its own ancestor, although the walk up from it starts there.
    EXPECT_FALSE(m_db.is_ancestor(a->get_id(), a->get_id()));
    EXPECT_FALSE(m_db.is_ancestor(a->get_id(), c->get_id()));
    // A parent that is not there makes an orphan: deleted, under the database.
    ASSERT_EQ(m_db.change_id(*a, 70), OmErrC_ok);
    // Changes only the parent id held by b, from 70 to 71, a number no object has. The parent a
    // stays at 70, so the rebuild finds nothing for b to hang under.
    b->remap_id(70, 71);
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    EXPECT_EQ(b->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(b->get_parent_id(), 0);
    // Rebuilding twice lists nothing twice.
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    // Only a is counted. The orphan b now has parent id 0 too, but it is deleted and so is not
    // listed at the top.
    EXPECT_EQ(m_db.top_count(), 1);
}

TEST_F(StoreTest, CopiesRefuseALoopOfParents)
{
    // As a damaged file can hold it: a's parent id names its own grandchild.
    DbTestItem* a = add_item(m_db, "a");
    DbTestItem* b = add_item(m_db, "b", "", a);
    DbTestItem* c = add_item(m_db, "c", "", b);
    // Closes the ring: a has c as parent, c has b and b has a. A walk upwards from any of them
    // would not reach the database.
    a->remap_id(a->get_parent_id(), c->get_id());
    ASSERT_EQ(a->get_parent_id(), c->get_id());
    // Tries both ways of collecting children, the walk over the store and the index by parent.
    // Each has to notice the ring by itself and must hand out no half-built copy.
    for (bool through_index : {false, true}) {
        SCOPED_TRACE(through_index);
        OmDBObject* copy = nullptr;
        const int r = through_index ? m_db.copy_object_tree(b->get_id(), copy)
                                    : m_db.clone_object(b->get_id(), copy);
        EXPECT_TRUE(isomerr(r));
        EXPECT_EQ(copy, nullptr);
        EXPECT_NE(last_raised().text.find("is its own ancestor"), std::string::npos);
        clear_errors();
    }
}

TEST_F(StoreTest, DeletionRefusesALoopOfParents)
{
    // The same damage met by a delete: refused, where it used to recurse for
    // ever.
    DbTestItem* a = add_item(m_db, "a");
    DbTestItem* b = add_item(m_db, "b", "", a);
    DbTestItem* c = add_item(m_db, "c", "", b);
    a->remap_id(a->get_parent_id(), c->get_id());
    // Deletes from the middle of the ring, so following children downwards from b would come back
    // to b by way of c and a.
    EXPECT_TRUE(isomerr(m_db.delete_object(b->get_id(), "")));
    EXPECT_NE(last_raised().text.find("is its own ancestor"), std::string::npos);
    clear_errors();
}

} // namespace
