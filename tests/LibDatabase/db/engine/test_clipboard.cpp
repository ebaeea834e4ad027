// The object clipboard: pasting copies with new ids, moving cut objects,
// refusing to paste an object under itself, and the lists of places.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/engine/omdbclipboard.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/windowclipboard.h"

#include <string>
#include <vector>

namespace
{

// The tests start from one small tree, built in SetUp on a single recursive spec, and those that
// paste into it compare the outcome as text from tree(). The member pointers refer to objects that
// were handed to m_db, so nothing here deletes them.
class Clipboard : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        ASSERT_EQ(m_db.load("", false, "", false, false, false), OmErrC_ok) << last_raised().text;
        // Step is an array of Task inside Task itself, so each item built on this spec can take
        // any other as a Step child. It has to exist before the first call of item(), which falls
        // back on m_task.
        m_task = add_spec("Task", "$[Step] = ${Task}[];\n");
        // The items are numbered in the order they are made: root 1, first 2, second 3, grand 4,
        // target 5. The expected strings rely on these numbers, so an item added between them
        // would shift the results.
        m_root = item(&m_db, "");
        m_first = item(m_root, "Step");
        m_second = item(m_root, "Step");
        m_grand = item(m_first, "Step");
        m_target = item(&m_db, "");
    }
    void TearDown() override
    {
        // Cut marks are asked for through the static is_cut(), with an id and no clipboard, so
        // they are not tied to the WindowClipboard of one test. Cutting an empty list replaces
        // whatever a test left marked.
        WindowClipboard(m_db).cut({});
        DbCoreFixture::TearDown();
    }

    // Specs stand among the plain objects here, so pasting needs nothing
    // but their look-up by id.
    OmObjectSpec* add_spec(const std::string& name, const std::string& text)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        spec->set_text(text);
        int line = 0;
        EXPECT_EQ(spec->parse(&line), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(m_db.add_object(spec, &m_db, "DB:X", "", -1, "", -1), OmErrC_ok)
            << last_raised().text;
        return spec;
    }

    DbTestItem* item(OmDBObject* parent, const std::string& member_tag,
                     const OmObjectSpec* spec = nullptr)
    {
        auto* o = new DbTestItem;
        o->set_var_value("n", std::to_string(++m_count), false);
        EXPECT_EQ(
            m_db.add_object(o, parent, parent == &m_db ? "DB:X" : "CH", member_tag, -1, "", -1),
            OmErrC_ok)
            << last_raised().text;
        o->set_specid((spec != nullptr ? spec : m_task)->get_id());
        return o;
    }

    // The values "n" of the live children under a member tag, with their
    // own children in brackets.
    std::string tree(const OmDBObject& object, const std::string& tag) const
    {
        // The array does not manage its elements; a managing one would delete the children when it
        // goes out of scope.
        OmPtrArray<OmDBObject> children(false);
        object.get_children_by_mtag(tag, children);
        std::string out;
        for (const OmDBObject* child : children) {
            if (child->get_obj_state() == OmDBObject::E_StateDeleted) {
                continue;
            }
            out += child->get_var_by_tag("n", false)->get_value();
            // A space follows each object, inside brackets too. For the starting tree, first gives
            // "2", its child gives "4 " in brackets, and second gives "3 ", which makes "2(4 ) 3
            // ". The object passed in is not part of its own text.
            const std::string below = tree(*child, tag);
            if (!below.empty()) {
                out += "(" + below + ")";
            }
            out += " ";
        }
        return out;
    }

    DbTestDatabase m_db;
    OmObjectSpec* m_task = nullptr;
    DbTestItem* m_root = nullptr;
    DbTestItem* m_first = nullptr;
    DbTestItem* m_second = nullptr;
    DbTestItem* m_grand = nullptr;
    DbTestItem* m_target = nullptr;
    int m_count = 0;
};

