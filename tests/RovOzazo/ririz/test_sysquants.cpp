// The system quantities every ririz spec carries, read and written through
// the variable interface of an entry, and the stored form of entries whose
// specs hold them.
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objects/omdbobjectimpl.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "ririztest.h"

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

// Adds one helper to the ririz fixture: the stored form as a string, so that two ririz, or one
// ririz at two moments, can be compared byte for byte.
class SysQuantTest : public RirizFixture
{
protected:
    // Runs the whole ririz through write into a memory stream. The check inside is an EXPECT
    // because ASSERT can stand only in a function returning void; after a failed write the caller
    // gets whatever text came out.
    static std::string written(ZaZorad& ririz)
    {
        std::ostringstream out;
        EXPECT_EQ(ririz.write(out, 0, true, "", -1), OmErrC_ok);
        return out.str();
    }
};

TEST_F(SysQuantTest, ANewRirizIsOfTheCurrentVersion)
{
    auto ririz = open_ririz();
    EXPECT_EQ(ririz->get_appfileversion(), ririz->current_appfileversion());
    // The same version has to result whether the ririz comes from the fixture's helper or from the
    // constructor followed by create.
    ZaZorad created("Zizev");
    ASSERT_EQ(created.create("", false), OmErrC_ok);
    EXPECT_EQ(created.get_appfileversion(), created.current_appfileversion());
}

TEST_F(SysQuantTest, VariablesAnswerTheEntrysValues)
{
    auto ririz = open_ririz();
    OmDEvent* event = nullptr;
    ASSERT_EQ(ririz->eventE().add_event(ririz.get(), event), OmErrC_ok);
    event->set_summary("Dentist");
    event->set_time(OmDateSlot(at(2027, 2, 1, 9), at(2027, 2, 1, 10)));
    // The order matters: the specs are applied first, which gives the event its variables, and
    // update_vars then brings them up to date before they are read.
    ASSERT_EQ(ririz->apply_objectspecs(), OmErrC_ok);
    ASSERT_EQ(event->update_vars(), OmErrC_ok);

    const char* names[] = {"Id",       "Title",    "Start_Time", "End_Time",  "Duration",
                           "Complete", "Priority", "Bookmark",   "EntryType", "Children"};
    // Three ways of reading must agree for each name: the variable object, the entry's own system
    // value, and the lookup of a variable's value by name.
    for (const char* name : names) {
        const OmVariable* v = event->get_var_by_tag(name, false);
        ASSERT_NE(v, nullptr) << name;
        EXPECT_TRUE(v->issysvalue()) << name;
        EXPECT_TRUE(v->iscached()) << name;
        EXPECT_EQ(v->get_value(), event->get_sysvalue(name, "")) << name;
        EXPECT_EQ(event->get_var_value(name, false, false), event->get_sysvalue(name, "")) << name;
    }
    EXPECT_EQ(event->get_var_value("Title", false, false), "Dentist");

    // A reference expands to the field, and a copy holds the value itself.
    std::string text = "Visit: $<Title>";
    // The return code tells that the text was expanded, and the text itself is changed in place.
    EXPECT_EQ(event->apply_vars(text, false, nullptr), OmErrC_okFinished);
    EXPECT_EQ(text, "Visit: Dentist");
    event->set_summary("Doctor");
    ASSERT_EQ(event->update_vars(), OmErrC_ok);
    // The title was changed from "Dentist" to "Doctor" first, so the copy can pass only by taking
    // the present value and not the one seen earlier in the test.
    const OmVariable copy(*event->get_var_by_tag("Title", false));
    EXPECT_EQ(copy.get_value(), "Doctor");

    // Setting the variable writes the field.
    event->set_var_value("Title", "Optician", false);
    EXPECT_EQ(event->get_summary(), "Optician");
    // No update_vars stands between the write and this read, so the variable has to follow the
    // field at once.
    EXPECT_EQ(event->get_var_by_tag("Title", false)->get_value(), "Optician");
}

