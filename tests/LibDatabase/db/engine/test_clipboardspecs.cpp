// Pasting where specs matter: a pasted object that does not fit its new
// slot is re-typed, mandatory and add-create children are made, variables
// come from the spec, values that read the new parent are brought up to
// date, and a parent that lost its mandatory child gets a new one. After
// every paste the database is in line with its specs: applying them all
// again changes nothing.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/engine/omdbclipboard.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDatabase/db/windowclipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A stored item that may hold children and knows how many it holds.
class PasteItem : public DbTestItem
{
public:
    PasteItem() { register_omobject(); }
    // While the base part is being built, a virtual call cannot reach this class's
    // register_omobject, so each constructor calls it itself, the copying one included.
    PasteItem(const PasteItem& other) : DbTestItem(other) { register_omobject(); }
    void register_omobject() override { register_objectname<PasteItem>("PasteItem"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<PasteItem>(out, from, "PasteItem");
    }
    bool allow_children() const override { return true; }
    using OmDBObject::get_sysvalue;
    std::string get_sysvalue(const std::string& name, const std::string& assoc) const override
    {
        // Counted afresh at each request, so the value follows every paste into or out of this
        // object. Other names go on to OmDBObject.
        if (name == "Kids") {
            return std::to_string(children());
        }
        return OmDBObject::get_sysvalue(name, assoc);
    }
};

// Every spec gets the system value "Kids"; mandatory slots are filled with
// new items, each made counted.
class PasteDatabase : public DbTestDatabase
{
public:
    using DbTestDatabase::DbTestDatabase;
    int create_object(OmDBObject* parent, const std::string& member_tag, int spec_id,
                      OmDBObject** out) override
    {
        // Only objects made through this call are counted. Copies made by a paste do not pass
        // here, which lets the tests tell a copied child from one created to fill a slot.
        ++m_created;
        auto* item = new PasteItem;
        const int r =
            add_object(item, parent, parent == this ? "DB:X" : "CH", member_tag, spec_id, "", -1);
        if (out != nullptr) {
            *out = item;
        }
        return r;
    }
    int add_sysquants(OmObjectSpec& spec) override
    {
        // This gives each spec a Kids variable, whose value comes from PasteItem::get_sysvalue.
        // Labels can then depend on how many children the parent has.
        spec.add_varspec(
            new OmVarSpec("Kids", "", false, false, true, false, false, OmVarSpec::E_None, ""));
        return OmErrC_ok;
    }
    int m_created = 0;
};

class ClipboardSpecs : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        omclassindex()->add_library("tests/clipboardspecs", [](OmObjectIndex& index) {
            index.add<PasteItem>("PasteItem");
        });
        m_file = path("paste.omp");
        dbcore_make_project(m_file);
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
        spec("Piece", "$<Colour> = init(\"red\");\n");
        // Label reads its own Size and the parent's Name and Kids, as in "small of box with 2". It
        // goes stale when the object moves, and also when a sibling is added or removed. Part is a
        // mandatory single child.
        spec("Kid", "$<Size> = init(\"small\");\n"
                    "$<Label> = eval(\"$<Size> of $<^Name> with $<^Kids>\");\n"
                    "$[Part] = ${Piece};\n");
        spec("Toy", "inherits Kid;\n$<Noise> = init(\"beep\");\n");
        spec("Stranger", "$<Odd> = init(\"yes\");\n");
        // Extra is an array that starts with one Piece, and Must is a mandatory Kid slot filled
        // with a Toy. A new Box therefore brings three objects: the Piece, the Toy and the Toy's
        // own Part.
        spec("Box", "$<Name> = init(\"box\");\n$[Kid] = ${Kid}[];\n$[Extra] = ${Piece}[^];\n"
                    "$[Must] = ${Kid=Toy};\n");
        spec("Shelf",
             "$<Name> = init(\"shelf\");\n$[Kid] = ${Kid}[];\n$[Loose] = ${Stranger}[];\n");
        ASSERT_EQ(m_db.parse_objectspecs(false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok) << last_raised().text;
        // Adding an object with its spec id makes its children at once, so ids run depth first:
        // box 9 with 10 to 12, shelf 13, kid 14 with 15, stranger 16. The expected texts depend on
        // this order of calls.
        m_box = add("Box", &m_db, "");
        m_shelf = add("Shelf", &m_db, "");
        m_kid = add("Kid", m_shelf, "Kid");
        m_stranger = add("Stranger", m_shelf, "Loose");
        // The stranger joins the shelf after the kid, whose Label reads the shelf's Kids. Applying
        // the specs again settles such values before a test starts.
        ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok) << last_raised().text;
        // Building the fixture created children too; from here on the counter shows only what a
        // paste makes.
        m_db.m_created = 0;
    }
    void TearDown() override
    {
        WindowClipboard(m_db).cut({});
        m_db.set_filename("");
        // m_db is a member and is destroyed only after TearDown, so it is emptied here, before the
        // base fixture is taken down.
        m_db.unload();
        DbCoreFixture::TearDown();
    }

    void spec(const std::string& name, const std::string& text)
    {
        auto* s = new OmObjectSpec;
        s->set_name(name);
        s->set_text(text);
        ASSERT_EQ(m_db.add_objectspec(s), OmErrC_ok) << last_raised().text;
    }
    OmDBObject* add(const std::string& spec_name, OmDBObject* parent, const std::string& tag)
    {
        auto* item = new PasteItem;
        // The spec id goes in with the call, so mandatory children are made during the add itself.
        const int r = m_db.add_object(item, parent, parent == &m_db ? "DB:X" : "CH", tag,
                                      m_db.get_objectspec_id_for_name(spec_name), "", -1);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        return item;
    }

    // Every live object that takes specs, in store order: id, parent, member
    // tag, spec and variables.
    std::string state() const
    {
        std::string out;
        for (int i = 1; i < m_db.get_nobjects(); ++i) {
            const OmDBObject* o = m_db.get_object_by_index(i);
            // Leaves out objects that take no spec, and deleted ones, which can still be in the
            // store.
            if (!o->uses_spec() || o->get_obj_state() == OmDBObject::E_StateDeleted) {
                continue;
            }
            const OmObjectSpec* s = m_db.get_objectspec_by_id(o->get_specid());
            // An object directly under the database shows parent 0 and an empty member tag, as in
            // "9<0 :Box". A spec id that leads to no spec is shown as "-".
            out += std::to_string(o->get_id()) + "<" + std::to_string(o->get_parent_id()) + " " +
                   o->get_member_tag() + ":" + (s != nullptr ? s->get_name() : "-");
            // Variables are listed in stored order, so the text also tells in which order they
            // were added, for example when an object was given a second spec.
            for (int v = 0; v < o->get_nvars(false); ++v) {
                const OmVariable* var = o->get_var_by_index(v, false);
                out += " " + var->get_tag() + "=" + var->get_value();
            }
            out += "\n";
        }
        return out;
    }

    // The paste left the database in line: applying every spec again
    // neither creates nor changes anything.
    void expect_in_line()
    {
        const std::string before = state();
        // This overwrites the count of the paste, so a test has to check m_created before calling
        // here.
        m_db.m_created = 0;
        ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(m_db.m_created, 0);
        EXPECT_EQ(state(), before);
    }

    std::string m_file;
    PasteDatabase m_db{"Zizev"};
    OmDBObject* m_box = nullptr;
    OmDBObject* m_shelf = nullptr;
    OmDBObject* m_kid = nullptr;
    OmDBObject* m_stranger = nullptr;
};

} // namespace

