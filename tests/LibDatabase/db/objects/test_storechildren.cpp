// The store's index of children by parent: after every kind of change the
// children it gives must be the ones a walk over the whole store finds, and
// a move must leave every container as a rebuild of the whole tree would.
#include "LibDatabase/db/savetest.h"

#include <functional>

namespace
{

// "value<parent value" for the copy and its children, depth first.
void copied_tree(OmDBObject& object, std::vector<std::string>& out)
{
    // An entry is the value and the number of direct children, such as "q/2", "q1/0", "stray/0".
    // With the counts, the flat list fixes the nesting as well as the order, so equal lists mean
    // equal trees.
    out.push_back(object.get_var_value("v", false) + "/" +
                  std::to_string(object.get_nmanaged_children()));
    for (int i = 0; i < object.get_nmanaged_children(); ++i) {
        copied_tree(*const_cast<OmDBObject*>(object.get_managed_child(i)), out);
    }
}

// Every object's containers with the ids they list, in order.
std::string containers_of(const OmDatabase& db)
{
    // Writes one line per container: object 5 whose container CH lists 6 and 7 gives "5:CH=6,7,".
    // Empty containers get a line too, and the ids keep their order, so comparing two texts also
    // catches a child filed in the wrong place.
    std::ostringstream out;
    for (int i = 0; i < db.get_nobjects(); ++i) {
        const OmDBObject* object = db.get_object_by_index(i);
        for (int c = 0; c < object->get_ncontainers(); ++c) {
            const OmDBContainerBase* container = object->get_container_by_index(c);
            std::vector<OmDBObject*> listed;
            container->append_all(listed);
            out << object->get_id() << ":" << container->get_tag() << "=";
            for (const OmDBObject* o : listed) {
                out << o->get_id() << ",";
            }
            out << "\n";
        }
    }
    return out.str();
}

// Fixture with a small tree: p holds p1, p2 and p3, p2 holds p2a, and q holds q1. Tests change it
// and then compare what the index of children gives with what a walk over the store gives. Objects
// are looked up by value, since pointers do not last through undo or a load.
class StoreChildrenTest : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        open(m_db, path("plan.omp"));
        m_p = add_item(m_db, "p");
        m_q = add_item(m_db, "q");
        for (const char* v : {"p1", "p2", "p3"}) {
            add_item(m_db, v, "", m_p);
        }
        add_item(m_db, "q1", "", m_q);
        add_item(m_db, "p2a", "", find("p2"));
        // Closes the building of the tree as an operation of its own, apart from the changes a
        // test makes afterwards.
        ASSERT_EQ(m_db.complete_operation("Start"), OmErrC_ok);
    }
    void TearDown() override
    {
        m_db.set_filename("");
        m_db.unload();
        SaveFixture::TearDown();
    }

public:
    // Reached from the steps of the table below.

    OmDBObject* find(const std::string& value)
    {
        // Starts at 1 because index 0 is the database itself. Deleted objects keep their place and
        // their values, so they are passed over by state. The first match in store order wins, and
        // null means that no live object has the value.
        for (int i = 1; i < m_db.get_nobjects(); ++i) {
            OmDBObject* o = m_db.get_object_by_index(i);
            if (o->get_obj_state() != OmDBObject::E_StateDeleted &&
                o->get_var_value("v", false) == value) {
                return o;
            }
        }
        return nullptr;
    }

    // The copy through the index against the copy through a walk.
    void expect_same_children(const std::string& value, const std::string& note)
    {
        OmDBObject* object = find(value);
        ASSERT_NE(object, nullptr) << note;
        OmDBObject* indexed = nullptr;
        OmDBObject* walked = nullptr;
        // The two copies are made from the same state, one after the other. A change the index did
        // not hear of shows as a difference between them, in which children there are or in their
        // order.
        ASSERT_EQ(m_db.copy_object_tree(object->get_id(), indexed), OmErrC_ok) << note;
        ASSERT_EQ(m_db.clone_object(object->get_id(), walked), OmErrC_ok) << note;
        std::vector<std::string> a;
        std::vector<std::string> b;
        copied_tree(*indexed, a);
        copied_tree(*walked, b);
        // Neither copy enters the store, so both are freed here; the lists made from them hold
        // only strings.
        delete indexed;
        delete walked;
        EXPECT_EQ(a, b) << note;
    }
    void expect_all_same(const std::string& note)
    {
        for (const char* v : {"p", "q", "p1", "p2", "p3", "q1", "p2a"}) {
            // A value can be gone after a deletion or an undo. It is skipped, so the same list
            // serves for all steps.
            if (find(v) != nullptr) {
                expect_same_children(v, note + " under " + v);
            }
        }
    }

    // Public because the steps reach it through a StoreChildrenTest reference, and C++ does not
    // let a derived test class use protected members through a reference to its base.
    DbTestDatabase m_db{"Zizev"};
    // Until the first undo: that reads every object afresh.
    DbTestItem* m_p = nullptr;
    DbTestItem* m_q = nullptr;
};