TEST_F(SysQuantTest, SavedFileReadsBackToTheSameBytes)
{
    auto ririz = open_ririz();
    // Six events on successive days, 1 to 6 March, and six journals give the file entries of two
    // types with differing titles and times.
    for (int i = 0; i < 6; ++i) {
        OmDEvent* event = nullptr;
        ASSERT_EQ(ririz->eventE().add_event(ririz.get(), event), OmErrC_ok);
        event->set_summary("Event " + std::to_string(i));
        event->set_time(OmDateSlot(at(2027, 3, 1 + i, 8), at(2027, 3, 1 + i, 9)));
        OmDJournal* journal = nullptr;
        ASSERT_EQ(ririz->journal().add_journal(ririz.get(), journal), OmErrC_ok);
        journal->set_summary("Day " + std::to_string(i));
        // A text with a line break shows that multi-line details survive the round trip.
        journal->set_text("Line one\nline two");
    }
    ASSERT_EQ(ririz->apply_objectspecs(), OmErrC_ok);
    // The specs have been applied by now, so the entries do hold these variables; the two searches
    // below show that they are left out of the file by choice and not for want of them.
    const std::string first = written(*ririz);
    // Initialised system values come from the fields again: none is stored.
    EXPECT_EQ(first.find("Title#"), std::string::npos);
    EXPECT_EQ(first.find("Start_Time#"), std::string::npos);

    ZaZorad again("Zizev");
    std::istringstream in(first);
    ASSERT_EQ(again.read(in, false, false), OmErrC_ok) << last_raised().text;
    // Reading restores the objects and initialise completes them. Both steps come before the
    // second write, which must match the first byte for byte, so neither may add, drop or reorder
    // stored data.
    ASSERT_EQ(again.initialise(true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(written(again), first);
}

// A saved ririz of events whose spec adds a variable of its own, and the
// ririz it reads back into as a load does.
class LoadedSysQuantTest : public SysQuantTest
{
protected:
    // Builds the ririz once, keeps its stored form in m_saved and lets the ririz go. The tests
    // then start from text alone, and no variable made here can leak into them.
    void SetUp() override
    {
        SysQuantTest::SetUp();
        auto ririz = open_ririz();
        // The spec's text now sets one variable that is no system value, so events have something
        // beyond the forty leading ones.
        ASSERT_EQ(ririz->set_spec_source(ZaZorad::C_EventSpec, "$<Room> = \"Hall\";\n", true),
                  OmErrC_ok)
            << last_raised().text;
        for (int i = 0; i < 4; ++i) {
            OmDEvent* event = nullptr;
            ASSERT_EQ(ririz->eventE().add_event(ririz.get(), event), OmErrC_ok);
            event->set_summary("Event " + std::to_string(i));
            event->set_time(OmDateSlot(at(2027, 3, 1 + i, 8), at(2027, 3, 1 + i, 9)));
            // Bookmarks alternate: events 0 and 2 are off, 1 and 3 are on. A mix-up between
            // entries or a reset to one value would therefore show.
            event->set_bookmark(i % 2 == 1);
        }
        m_saved = written(*ririz);
    }
    // Returns a new ririz, owned by the caller, loaded from the saved text. Each call writes the
    // same file afresh, so two calls give two independent ririz with equal contents, which the
    // tests use to compare one left alone with one whose variables were made.
    std::unique_ptr<ZaZorad> load_saved() const
    {
        // The path is the same on each call; truncating on open replaces what the call before
        // wrote.
        const std::string file = m_dir.filePath("events.zz").toStdString();
        {
            // The stream lives in a block of its own so that it is flushed and closed before the
            // load opens the file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << m_saved;
        }
        auto loaded = std::make_unique<ZaZorad>("Zizev");
        EXPECT_EQ(loaded->load(file, false, "", false, false, true), OmErrC_ok)
            << last_raised().text;
        return loaded;
    }
    // Collects the events in the order of the object index and passes over objects of other types.
    // The ririz still owns them, so the pointers hold only while it lives and keeps those objects.
    static std::vector<OmDEvent*> events(const ZaZorad& ririz)
    {
        std::vector<OmDEvent*> all;
        for (int i = 0; i < ririz.get_nobjects(); ++i) {
            if (auto* event = dynamic_cast<OmDEvent*>(ririz.get_object_by_index(i))) {
                all.push_back(event);
            }
        }
        return all;
    }
    // The directory lasts as long as the fixture, and each test gets a fixture of its own, so
    // files of different tests do not meet.
    QTemporaryDir m_dir;
    std::string m_saved;
};

TEST_F(LoadedSysQuantTest, VariablesStandInTheOrderOfTheSpec)
{
    auto loaded = load_saved();
    const OmObjectSpec* spec = loaded->get_objectspec_by_name(ZaZorad::C_EventSpec);
    ASSERT_NE(spec, nullptr);
    // Forty system values and "Room" make 41.
    ASSERT_EQ(spec->get_nvarspecs(), 41);
    ASSERT_EQ(events(*loaded).size(), 4u);
    // This first write comes before the loop on purpose, while the variables are still unmade. The
    // one after the loop then shows that making them changes nothing in the stored form.
    EXPECT_EQ(written(*loaded), m_saved) << "saved again before any variable is read";
    for (OmDEvent* event : events(*loaded)) {
        SCOPED_TRACE(event->get_summary());
        EXPECT_EQ(event->get_specid(), spec->get_id());
        ASSERT_EQ(event->get_nvars(false), spec->get_nvarspecs());
        // Position by position the variables must match the varspecs, since lookups by index rely
        // on both lists running in the same order.
        for (int i = 0; i < spec->get_nvarspecs(); ++i) {
            const OmVariable* v = event->get_var_by_index(i, false);
            ASSERT_NE(v, nullptr);
            const OmVarSpec* varspec = spec->get_varspec_by_index(i);
            EXPECT_EQ(v->get_tag(), varspec->get_tag()) << i;
            EXPECT_TRUE(v->isinitialised()) << v->get_tag();
            // "Room" is skipped here: it is no system value and has no field of the entry to be
            // compared with.
            if (varspec->issysvalue()) {
                EXPECT_EQ(v->get_value(), event->get_sysvalue(v->get_tag(), "")) << v->get_tag();
            }
        }
        EXPECT_NE(event->get_var_by_tag("Room", false), nullptr);
        EXPECT_EQ(event->get_var_value("Title", false, false), event->get_summary());
    }
    EXPECT_EQ(written(*loaded), m_saved) << "saved again after reading every variable";
}

// The same spec applied again (a child reached through its parent's slot,
// then on its own) leaves the leading values to be made on use, and the
// variables read as those of an object whose list was made first.
TEST_F(LoadedSysQuantTest, TheSameSpecAppliedAgainMakesNothing)
{
    // Two ririz from the same text: in "lazy" the variable lists stay unmade as long as possible,
    // in "made" they are forced at the start. Equal results then mean that the delay cannot be
    // seen from outside.
    auto lazy = load_saved();
    auto made = load_saved();
    OmObjectSpec* spec = lazy->get_objectspec_by_name(ZaZorad::C_EventSpec);
    OmObjectSpec* madeSpec = made->get_objectspec_by_name(ZaZorad::C_EventSpec);
    ASSERT_NE(spec, nullptr);
    ASSERT_NE(madeSpec, nullptr);
    const std::vector<OmDEvent*> a = events(*lazy);
    const std::vector<OmDEvent*> b = events(*made);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t e = 0; e < a.size(); ++e) {
        // made_vars gives null until the list exists and does not make it, so it can be asked
        // without disturbing what is tested.
        ASSERT_EQ(a[e]->made_vars(), nullptr);
        ASSERT_NE(b[e]->get_var_by_index(0, false), nullptr); // makes the list
        ASSERT_NE(b[e]->made_vars(), nullptr);
        ASSERT_EQ(a[e]->apply_objectspec(*spec), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(b[e]->apply_objectspec(*madeSpec), OmErrC_ok) << last_raised().text;
        // This has to come before the loop below, because reading a variable by index makes the
        // list.
        EXPECT_EQ(a[e]->made_vars(), nullptr) << "applied again, the list was made";
        EXPECT_EQ(a[e]->get_specid(), b[e]->get_specid());
        ASSERT_EQ(a[e]->get_nvars(false), b[e]->get_nvars(false));
        for (int i = 0; i < b[e]->get_nvars(false); ++i) {
            const OmVariable* x = a[e]->get_var_by_index(i, false);
            const OmVariable* y = b[e]->get_var_by_index(i, false);
            ASSERT_NE(x, nullptr);
            ASSERT_NE(y, nullptr);
            EXPECT_EQ(x->get_tag(), y->get_tag()) << i;
            EXPECT_EQ(x->get_value(), y->get_value()) << y->get_tag();
            EXPECT_EQ(x->isinitialised(), y->isinitialised()) << y->get_tag();
        }
    }
    // By now both sides have their lists. Comparing with m_saved as well rules out that both
    // drifted from the file in the same way.
    EXPECT_EQ(written(*lazy), written(*made));
    EXPECT_EQ(written(*lazy), m_saved);
}

// The values a free-text field offers are each object's own value of the
// variable, trimmed, each once in the order first met, as reading every
// object's variable gives them; finding them makes no list a load left to
// be made. Loaded events, one whose list a value set made, and new ones.
TEST_F(LoadedSysQuantTest, OfferedValuesLeaveTheVariablesToBeMade)
{
    auto lazy = load_saved();
    auto made = load_saved();
    // Both ririz get the same changes in the same order, so that a difference in the offered
    // values can come only from whether the lists were made.
    for (ZaZorad* ririz : {lazy.get(), made.get()}) {
        const std::vector<OmDEvent*> loaded = events(*ririz);
        ASSERT_EQ(loaded.size(), 4u);
        // The titles cover the cases in turn: a plain value, one to be trimmed, an empty one, and
        // a duplicate that shows up only after trimming.
        const char* titles[] = {"Dentist", " Gym ", "", "Gym"};
        for (std::size_t e = 0; e < loaded.size(); ++e) {
            loaded[e]->set_summary(titles[e]);
        }
        // Setting a variable makes the list of that event. Events 1 and 3 are thereby out of the
        // final check, which looks at 0 and 2.
        loaded[1]->set_var_value("Room", "Lab ", false);
        loaded[3]->set_var_value("Room", " Lab", false);
        // Among the new events "Dentist" repeats a loaded title, the blank one trims to nothing
        // and "Zoo" is new. The titles offered are therefore Dentist, Gym and Zoo.
        for (const char* title : {"Dentist", "  ", "Zoo"}) {
            OmDEvent* event = nullptr;
            ASSERT_EQ(ririz->eventE().add_event(ririz, event), OmErrC_ok);
            event->set_summary(title);
            event->set_var_value("Room", "Hall", false);
            ASSERT_EQ(event->update_vars(), OmErrC_ok);
        }
    }
    for (OmDEvent* event : events(*made)) {
        ASSERT_NE(event->get_var_by_index(0, false), nullptr); // makes the list
    }
    // Every object's variable read, duplicates found by a walk over the
    // values kept so far.
    const auto read_each = [](const ZaZorad& ririz, const std::string& tag) {
        std::vector<std::string> values;
        for (int i = 0; i < ririz.get_nobjects(); ++i) {
            const OmVariable* v = ririz.get_object_by_index(i)->get_var_by_tag(tag, false);
            std::string value = v != nullptr ? v->get_value() : std::string();
            om_elim_whitespace(value, false, false, true, true);
            // The reference itself is no value: its text never expanded.
            if (value == "$<" + tag + ">") {
                continue;
            }
            // A linear search keeps the order in which values are first met, which a sorted set
            // would lose.
            if (!value.empty() && std::find(values.begin(), values.end(), value) == values.end()) {
                values.push_back(value);
            }
        }
        return values;
    };
    struct Case {
        const char* tag;
        std::vector<std::string> values;
        // Of the events alone, sorted.
        std::vector<std::string> references;
    };
    // The project's own object holds its spec's text for a title, which is
    // not offered.
    const Case cases[] = {{"Title", {"Dentist", "Gym", "Zoo"}, {"Dentist", "Gym", "Zoo"}},
                          {"Room", {"Lab", "Hall"}, {"Hall", "Lab"}},
                          {"Nothing", {}, {}}};
    const std::string spec = "${" + ZaZorad::C_EventSpec + "}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The old content must be replaced and not added to: for "Nothing" the result has to be
        // empty, so "stale" must be gone.
        std::vector<std::string> values{"stale"};
        ASSERT_EQ(lazy->get_var_values(c.tag, values), OmErrC_ok);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(values, read_each(*made, c.tag));
        // The same names asked as a reference that starts from the event spec, which narrows the
        // search to the events and sorts the result.
        ASSERT_EQ(lazy->get_ref_constraint_values(spec + "$<" + c.tag + ">", values), OmErrC_ok);
        EXPECT_EQ(values, c.references);
    }
    const std::vector<OmDEvent*> loaded = events(*lazy);
    // These two had only their fields set, so their lists must still be unmade after all the
    // queries above.
    for (const std::size_t e : {0u, 2u}) {
        EXPECT_EQ(loaded[e]->made_vars(), nullptr) << "the list of " << e << " was made";
    }
}

// The database's checks find on a loaded object what they find once its
// list is made, without making the variables it leaves to be made. With the
// spec emptied, every variable counts as extra, the ones still to be made
// first.
TEST_F(LoadedSysQuantTest, TheChecksLeaveTheVariablesToBeMade)
{
    auto lazy = load_saved();
    auto made = load_saved();
    const std::vector<OmDEvent*> a = events(*lazy);
    const std::vector<OmDEvent*> b = events(*made);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), a.size());
    for (OmDEvent* event : b) {
        ASSERT_NE(event->get_var_by_index(0, false), nullptr); // makes the list
    }
    using Findings = std::pair<std::vector<std::string>, std::vector<std::string>>;
    // Gathers what the checker reports on one event, extra variables first and unfilled ones
    // second, so that a single comparison covers both lists and their order.
    const auto findings = [](const ZaZorad& ririz, const OmDEvent& event) {
        Findings found;
        ririz.get_checker().extra_variables(event.get_id(), found.first);
        ririz.get_checker().unfilled_vars(event.get_id(), found.second);
        return found;
    };
    // The order counts: emptying the spec lasts for the rest of the test, so the untouched spec
    // has to be checked first.
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied);
        if (emptied) {
            // Each ririz has its own copy of the spec, so both must be emptied to stay comparable.
            for (ZaZorad* ririz : {lazy.get(), made.get()}) {
                OmObjectSpec* spec = ririz->get_objectspec_by_name(ZaZorad::C_EventSpec);
                ASSERT_NE(spec, nullptr);
                ASSERT_EQ(spec->clear_variables(), OmErrC_ok);
            }
        }
        // The full check is asked for on both sides before each run, so the second round looks at
        // the objects again after the spec was emptied and does not depend on results of the
        // first.
        lazy->edit_checker().force_full_check();
        made->edit_checker().force_full_check();
        ASSERT_EQ(lazy->edit_checker().run_checks(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(made->edit_checker().run_checks(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(lazy->get_checker().get_nitems(), made->get_checker().get_nitems());
        for (std::size_t e = 0; e < a.size(); ++e) {
            const Findings x = findings(*lazy, *a[e]);
            EXPECT_EQ(x, findings(*made, *b[e])) << a[e]->get_summary();
            // With the spec emptied, its 40 system values and "Room" have no varspec any more,
            // which gives 41 extra variables; with the spec in place there are none.
            EXPECT_EQ(x.first.size(), emptied ? 41u : 0u);
            EXPECT_EQ(a[e]->made_vars(), nullptr) << "the checks made the list";
        }
    }
    EXPECT_EQ(written(*lazy), written(*made));
}

TEST_F(LoadedSysQuantTest, ASpecChangeAfterLoadingKeepsTheFields)
{
    struct Case {
        const char* name;
        std::function<int(ZaZorad&)> change;
    };
    const Case cases[] = {
        {"spec text replaced",
         [](ZaZorad& r) {
             // The new text drops "Room" and brings "Floor", and the specs are then applied again
             // so that the loaded events meet the change.
             OM_PROPAGATE(r.set_spec_source(ZaZorad::C_EventSpec, "$<Floor> = \"2\";\n", true));
             return r.apply_objectspecs();
         }},
        {"spec deleted",
         [](ZaZorad& r) {
             // Here the events lose the spec itself, and their system values must still answer
             // from the fields.
             return r.delete_objectspec(r.get_objectspec_id_for_name(ZaZorad::C_EventSpec));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load for each case, since the changes are not undone.
        auto loaded = load_saved();
        std::vector<std::string> titles;
        std::vector<bool> flags;
        // Titles and flags are copied out through the fields, which leaves the variable lists
        // unmade. The change therefore hits events in the state a load leaves them in.
        for (const OmDEvent* event : events(*loaded)) {
            titles.push_back(event->get_summary());
            flags.push_back(event->get_bookmark());
        }
        ASSERT_EQ(titles.size(), 4u);
        ASSERT_EQ(c.change(*loaded), OmErrC_ok) << last_raised().text;
        // The events are collected again after the change, in the same index order, so position i
        // still means the same event.
        const std::vector<OmDEvent*> after = events(*loaded);
        ASSERT_EQ(after.size(), titles.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i]->get_summary(), titles[i]);
            EXPECT_EQ(after[i]->get_bookmark(), flags[i]);
            EXPECT_EQ(after[i]->get_var_value("Title", false, false), titles[i]);
            const OmVariable* first = after[i]->get_var_by_index(0, false);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->get_tag(), "Id");
        }
    }
}

// Entries read after their spec's leading values changed follow the spec as
// it is now, not as it was when the spec was last applied on the thread.
TEST_F(LoadedSysQuantTest, EntriesReadAfterTheSpecChangedFollowIt)
{
    struct Case {
        const char* name;
        std::function<void(OmObjectSpec&)> change;
        // The title variable mirrors the entry's title.
        bool mirrors_title;
    };
    const Case cases[] = {
        {"unchanged", [](OmObjectSpec&) {}, true},
        {"title no longer a system value",
         [](OmObjectSpec& s) { s.get_varspec_by_index(2)->set_issysvalue(false); }, false},
        {"id no longer a system value",
         [](OmObjectSpec& s) { s.get_varspec_by_index(0)->set_issysvalue(false); }, true},
        {"a later system value made derived",
         [](OmObjectSpec& s) { s.get_varspec_by_index(30)->set_isderived(true); }, true},
        {"list made anew, title no longer a system value",
         [](OmObjectSpec& s) {
             // The varspecs are copied before clear_variables removes the originals, and release
             // then hands each copy to the spec. The result has the same count and order but new
             // varspec objects, which a comparison by count alone would miss.
             std::vector<std::unique_ptr<OmVarSpec>> copies;
             for (int i = 0; i < s.get_nvarspecs(); ++i) {
                 copies.push_back(std::make_unique<OmVarSpec>(*s.get_varspec_by_index(i)));
             }
             copies[2]->set_issysvalue(false);
             s.clear_variables();
             for (auto& v : copies) {
                 s.add_varspec(v.release());
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = load_saved();
        OmObjectSpec* spec = loaded->get_objectspec_by_name(ZaZorad::C_EventSpec);
        ASSERT_NE(spec, nullptr);
        const std::vector<OmDEvent*> read = events(*loaded);
        ASSERT_FALSE(read.empty());
        // Every loaded entry had the spec applied as it was.
        EXPECT_EQ(read.front()->get_var_value("Title", false, false), read.front()->get_summary());
        std::string text;
        // The event is turned into text before the spec changes, so what is read back carries
        // nothing of the change itself.
        ASSERT_EQ(read.front()->object_to_string(text, ZaZorad::C_AppFileVersion), OmErrC_ok);
        c.change(*spec);
        OmObject* made = nullptr;
        ASSERT_EQ(OmObject::object_from_string(text, made, ZaZorad::C_AppFileVersion), OmErrC_ok)
            << last_raised().text;
        // The entry read back is in no ririz, so the test owns it and has to apply the spec by
        // hand.
        std::unique_ptr<OmDEvent> fresh(dynamic_cast<OmDEvent*>(made));
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(fresh->apply_objectspec(*spec), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(fresh->get_nvars(false), spec->get_nvarspecs());
        // Tags, the system value mark and the derived mark are compared at each position, so a
        // change far down the list, as at index 30, is noticed as well as one at the front.
        for (int i = 0; i < spec->get_nvarspecs(); ++i) {
            const OmVariable* v = fresh->get_var_by_index(i, false);
            ASSERT_NE(v, nullptr);
            const OmVarSpec* varspec = spec->get_varspec_by_index(i);
            EXPECT_EQ(v->get_tag(), varspec->get_tag()) << i;
            EXPECT_EQ(v->issysvalue(), varspec->issysvalue()) << v->get_tag();
            EXPECT_EQ(v->isderived(), varspec->isderived()) << v->get_tag();
        }
        const OmVariable* title = fresh->get_var_by_index(2, false);
        // Both outcomes are tested: as a system value the title variable equals the summary, and
        // once it is an ordinary variable it must differ from it.
        EXPECT_EQ(title->get_value() == fresh->get_summary(), c.mirrors_title)
            << title->get_value();
    }
}

TEST_F(SysQuantTest, OneNameFormsSplitTheQualifier)
{
    OmDEvent event;
    event.set_summary("Dentist");
    OmDJournal journal;
    journal.set_summary("Diary");
    // Calling through the base type makes sure that the form with one argument can be reached
    // there and on the derived types below.
    const OmDEntry& as_entry = event;
    EXPECT_EQ(as_entry.get_sysvalue("Title"), "Dentist");
    // What follows the colon is split off as the qualifier, so "Title:Any" reads the title, and
    // writing with it sets the same field.
    EXPECT_EQ(event.get_sysvalue("Title:Any"), "Dentist");
    EXPECT_EQ(journal.get_sysvalue("Title"), "Diary");
    EXPECT_EQ(event.get_sysvalue("NoSuchName"), "");
    event.set_sysvalue("Title:Any", "Doctor");
    EXPECT_EQ(event.get_summary(), "Doctor");
    journal.set_sysvalue("Bookmark", "1");
    EXPECT_TRUE(journal.get_bookmark());
}

TEST_F(SysQuantTest, NoteLinesReadReferencesWithModifiers)
{
    // The entry belongs to no ririz; its two variables must exist beforehand, as a line for an
    // unknown name is not taken as an assignment.
    OmDEntry e;
    e.set_var_value("colour", "red", false);
    e.set_var_value("size", "small", false);
    OmDBNote note;
    note.set_type(-1);
    // Modifiers and parent steps are not part of the name; the value is the
    // text behind the first "=" after the reference.
    note.set_text("$<%Ucolour>=blue\n$<size> = large\n$<colour no equals\nKept");
    EXPECT_TRUE(e.apply_note(note));
    EXPECT_EQ(e.get_var_value("colour", false, false), "blue");
    // The space after "=" belongs to the value and is kept, while the one before it is not.
    EXPECT_EQ(e.get_var_value("size", false, false), " large");
    // The third line has no "=" and so is no assignment. It stays in the text together with the
    // last line, each closed by a line break.
    EXPECT_EQ(e.get_text(), "$<colour no equals\nKept\n");
}

TEST_F(SysQuantTest, SequenceCopiesAreNumbered)
{
    auto ririz = open_ririz();
    OmDEvent* event = nullptr;
    ASSERT_EQ(ririz->eventE().add_event(ririz.get(), event), OmErrC_ok);
    event->set_summary("Week #01 of #12");
    event->set_time(OmDateSlot(at(2027, 2, 1, 9), at(2027, 2, 1, 10)));
    // The 3 counts the event itself, so two copies are added.
    ASSERT_EQ(ririz->generate_sequence(*event, 3, false, false, true), OmErrC_ok);
    const auto titles = [&ririz] {
        std::vector<std::string> all;
        for (int i = 0; i < ririz->get_nobjects(); ++i) {
            if (const auto* e = dynamic_cast<const OmDEvent*>(ririz->get_object_by_index(i))) {
                all.push_back(e->get_summary());
            }
        }
        return all;
    };
    // The event itself is the first of the series: its markers count too.
    const std::vector<std::string> numbered = {"Week 01 of 12", "Week 02 of 13", "Week 03 of 14"};
    EXPECT_EQ(titles(), numbered);

    OmDEvent* plain = nullptr;
    ASSERT_EQ(ririz->eventE().add_event(ririz.get(), plain), OmErrC_ok);
    plain->set_summary("Batch #9");
    ASSERT_EQ(ririz->generate_sequence(*plain, 2, false, false, false), OmErrC_ok);
    // The list also holds the three weeks from before, so the batch titles are counted and not
    // compared as a whole: the original and one copy make 2.
    const std::vector<std::string> after = titles();
    EXPECT_EQ(std::count(after.begin(), after.end(), "Batch #9"), 2)
        << "without numbering the copy keeps the marker";
}

} // namespace