TEST_F(Clipboard, PastingCopiesTwiceGivesTwoIndependentCopies)
{
    WindowClipboard clipboard(m_db);
    clipboard.copy({m_first->get_id()});
    EXPECT_TRUE(clipboard.clipboard_has_object());
    EXPECT_TRUE(clipboard.get_was_copied());
    // The variable is added after copy() but is expected in the pasted child, so the clipboard
    // must keep ids and read the objects only when pasting.
    m_grand->add_var(new OmVariable("extra", "kept", true));

    // Handed over as a managing array on purpose: do_paste has to switch that off, or the array
    // would delete objects that now belong to the database.
    OmPtrArray<OmDBObject> pasted(true);
    ASSERT_EQ(clipboard.do_paste(*m_target, pasted, "Step"), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(pasted.is_managed());
    ASSERT_EQ(pasted.size(), 1);
    OmDBObject* one = pasted[0];
    // The array is refilled, not appended to, so its size stays 1 and the first copy has to be
    // remembered in "one" beforehand.
    ASSERT_EQ(clipboard.do_paste(*m_target, pasted, "Step"), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(pasted.size(), 1);
    OmDBObject* two = pasted[0];

    EXPECT_EQ(tree(*m_target, "Step"), "2(4 ) 2(4 ) ");
    EXPECT_EQ(tree(*m_root, "Step"), "2(4 ) 3 ");
    EXPECT_NE(one->get_id(), m_first->get_id());
    EXPECT_NE(one->get_id(), two->get_id());
    EXPECT_EQ(one->get_parent(), m_target);
    EXPECT_EQ(one->get_specid(), m_task->get_id());
    // The copies' children are new objects too, with their values.
    OmPtrArray<OmDBObject> kids(false);
    one->get_children_by_mtag("Step", kids);
    ASSERT_EQ(kids.size(), 1);
    EXPECT_NE(kids[0]->get_id(), m_grand->get_id());
    EXPECT_EQ(kids[0]->get_parent(), one);
    EXPECT_EQ(kids[0]->get_var_value("extra", false), "kept");
    EXPECT_EQ(m_db.get_object_by_id(kids[0]->get_id()), kids[0]);
    EXPECT_GT(m_target->get_last_update(), m_first->get_last_update());
}

TEST_F(Clipboard, PastingAfterACutMovesTheObjects)
{
    WindowClipboard clipboard(m_db);
    clipboard.cut({m_first->get_id()});
    EXPECT_TRUE(OmDBClipboard::is_cut(m_first->get_id()));
    EXPECT_FALSE(OmDBClipboard::is_cut(m_second->get_id()));
    const int id = m_first->get_id();
    // A move makes no objects, so this count, the id and the pointer itself must all be the same
    // after the paste.
    const int objects = m_db.get_nobjects();

    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste(*m_target, pasted, "Step"), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0], m_first);
    EXPECT_EQ(m_first->get_id(), id);
    EXPECT_EQ(m_first->get_parent(), m_target);
    EXPECT_EQ(m_grand->get_parent(), m_first);
    EXPECT_EQ(tree(*m_target, "Step"), "2(4 ) ");
    EXPECT_EQ(tree(*m_root, "Step"), "3 ");
    EXPECT_EQ(m_db.get_nobjects(), objects);
    EXPECT_FALSE(OmDBClipboard::is_cut(id));
    EXPECT_FALSE(clipboard.get_was_copied());
}

