// Importing one ririz into another that already holds people, groups,
// events and prayers: the imported objects get new ids, and every reference
// they keep among themselves follows, whichever class keeps it.
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omdbscriptengineqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "ririztest.h"

#include <vector>

namespace
{

// One of each object that refers to others, all named by the word given.
struct Circle {
    // Plain pointers that Circle does not delete. The tests below drop the returned struct and
    // look the objects up again by name.
    OmDPerson* person = nullptr;
    OmDGroup* group = nullptr;
    OmDPrayerType* type = nullptr;
    OmDEvent* event = nullptr;
    OmDPrayer* prayer = nullptr;
};

// make_circle builds five objects that refer to each other and share a word in their names.
// expect_whole finds them by that word and checks each reference against the id its target has
// now. So no test has to know the ids an import hands out.
class RirizImportTest : public RirizFixture
{
protected:
    // An object has an id to refer to only once it is in the ririz, so person, group and type are
    // all added before the first reference is set. Person and group point at each other, which
    // rules out finishing one before the other exists.
    static Circle make_circle(ZaZorad& ririz, const std::string& word)
    {
        Circle c;
        EXPECT_EQ(ririz.person().add_person(c.person, word + " Person"), OmErrC_ok);
        EXPECT_EQ(ririz.person().add_group(c.group), OmErrC_ok);
        c.group->set_summary(word + " Group");
        c.type = new OmDPrayerType;
        EXPECT_EQ(ririz.add_module_object(c.type, &ririz, ZaZorad::C_TypeTag, ""), OmErrC_ok);
        // A prayer type is told apart by its variable v, not by a summary. expect_whole reads the
        // same variable to find it.
        c.type->set_var_value("v", word + " Type", false);
        c.person->set_groups({c.group->get_id()});
        // The e-mail list of a group holds ids of persons, not addresses, so an import has to
        // renumber it too.
        c.group->set_email({c.person->get_id()});
        c.group->set_prayertype(c.type->get_id());
        EXPECT_EQ(ririz.eventE().add_event(&ririz, c.event), OmErrC_ok);
        c.event->set_summary(word + " Event");
        c.event->set_person(c.person->get_id());
        c.prayer = new OmDPrayer;
        EXPECT_EQ(
            ririz.add_module_object(c.prayer, &ririz, ZaZorad::C_PrayerTag, ZaZorad::C_PrayerSpec),
            OmErrC_ok);
        c.prayer->set_summary(word + " Prayer");
        c.prayer->set_person(c.person->get_id());
        c.prayer->set_prayergroup(c.group->get_id());
        // Ends the operation after the last reference is set, so the circle is complete when it is
        // exported or imported into.
        EXPECT_EQ(ririz.complete_operation("Circle"), OmErrC_ok);
        return c;
    }

    // The one live object of class T whose name (as name_of reads it) is the
    // text.
    template <class T, class Name>
    static T* find(const ZaZorad& ririz, const std::string& name, Name name_of)
    {
        T* found = nullptr;
        // Starts at 1, so the object at index 0 is no candidate.
        for (int i = 1; i < ririz.get_nobjects(); ++i) {
            auto* object = dynamic_cast<T*>(ririz.get_object_by_index(i));
            // The cast gives null for an object of another class and for an empty place alike.
            // Deleted objects are passed over by their state, because the index can still return
            // them.
            if (object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted &&
                name_of(*object) == name) {
                // A second match fails the test but does not end the walk, and the later object is
                // the one returned.
                EXPECT_EQ(found, nullptr) << "two objects named " << name;
                found = object;
            }
        }
        return found;
    }
    // For classes named by their summary. Persons and prayer types need the form above, with a
    // name_of of their own.
    template <class T> static T* find(const ZaZorad& ririz, const std::string& summary)
    {
        return find<T>(ririz, summary, [](T& o) { return o.get_summary(); });
    }

