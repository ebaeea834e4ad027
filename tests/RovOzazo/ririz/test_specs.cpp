// Specs of a ririz: the system values heading every spec, and the upgrade of
// an old file that installs the default specs and gives them to the module
// entries.
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "ririztest.h"

#include <QTemporaryDir>

namespace
{

class SpecTest : public RirizFixture
{
};

TEST_F(SpecTest, EverySpecStartsWithFortySystemValues)
{
    ZaZorad ririz("Zizev");
    OmObjectSpec spec;
    // The spec takes over the varspec handed to it. Its "Title" clashes on purpose with a system
    // value, so add_sysquants has to recognise the name and add just the other 39.
    spec.add_varspec(
        new OmVarSpec("Title", "", false, false, false, false, false, OmVarSpec::E_None, ""));
    ASSERT_EQ(ririz.add_sysquants(spec), OmErrC_ok);
    EXPECT_EQ(spec.get_nvarspecs(), 40) << "a name the spec holds is not added again";
    OmObjectSpec fresh;
    ASSERT_EQ(ririz.add_sysquants(fresh), OmErrC_ok);
    ASSERT_EQ(fresh.get_nvarspecs(), 40);
    int n = 0;
    for (int i = 0; i < OmDEntry::C_NSysValues; ++i) {
        const std::string& name = OmDEntry::sysvalue_name(i);
        // The table has 41 names. This one gets no varspec, which leaves the forty counted below.
        if (name == OmDEntry::C_SysBaselineAuto) {
            EXPECT_EQ(fresh.get_varspec_by_name(name), nullptr);
            continue;
        }
        const OmVarSpec* v = fresh.get_varspec_by_name(name);
        ASSERT_NE(v, nullptr) << name;
        ++n;
        EXPECT_TRUE(v->issysvalue()) << name;
        // Priority alone carries a format in its constraint parameter; for the other names the
        // parameter must be empty.
        EXPECT_EQ(v->get_constraintparam(), name == "Priority" ? "%.1f" : "") << name;
    }
    // Forty distinct names found in a spec of forty varspecs leave no room for a stray or doubled
    // one.
    EXPECT_EQ(n, 40);
    const std::pair<const char*, int> constraints[] = {{"Id", OmVarSpec::E_None},
                                                       {"Start_Time", OmVarSpec::E_Date},
                                                       {"Repeating", OmVarSpec::E_Bool},
                                                       {"Duration", OmVarSpec::E_Duration},
                                                       {"Remaining", OmVarSpec::E_None},
                                                       {"TotalRemaining", OmVarSpec::E_Duration},
                                                       {"Priority", OmVarSpec::E_Float},
                                                       {"Baseline_Duration", OmVarSpec::E_None},
                                                       {"Baseline_Start", OmVarSpec::E_Date},
                                                       {"Report", OmVarSpec::E_Bool},
                                                       {"ExecCommand", OmVarSpec::E_None}};
    for (const auto& [name, constraint] : constraints) {
        EXPECT_EQ(fresh.get_varspec_by_name(name)->get_constraint(), constraint) << name;
    }
    // The order of the table, with "Report" before the two commands.
    EXPECT_EQ(fresh.get_varspec_by_index(0)->get_tag(), "Id");
    // Positions count from 0, so 39 is the last of the forty.
    EXPECT_EQ(fresh.get_varspec_by_index(37)->get_tag(), "Report");
    EXPECT_EQ(fresh.get_varspec_by_index(39)->get_tag(), "ExecCommand");
}

TEST_F(SpecTest, AnOldFileGetsTheDefaultSpecs)
{
    // A file of version 9: the people's classes under their old names, with
    // the old long field tags, and no specs.
    QTemporaryDir dir;
    // The load works on a copy in a temporary directory, which leaves the shared data file alone.
    // The directory is declared before the ririz and so outlives it.
    const std::string file = omtest::copy_data("db/ririz_v9.omp", dir.path(), "v9.zz");
    ASSERT_FALSE(file.empty());
    ZaZorad ririz("Zizev");
    // The whole upgrade happens inside this call: the checks below read its results with no
    // further step in between.
    ASSERT_EQ(ririz.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    const OmObjectSpec* person_spec = ririz.get_objectspec_by_name("DefaultPerson");
    ASSERT_NE(person_spec, nullptr);
    EXPECT_EQ(person_spec->get_text(), "$<EntryType> = eval(\"Person\");\n"
                                       "$[j] = ${DefaultJournal}[];\n"
                                       "$[a] = ${DefaultEvent}[];\n");
    const OmObjectSpec* top = ririz.get_objectspec_by_name("TopLevel");
    ASSERT_NE(top, nullptr);
    // The six lines must stand together and in this order, but the search lets other text come
    // before or after them in the spec.
    EXPECT_NE(top->get_text().find("$[Object] = ${Default}[];\n$[y] = ${DefaultPrayer}[];\n"
                                   "$[p] = ${DefaultPerson}[];\n$[j] = ${DefaultJournal}[];\n"
                                   "$[a] = ${DefaultEvent}[];\n$[g] = ${DefaultGroup}[];\n"),
              std::string::npos)
        << top->get_text();
    const OmDPerson* ann = ririz.personC().get_person_id(1);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->get_container_tag(), "p");
    EXPECT_EQ(ann->get_member_tag(), "p");
    // The entry must carry the id of the very spec looked up above, which ties the installed specs
    // to the upgraded entries.
    EXPECT_EQ(ann->get_specid(), person_spec->get_id());
    EXPECT_EQ(ririz.personC().get_npeople(), 1);
    EXPECT_EQ(ririz.personC().get_ngroups(), 1);
    // The load also lifts the version number, here from 9 to 15.
    EXPECT_EQ(ririz.get_appfileversion(), 15);
}

TEST_F(SpecTest, ValidatingFilesAnEntryUnderTheRiriz)
{
    ZaZorad ririz("Zizev");
    ASSERT_EQ(ririz.load("", false, "", false, false, false), OmErrC_ok);
    auto* ann = new OmDPerson;
    // Under the default child name the entry has no member tag of its own, which is what lets
    // validate_spec retag it. The ririz keeps the object from here on; the test does not delete
    // it.
    ASSERT_EQ(ririz.add_object(ann, &ririz, ZaZorad::C_PersonTag, OmDatabase::C_DefaultChildName,
                               -1, "", -1),
              OmErrC_ok);
    auto* kept = new OmDPerson;
    // The counterpart of the entry above: same container, same missing spec name later, but a
    // member tag chosen by the caller.
    ASSERT_EQ(ririz.add_object(kept, &ririz, ZaZorad::C_PersonTag, "mine", -1, "", -1), OmErrC_ok);
    // No spec of that name: the entry gets the "Default" spec, when there is
    // one, and is moved under the ririz.
    ASSERT_EQ(ririz.validate_spec(*ann, "NoSuchSpec", ZaZorad::C_PersonTag), OmErrC_ok);
    // The default child name has given way to the person tag.
    EXPECT_EQ(ann->get_member_tag(), "p");
    EXPECT_EQ(ann->get_specid(), ririz.default_spec_id());
    ASSERT_EQ(ririz.validate_spec(*kept, "NoSuchSpec", ZaZorad::C_PersonTag), OmErrC_ok);
    EXPECT_EQ(kept->get_member_tag(), "mine") << "a member tag of its own stays";
    EXPECT_EQ(ririz.personC().get_npeople(), 2) << "the containers were rebuilt";
}

} // namespace