TEST_F(Clipboard, PasteUnderItselfIsRefused)
{
    WindowClipboard clipboard(m_db);
    // The order matters: second could legally go under either parent tried below, and it comes
    // before root, which cannot. That it stays put shows that all objects are checked before the
    // first one is moved.
    clipboard.cut({m_second->get_id(), m_root->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    for (DbTestItem* under : {m_grand, m_root}) {
        // This refusal is a warning, while a missing spec or member tag further down is an error.
        EXPECT_TRUE(isomwarn(clipboard.do_paste(*under, pasted, "Step")));
        EXPECT_NE(last_raised().text.find("cannot be pasted under itself"), std::string::npos);
    }
    // Nothing moved, the first object on the clipboard included, and the
    // objects are still marked as cut.
    EXPECT_EQ(pasted.size(), 0);
    EXPECT_EQ(m_second->get_parent(), m_root);
    EXPECT_EQ(m_root->get_parent(), &m_db);
    EXPECT_EQ(tree(*m_root, "Step"), "2(4 ) 3 ");
    EXPECT_TRUE(OmDBClipboard::is_cut(m_root->get_id()));

    // Copies may go anywhere, below the original too.
    clipboard.copy({m_first->get_id()});
    ASSERT_EQ(clipboard.do_paste(*m_grand, pasted, "Step"), OmErrC_ok) << last_raised().text;
    // The copy holds the subtree as it was before the paste, so it does not contain itself: first
    // (2) holds grand (4), which now holds a copy of 2 with a copy of 4 that has no children.
    EXPECT_EQ(tree(*m_root, "Step"), "2(4(2(4 ) ) ) 3 ");
}

TEST_F(Clipboard, MissingSpecOrMemberTag)
{
    WindowClipboard clipboard(m_db);
    OmPtrArray<OmDBObject> pasted(false);
    clipboard.copy({m_first->get_id()});
    EXPECT_TRUE(isomerr(clipboard.do_paste(*m_target, pasted, "")));
    EXPECT_NE(last_raised().text.find("Missing spec or member tag."), std::string::npos);

    m_second->set_specid(-1);
    // The valid object comes first and is pasted before the one without a spec fails. Unlike the
    // check for pasting under itself, this error is met halfway and does not take back earlier
    // copies.
    clipboard.copy({m_first->get_id(), m_second->get_id()});
    EXPECT_TRUE(isomerr(clipboard.do_paste(*m_target, pasted, "Step")));
    // What was pasted before stays.
    EXPECT_EQ(pasted.size(), 1);
    EXPECT_EQ(tree(*m_target, "Step"), "2(4 ) ");
}

// A copy the database refuses (its container is missing under the new
// parent) is reported and never listed.
TEST_F(Clipboard, RefusedCopyIsReported)
{
    WindowClipboard clipboard(m_db);
    // root was added to the database's "DB:X" container, whereas children of items sit in "CH".
    // That is why this object is refused under target while first is accepted there.
    clipboard.copy({m_root->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    const int objects = m_db.get_nobjects();
    EXPECT_TRUE(isomerr(clipboard.do_paste(*m_target, pasted, "Step")));
    EXPECT_NE(last_raised().text.find("could not be located"), std::string::npos);
    EXPECT_EQ(pasted.size(), 0);
    // The count also covers root's descendants: a refused copy must leave none of its subtree
    // behind.
    EXPECT_EQ(m_db.get_nobjects(), objects);
    EXPECT_EQ(tree(*m_target, "Step"), "");
}

TEST_F(Clipboard, EmptyClipboardsAndVanishedIds)
{
    WindowClipboard clipboard(m_db);
    OmPtrArray<OmDBObject> pasted(false);
    EXPECT_FALSE(clipboard.clipboard_has_object());
    const long before = m_target->get_last_update();
    EXPECT_EQ(clipboard.do_paste(*m_target, pasted, "Step"), OmErrC_ok);
    EXPECT_EQ(pasted.size(), 0);
    // Even a paste that brings in nothing marks the parent as updated.
    EXPECT_GT(m_target->get_last_update(), before);

    // do_paste accepts an empty clipboard, but do_paste_as reports it as an error.
    EXPECT_TRUE(isomerr(clipboard.do_paste_as(*m_target, pasted, "Step", "Task")));
    EXPECT_NE(last_raised().text.find("No object on the clipboard."), std::string::npos);

    // No object has this id. Ids that no longer lead to an object are skipped without an error.
    clipboard.copy({99999});
    EXPECT_EQ(clipboard.do_paste(*m_target, pasted, "Step"), OmErrC_ok);
    EXPECT_EQ(pasted.size(), 0);
    EXPECT_EQ(tree(*m_target, "Step"), "");
}

TEST_F(Clipboard, PasteAsWithoutASpecNameSwitchesToCopying)
{
    WindowClipboard clipboard(m_db);
    clipboard.cut({m_first->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    // Without a spec name nothing is pasted and the call still succeeds, yet it has a lasting
    // effect: the clipboard goes from cut to copied and the cut mark is dropped, so first stays
    // under root in the next paste too.
    EXPECT_EQ(clipboard.do_paste_as(*m_target, pasted, "Step", ""), OmErrC_ok);
    EXPECT_EQ(pasted.size(), 0);
    EXPECT_TRUE(clipboard.get_was_copied());
    EXPECT_FALSE(OmDBClipboard::is_cut(m_first->get_id()));
    EXPECT_EQ(m_first->get_parent(), m_root);
    // The next paste copies.
    ASSERT_EQ(clipboard.do_paste(*m_target, pasted, "Step"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(tree(*m_target, "Step"), "2(4 ) ");
    EXPECT_EQ(m_first->get_parent(), m_root);
}

TEST_F(Clipboard, FinaliseSortsDescendingAndLabels)
{
    using Entry = OmDBClipboard::ListEntry;
    // Entries are written as spec, tag, label, but the result string prints tag, spec, label:
    // {"Task", "Step", ""} comes out as "Step/Task/Step".
    struct Case {
        std::vector<Entry> in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"Task", "Step", ""}}, "Step/Task/Step "},
        // One tag, several specs: the spec names.
        {{{"A", "Step", ""}, {"C", "Step", ""}, {"B", "Step", ""}}, "Step/C/C Step/B/B Step/A/A "},
        // Several tags: tag and spec.
        {{{"A", "Note", ""}, {"B", "Step", ""}}, "Step/B/Step (B) Note/A/Note (A) "},
        // One spec: the tags; a longer tag sorts first.
        {{{"A", "Ste", ""}, {"A", "Step", ""}}, "Step/A/Step Ste/A/Ste "},
    };
    for (const Case& c : cases) {
        // finalise_list sorts and labels in place, so it works on a copy of the constant case.
        std::vector<Entry> list = c.in;
        OmDBClipboard::finalise_list(list);
        std::string out;
        for (const Entry& e : list) {
            out += e.m_entryTag + "/" + e.m_entrySpec + "/" + e.m_entryLabel + " ";
        }
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(Clipboard, MatchingChildrenAreThePlacesEveryObjectFits)
{
    add_spec("Base", "");
    OmObjectSpec* a = add_spec("A", "inherits Base;\n");
    OmObjectSpec* b = add_spec("B", "inherits Base;\n");
    // One is a single slot, not an array, and therefore never shows up as a place to paste. The
    // other three take Base or A.
    OmObjectSpec* holder =
        add_spec("Holder", "$[Bases] = ${Base}[];\n$[As] = ${A}[];\n$[One] = ${Base};\n"
                           "$[More] = ${Base}[];\n");
    DbTestItem* parent = item(&m_db, "", holder);
    DbTestItem* ofA = item(&m_db, "", a);
    DbTestItem* ofB = item(&m_db, "", b);

    WindowClipboard clipboard(m_db);
    auto labels = [&]() {
        std::string out;
        for (const auto& e : clipboard.get_matching_children(*parent)) {
            out += e.m_entryTag + "/" + e.m_entrySpec + "/" + e.m_entryLabel + " ";
        }
        return out;
    };
    EXPECT_EQ(labels(), "");
    clipboard.copy({ofA->get_id()});
    // An object of A fits the Base arrays through inheritance and As directly. The list has
    // several tags and two specs, so the labels show both.
    EXPECT_EQ(labels(), "More/Base/More (Base) Bases/Base/Bases (Base) As/A/As (A) ");
    clipboard.copy({ofA->get_id(), ofB->get_id(), 99999});
    // B does not fit As, which leaves two places, both for Base, so the tag alone is label enough.
    // The unknown id does not count against a match.
    EXPECT_EQ(labels(), "More/Base/More Bases/Base/Bases ");
    ofB->set_specid(-1);
    // One object without a spec is enough to rule out every place, since a place must fit all of
    // them.
    EXPECT_EQ(labels(), "");
    clipboard.copy({ofA->get_id()});
    // root's spec offers only Step, which takes Task, and A does not inherit from Task.
    EXPECT_EQ(clipboard.get_matching_children(*m_root).size(), 0U);
    m_root->set_specid(-1);
    EXPECT_EQ(clipboard.get_matching_children(*m_root).size(), 0U);
}

TEST_F(Clipboard, PossibleChildrenOfAParentWithoutArrayRules)
{
    m_root->set_specid(-1);
    EXPECT_TRUE(OmDBClipboard::get_possible_children(m_db, *m_root).empty());
    // Here the parent does have a rule, but for a single child, so the list is as empty as for a
    // parent without a spec.
    OmObjectSpec* single = add_spec("Single", "$[Only] = ${Task};\n");
    m_root->set_specid(single->get_id());
    EXPECT_TRUE(OmDBClipboard::get_possible_children(m_db, *m_root).empty());
}

} // namespace