    // Checks that the circle named by the word refers only to itself.
    static void expect_whole(const ZaZorad& ririz, const std::string& word)
    {
        SCOPED_TRACE(word);
        const OmDPerson* person =
            find<OmDPerson>(ririz, word + " Person", [](OmDPerson& p) { return p.get_name(); });
        const OmDGroup* group = find<OmDGroup>(ririz, word + " Group");
        const OmDPrayerType* type =
            find<OmDPrayerType>(ririz, word + " Type", [](OmDPrayerType& t) {
                return t.get_var_value("v", false, false);
            });
        const OmDEvent* event = find<OmDEvent>(ririz, word + " Event");
        const OmDPrayer* prayer = find<OmDPrayer>(ririz, word + " Prayer");
        // Ends only this function when an object is missing, before the pointers are used below.
        // The calling test goes on.
        ASSERT_TRUE(person && group && type && event && prayer);
        // The whole list is compared, so an extra id fails as well as a wrong one.
        EXPECT_EQ(person->get_groups(), std::vector<int>{group->get_id()});
        EXPECT_EQ(group->get_email(), std::vector<int>{person->get_id()});
        EXPECT_EQ(group->get_prayertype(), type->get_id());
        EXPECT_EQ(event->get_person(), person->get_id());
        EXPECT_EQ(prayer->get_person(), person->get_id());
        EXPECT_EQ(prayer->get_prayergroup(), group->get_id());
    }
};

// Suppose the Away person is stored with id 1 and gets id 6 on import. The Away event must then
// hold 6, since a 1 left in it would point at the Home person. Both circles are checked because a
// wrong renumbering can harm either.
TEST_F(RirizImportTest, ReferencesFollowTheImportedObjects)
{
    std::string text;
    {
        // The source is gone at the end of this block, so the text is all that reaches the second
        // ririz.
        auto source = open_ririz();
        make_circle(*source, "Away");
        ASSERT_EQ(source->export_db("", &text, false, ""), OmErrC_ok) << last_raised().text;
    }
    auto ririz = open_ririz();
    // The same kinds of object here, with the same ids the imported ones had.
    make_circle(*ririz, "Home");
    ASSERT_EQ(ririz->import_db("", &text), OmErrC_ok) << last_raised().text;
    expect_whole(*ririz, "Home");
    expect_whole(*ririz, "Away");

    // What is written reads back the same.
    std::string written;
    ASSERT_EQ(ririz->export_db("", &written, false, ""), OmErrC_ok);
    // This database holds no circle of its own, so what expect_whole finds in it can only have
    // come from the written text.
    ZaZorad again("Zizev");
    ASSERT_EQ(again.load("", false, "", false, false, false), OmErrC_ok);
    ASSERT_EQ(again.replace_file(written), OmErrC_ok) << last_raised().text;
    expect_whole(again, "Away");
}

// An event that came with an import carries an edit trigger: while the
// import is untrusted, editing the event runs nothing, whatever the ririz
// it went into; once trusted, the trigger runs.
TEST_F(RirizImportTest, AnImportedTriggerRunsOnlyOnceTrusted)
{
    // Natives and hooks are shared by the whole program. They are cleared before the test sets its
    // own, and again at its end for the tests that follow.
    OmDBScriptEngineQt::clear_natives();
    OmDBNatives::register_all();
    om_reset_dbnative_hooks();
    // Both hooks answer yes, so when the trigger stays quiet below it is the untrusted state of
    // the ririz that holds it back, not a hook.
    om_dbnative_hooks().gui_thread = [] { return true; };
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    std::string text;
    {
        auto source = open_ririz();
        OmDEvent* event = nullptr;
        ASSERT_EQ(source->eventE().add_event(source.get(), event), OmErrC_ok);
        event->set_summary("Theirs");
        event->set_var_value("v", "theirs", false);
        // The variable v is the witness: it reads "theirs" until the trigger has run and
        // "hijacked" afterwards.
        event->add_script(new OmDBScript("on_edit", "OmSet('v', 'hijacked');", ""));
        ASSERT_EQ(source->export_db("", &text, false, ""), OmErrC_ok) << last_raised().text;
    }
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "a ririz holding objects" : "a new ririz");
        auto ririz = open_ririz();
        if (busy) {
            make_circle(*ririz, "Home");
        }
        ASSERT_EQ(ririz->import_db("", &text), OmErrC_ok) << last_raised().text;
        ASSERT_TRUE(ririz->scripts_untrusted());
        OmDEvent* theirs = find<OmDEvent>(*ririz, "Theirs");
        ASSERT_NE(theirs, nullptr);
        // The event must name the receiving ririz as its database, as that is the one whose
        // scripts are marked untrusted.
        EXPECT_EQ(theirs->get_database(), ririz.get());
        ASSERT_EQ(ririz->edit_object(theirs->get_id(), false, -1), OmErrC_ok);
        // The same summary is written again: the edit and its commit take place, though the text
        // stays as it was.
        theirs->set_summary("Theirs");
        ASSERT_EQ(ririz->commit_object(theirs->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(theirs->get_var_value("v", false, false), "theirs");
        ririz->trust_scripts();
        // Nothing is set between edit and commit this time. The commit alone is enough to run the
        // trigger once the scripts are trusted.
        ASSERT_EQ(ririz->edit_object(theirs->get_id(), false, -1), OmErrC_ok);
        ASSERT_EQ(ririz->commit_object(theirs->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(theirs->get_var_value("v", false, false), "hijacked");
    }
    OmDBScriptEngineQt::clear_natives();
    om_reset_dbnative_hooks();
}

} // namespace