TEST_F(ClipboardSpecs, TheDatabaseBeforeAnyPaste)
{
    // Kids counts direct children only: the box has 10 and 11, while 12 belongs to the Toy. A Toy
    // lists its own Noise before the Size and Label inherited from Kid.
    EXPECT_EQ(state(), "9<0 :Box Kids=2 Name=box\n"
                       "10<9 Extra:Piece Kids=0 Colour=red\n"
                       "11<9 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 2\n"
                       "12<11 Part:Piece Kids=0 Colour=red\n"
                       "13<0 :Shelf Kids=2 Name=shelf\n"
                       "14<13 Kid:Kid Kids=1 Size=small Label=small of shelf with 2\n"
                       "15<14 Part:Piece Kids=0 Colour=red\n"
                       "16<13 Loose:Stranger Kids=0 Odd=yes\n");
}

TEST_F(ClipboardSpecs, CopiedMisfitIsRetypedWithItsMandatoryChild)
{
    WindowClipboard clipboard(m_db);
    clipboard.copy({m_stranger->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste(*m_box, pasted, "Kid"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_undo_operation(), "Paste objects");
    // The copy 17 becomes a Kid because Stranger does not fit the slot. It keeps Odd, gains Size
    // and Label, and needs a Part, the one object created (18). The box goes from 2 to 3 children,
    // so the Label of its Toy 11 changes as well, though that object was not pasted.
    EXPECT_EQ(m_db.m_created, 1);
    EXPECT_EQ(state(), "9<0 :Box Kids=3 Name=box\n"
                       "10<9 Extra:Piece Kids=0 Colour=red\n"
                       "11<9 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 3\n"
                       "12<11 Part:Piece Kids=0 Colour=red\n"
                       "13<0 :Shelf Kids=2 Name=shelf\n"
                       "14<13 Kid:Kid Kids=1 Size=small Label=small of shelf with 2\n"
                       "15<14 Part:Piece Kids=0 Colour=red\n"
                       "16<13 Loose:Stranger Kids=0 Odd=yes\n"
                       "17<9 Kid:Kid Kids=1 Odd=yes Size=small Label=small of box with 3\n"
                       "18<17 Part:Piece Kids=0 Colour=red\n");
    expect_in_line();
}

TEST_F(ClipboardSpecs, CopiedKidReadsItsNewParent)
{
    WindowClipboard clipboard(m_db);
    clipboard.copy({m_kid->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste(*m_box, pasted, "Kid"), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(clipboard.do_paste(*m_box, pasted, "Kid"), OmErrC_ok) << last_raised().text;
    // Nothing is created, since each copy brings along a copy of the kid's own Part. The second
    // paste must also refresh the first copy: 11, 17 and 19 all read "with 4".
    EXPECT_EQ(m_db.m_created, 0);
    EXPECT_EQ(state(), "9<0 :Box Kids=4 Name=box\n"
                       "10<9 Extra:Piece Kids=0 Colour=red\n"
                       "11<9 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 4\n"
                       "12<11 Part:Piece Kids=0 Colour=red\n"
                       "13<0 :Shelf Kids=2 Name=shelf\n"
                       "14<13 Kid:Kid Kids=1 Size=small Label=small of shelf with 2\n"
                       "15<14 Part:Piece Kids=0 Colour=red\n"
                       "16<13 Loose:Stranger Kids=0 Odd=yes\n"
                       "17<9 Kid:Kid Kids=1 Size=small Label=small of box with 4\n"
                       "18<17 Part:Piece Kids=0 Colour=red\n"
                       "19<9 Kid:Kid Kids=1 Size=small Label=small of box with 4\n"
                       "20<19 Part:Piece Kids=0 Colour=red\n");
    expect_in_line();
}

TEST_F(ClipboardSpecs, CopiesPastedAsASpecGetItsChildren)
{
    WindowClipboard clipboard(m_db);
    clipboard.copy({m_stranger->get_id(), m_kid->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste_as(*m_shelf, pasted, "Kid", "Box"), OmErrC_ok)
        << last_raised().text;
    // The copies are first made Boxes, then turned into Kids because Box does not fit the slot;
    // what Box gave them stays. Each gets an Extra, a Must and that Toy's Part (18 to 20 and 23 to
    // 25), which makes six. The stranger's copy also lacks a Part, the seventh, while the kid's
    // copy brought its own (22). That last Part has id 26, so the change to Kid comes after both
    // copies are in.
    EXPECT_EQ(m_db.m_created, 7);
    EXPECT_EQ(state(),
              "9<0 :Box Kids=2 Name=box\n"
              "10<9 Extra:Piece Kids=0 Colour=red\n"
              "11<9 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 2\n"
              "12<11 Part:Piece Kids=0 Colour=red\n"
              "13<0 :Shelf Kids=4 Name=shelf\n"
              "14<13 Kid:Kid Kids=1 Size=small Label=small of shelf with 4\n"
              "15<14 Part:Piece Kids=0 Colour=red\n"
              "16<13 Loose:Stranger Kids=0 Odd=yes\n"
              "17<13 Kid:Kid Kids=3 Odd=yes Name=box Size=small Label=small of shelf with 4\n"
              "18<17 Extra:Piece Kids=0 Colour=red\n"
              "19<17 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 3\n"
              "20<19 Part:Piece Kids=0 Colour=red\n"
              "21<13 Kid:Kid Kids=3 Size=small Label=small of shelf with 4 Name=box\n"
              "22<21 Part:Piece Kids=0 Colour=red\n"
              "23<21 Extra:Piece Kids=0 Colour=red\n"
              "24<21 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 3\n"
              "25<24 Part:Piece Kids=0 Colour=red\n"
              "26<17 Part:Piece Kids=0 Colour=red\n");
    expect_in_line();
}

TEST_F(ClipboardSpecs, ACutMandatoryChildIsMadeAgain)
{
    WindowClipboard clipboard(m_db);
    clipboard.cut({m_box->get_child_by_mtag("Must")->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste(*m_shelf, pasted, "Kid"), OmErrC_ok) << last_raised().text;
    // Toy inherits Kid, so object 11 fits the new slot and keeps its spec and id; only its parent
    // and member tag change. The box has lost its Must and gets a new Toy 17 with Part 18, which
    // brings it back to 2 children.
    EXPECT_EQ(m_db.m_created, 2);
    EXPECT_EQ(state(), "9<0 :Box Kids=2 Name=box\n"
                       "10<9 Extra:Piece Kids=0 Colour=red\n"
                       "11<13 Kid:Toy Kids=1 Noise=beep Size=small Label=small of shelf with 3\n"
                       "12<11 Part:Piece Kids=0 Colour=red\n"
                       "13<0 :Shelf Kids=3 Name=shelf\n"
                       "14<13 Kid:Kid Kids=1 Size=small Label=small of shelf with 3\n"
                       "15<14 Part:Piece Kids=0 Colour=red\n"
                       "16<13 Loose:Stranger Kids=0 Odd=yes\n"
                       "17<9 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 2\n"
                       "18<17 Part:Piece Kids=0 Colour=red\n");
    expect_in_line();
}

TEST_F(ClipboardSpecs, CutObjectsPastedAsASpec)
{
    WindowClipboard clipboard(m_db);
    clipboard.cut({m_stranger->get_id(), m_kid->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste_as(*m_box, pasted, "Kid", "Toy"), OmErrC_ok) << last_raised().text;
    // Toy fits the Kid slot, so no second change of spec follows, unlike with Box above. The kid
    // arrives with its Part and only the stranger needs one. Nothing is made again on the shelf,
    // because both objects came from array slots.
    EXPECT_EQ(m_db.m_created, 1);
    EXPECT_EQ(state(),
              "9<0 :Box Kids=4 Name=box\n"
              "10<9 Extra:Piece Kids=0 Colour=red\n"
              "11<9 Must:Toy Kids=1 Noise=beep Size=small Label=small of box with 4\n"
              "12<11 Part:Piece Kids=0 Colour=red\n"
              "13<0 :Shelf Kids=0 Name=shelf\n"
              "14<9 Kid:Toy Kids=1 Size=small Label=small of box with 4 Noise=beep\n"
              "15<14 Part:Piece Kids=0 Colour=red\n"
              "16<9 Kid:Toy Kids=1 Odd=yes Noise=beep Size=small Label=small of box with 4\n"
              "17<16 Part:Piece Kids=0 Colour=red\n");
    expect_in_line();
}

TEST_F(ClipboardSpecs, APasteLeavesObjectsElsewhereAlone)
{
    // Given a spec behind the database's back: not in line, and not the
    // paste's business.
    OmDBObject* aside = add("Stranger", m_shelf, "Loose");
    // Only the id is changed, so the object has neither the Size nor the Part that a Kid needs.
    // Applying all specs would supply them, which is why this test does not end with
    // expect_in_line().
    aside->set_specid(m_db.get_objectspec_id_for_name("Kid"));
    // Taken after the spec id was changed, so any later difference can only come from the paste.
    const long stamp = aside->get_last_update();
    WindowClipboard clipboard(m_db);
    clipboard.copy({m_kid->get_id()});
    OmPtrArray<OmDBObject> pasted(false);
    ASSERT_EQ(clipboard.do_paste(*m_box, pasted, "Kid"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(aside->get_last_update(), stamp);
    EXPECT_EQ(aside->get_var_by_tag("Size", false), nullptr);
    EXPECT_EQ(aside->get_child_by_mtag("Part"), nullptr);
}