TEST_F(StoreChildrenTest, ChildrenAreFoundAfterEveryKindOfChange)
{
    struct Step {
        const char* note;
        std::function<void(StoreChildrenTest&)> change;
    };
    // The steps run in order on one database and build on each other; moving one changes what the
    // later ones find. The first changes nothing and only asks, so that the changes after it meet
    // an index already in use.
    const Step steps[] = {
        {"first question", [](StoreChildrenTest&) {}},
        {"added", [](StoreChildrenTest& t) { add_item(t.m_db, "q2", "", t.find("q")); }},
        {"added at the top", [](StoreChildrenTest& t) { add_item(t.m_db, "r"); }},
        {"parent set on the object",
         [](StoreChildrenTest& t) {
             // Setting the parent on the object tells the database, but the containers follow only
             // with the rebuild on the next line. The steps that use reparent and move_object need
             // no such call.
             ASSERT_EQ(t.find("p3")->set_parent(t.find("q"), "CH", "", &t.m_db), OmErrC_ok);
             ASSERT_EQ(t.m_db.resolve_containers(), OmErrC_ok);
         }},
        {"reparented",
         [](StoreChildrenTest& t) {
             ASSERT_EQ(t.m_db.reparent(t.find("p1"), t.find("q"), ""), OmErrC_ok);
         }},
        {"moved back and forth",
         [](StoreChildrenTest& t) {
             // Three moves with no question in between: p1 leaves q, returns and leaves again. An
             // index that noted a child twice or kept an old entry would show it here.
             ASSERT_EQ(t.m_db.move_object(t.find("p1"), t.find("p"), ""), OmErrC_ok);
             ASSERT_EQ(t.m_db.move_object(t.find("p1"), t.find("q"), ""), OmErrC_ok);
             ASSERT_EQ(t.m_db.move_object(t.find("p1"), t.find("p"), ""), OmErrC_ok);
         }},
        {"deleted",
         [](StoreChildrenTest& t) {
             ASSERT_EQ(t.m_db.delete_object(t.find("q1")->get_id(), "Delete"), OmErrC_ok);
         }},
        {"renumbered",
         [](StoreChildrenTest& t) {
             // The renumbered p2 goes to the end of the store, behind p3, and p2a has to be found
             // under its new id.
             ASSERT_EQ(t.m_db.change_id(*t.find("p2"), t.m_db.next_id() + 3), OmErrC_ok);
         }},
        {"merged",
         [](StoreChildrenTest& t) {
             ASSERT_EQ(t.m_db.merge_objects(t.find("p")->get_id(), t.find("r")->get_id()),
                       OmErrC_ok);
         }},
        {"operation done",
         [](StoreChildrenTest& t) { ASSERT_EQ(t.m_db.complete_operation("Moves"), OmErrC_ok); }},
        {"undone", [](StoreChildrenTest& t) { ASSERT_EQ(t.m_db.undo(), OmErrC_ok); }},
        {"undone twice", [](StoreChildrenTest& t) { ASSERT_EQ(t.m_db.undo(), OmErrC_ok); }},
        {"redone", [](StoreChildrenTest& t) { ASSERT_EQ(t.m_db.redo(), OmErrC_ok); }},
        {"read back from its record",
         [](StoreChildrenTest& t) {
             // A record naming another parent read into a stored object, as
             // a journal replay does.
             OmDBObject* p2a = t.find("p2a");
             // A copy outside the store. Giving it another parent without a database leaves the
             // store untouched, so only the written record carries the change.
             DbTestItem elsewhere(*static_cast<DbTestItem*>(p2a));
             ASSERT_EQ(elsewhere.set_parent(t.find("q"), "CH", "", nullptr), OmErrC_ok);
             std::ostringstream record;
             ASSERT_EQ(elsewhere.write_class(record, -1), OmErrC_ok);
             // Asks for the children of q just before the read. The index then holds an answer
             // without p2a, and keeping that answer after the read would be caught.
             t.expect_same_children("q", "before the read");
             std::istringstream in(record.str());
             ASSERT_EQ(p2a->read_class(in, -1), OmErrC_ok) << last_raised().text;
             ASSERT_EQ(p2a->get_parent_id(), t.find("q")->get_id());
             ASSERT_EQ(t.m_db.resolve_containers(), OmErrC_ok);
         }},
    };
    for (const Step& step : steps) {
        step.change(*this);
        // A failed ASSERT inside a step leaves only that lambda. Without this check the loop would
        // go on with a tree that was changed halfway.
        if (HasFatalFailure()) {
            return;
        }
        expect_all_same(step.note);
    }
}

TEST_F(StoreChildrenTest, AParentChangeNoDatabaseHeardOfIsNotMissed)
{
    expect_all_same("before");
    // An object of the store that knows no database: its new parent reaches
    // no index, which must notice and look again.
    auto* stray = new DbTestItem;
    stray->set_var_value("v", "stray", false);
    ASSERT_EQ(m_db.add_object(stray, nullptr, "", "", -1, "", -1), OmErrC_ok);
    // Has the index answer for q before the stray gets its parent, so that there is an older
    // answer which must not be given again.
    expect_same_children("q", "added without a parent");
    ASSERT_EQ(stray->set_parent(m_q, "CH", "", nullptr), OmErrC_ok);
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    OmDBObject* copy = nullptr;
    ASSERT_EQ(m_db.copy_object_tree(m_q->get_id(), copy), OmErrC_ok);
    std::vector<std::string> tree;
    copied_tree(*copy, tree);
    delete copy;
    // Compared with a written-out list and not with the walk: the stray must be there, after q1,
    // because it was added to the store later.
    EXPECT_EQ(tree, (std::vector<std::string>{"q/2", "q1/0", "stray/0"}));
}

TEST_F(StoreChildrenTest, ChildrenAreFoundAfterALoad)
{
    expect_all_same("before");
    ASSERT_EQ(m_db.save(true, true, true), OmErrC_ok) << last_raised().text;
    m_db.unload();
    ASSERT_EQ(m_db.load(path("plan.omp"), false, "", false, false, false), OmErrC_ok)
        << last_raised().text;
    // Unloading ends the life of the old objects, so both pointers are fetched again before they
    // are used.
    m_p = static_cast<DbTestItem*>(find("p"));
    m_q = static_cast<DbTestItem*>(find("q"));
    expect_all_same("after the load");
    ASSERT_EQ(m_db.move_object(find("p2"), m_q, ""), OmErrC_ok);
    expect_all_same("after a move");
}

TEST_F(StoreChildrenTest, AMoveFilesEveryContainerAsARebuildWould)
{
    auto* stray_tag = add_item(m_db, "z", "", m_q);
    // The items have no container tagged ZZ, so z belongs to q by parent id but is listed nowhere.
    // Moving it must not make it appear in a container.
    ASSERT_EQ(stray_tag->set_parent(m_q, "ZZ", "", &m_db), OmErrC_ok);
    ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
    struct Move {
        const char* object;
        const char* to;
    };
    // Between siblings, back, under a grandchild, a child filed in no
    // container, to the top level and down again, a top-level object down
    // and up again.
    const Move moves[] = {{"p2", "q"},  {"p2", "p"}, {"p1", "p2a"}, {"z", "p"}, {"p3", ""},
                          {"p3", "q1"}, {"z", "q"},  {"q", "p"},    {"q", ""}};
    for (const Move& move : moves) {
        // An empty target stands for the top level, where the database itself is the parent.
        OmDBObject* to = move.to[0] == '\0' ? static_cast<OmDBObject*>(&m_db) : find(move.to);
        ASSERT_EQ(m_db.move_object(find(move.object), to, ""), OmErrC_ok) << move.object;
        // Taken before the rebuild, which would put right whatever the move left wrong. As the
        // next move starts from rebuilt containers, a mismatch belongs to the move named in the
        // message.
        const std::string moved = containers_of(m_db);
        ASSERT_EQ(m_db.resolve_containers(), OmErrC_ok);
        EXPECT_EQ(moved, containers_of(m_db)) << move.object << " to " << move.to;
        EXPECT_EQ(find(move.object)->get_parent(), to);
    }
    expect_all_same("after the moves");
}

} // namespace
