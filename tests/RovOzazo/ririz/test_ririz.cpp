// The ririz database: its record by version, copies, and the forwarding of
// the engine's hooks to the module managers, checked with recording managers.
#include "LibCore/omidstring.h"
#include "LibDatabase/db/objects/omdbcontainerbase.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazoradmgr.h"
#include "ririztest.h"

#include <QTemporaryDir>

#include <algorithm>
#include <sstream>
#include <vector>

// Puts recording managers in the place of a ririz's own for the forwarding
// hooks; the test restores them before the ririz goes.
class ZaZoradTestAccess
{
public:
    // Returns the manager that was in the slot, so the caller can put it back. Neither pointer is
    // freed here, and the index is not checked: it must name one of the slots of m_dispatch.
    static ZaZoradMgr* swap(ZaZorad& ririz, int index, ZaZoradMgr* mgr)
    {
        ZaZoradMgr* old = ririz.m_dispatch[index];
        ririz.m_dispatch[index] = mgr;
        return old;
    }
};

namespace
{

// The position in this list is the slot in m_dispatch: record() names the fakes by it and each()
// builds the expected log from it. Reordering it changes what every order check in this file
// means.
const char* const C_Modules[] = {"person", "journal", "event", "prayer", "finance", "calorie"};

// Stands in for one module manager. The fakes of a test share one log, held by reference, so the
// order of lines shows the order in which the ririz called its managers. The log must outlive
// them.
class RecordingMgr : public ZaZoradMgr
{
public:
    RecordingMgr(ZaZorad& ririz, std::string name, std::vector<std::string>& log)
        : ZaZoradMgr(ririz), m_name(std::move(name)), m_log(log)
    {
    }
    int initialise() override { return step("initialise"); }
    int recalculate(OmDatabase::E_RecalcLevel level) override
    {
        // The level is logged as its number: E_RecalcAll gives "recalculate 1" and E_RecalcChanges
        // gives "recalculate 0".
        return step("recalculate " + std::to_string(level));
    }
    int containers_resolved() override { return step("containers_resolved"); }
    int upgrade_appfileversion() override
    {
        // The version is read from the ririz at the moment of the call, so the log tells whether
        // it had already been raised when this manager was asked.
        return step("upgrade " + std::to_string(m_ririz.get_appfileversion()));
    }
    int update_feature(int level) override
    {
        step("update_feature " + std::to_string(level));
        // A negative m_feature echoes the level asked for. The result of step() is dropped, so
        // m_fail has no effect on this hook; the return value is a level, not an error code.
        return m_feature < 0 ? level : m_feature;
    }
    OmPtrArray<OmNotifyItem> generate_notify() const override
    {
        m_log.push_back(m_name + " notify");
        OmPtrArray<OmNotifyItem> items(true);
        // The name of the manager becomes the message, by which the test tells whose item stands
        // where in the joined array.
        items.push_back(new OmNotifyItem(m_name, OmId(), 1, 1.0, OmDate::C_Blank));
        return items;
    }
    bool has_user_data() const override
    {
        // Logging works in a const method because m_log is a reference: const covers the
        // reference, not the vector behind it.
        m_log.push_back(m_name + " has_user_data");
        return m_userData;
    }
    void remap_id(int a, int b) override
    {
        m_log.push_back(m_name + " remap " + std::to_string(a) + " " + std::to_string(b));
    }
    int pull_db_data(const ZaZorad&) override { return step("pull_db_data"); }
    int pull_complete() override { return step("pull_complete"); }

    // The whole text of the step that is to fail, argument included: "recalculate 0", not
    // "recalculate". Left empty, nothing fails, since no step has an empty text.
    std::string m_fail;
    int m_feature = -1;
    bool m_userData = false;

private:
    // Logs first and fails afterwards, so the manager that stops a hook still appears in the log.
    // The expected counts after a failure include it.
    int step(const std::string& what)
    {
        m_log.push_back(m_name + " " + what);
        if (what == m_fail) {
            return omerror(OmErrC_InvalidValue, OMLOC, "%s failed", what.c_str());
        }
        return OmErrC_ok;
    }
    std::string m_name;
    std::vector<std::string>& m_log;
};

class RirizTest : public RirizFixture
{
protected:
    void TearDown() override
    {
        // The order matters. The managers of the ririz return to their slots first, then the fakes
        // go while the ririz they refer to still lives, then the ririz itself. A test that never
        // filled m_ririz skips the loop, and a null m_saved entry means that slot was never
        // swapped.
        for (int i = 0; i < 6 && m_ririz; ++i) {
            if (m_saved[i] != nullptr) {
                ZaZoradTestAccess::swap(*m_ririz, i, m_saved[i]);
            }
        }
        m_fakes.clear();
        m_ririz.reset();
        RirizFixture::TearDown();
    }
    // Needs m_ririz to be set and may run only once in a test: a second call would save the fakes
    // in m_saved and lose the ririz's own managers.
    void record()
    {
        for (int i = 0; i < 6; ++i) {
            m_fakes.push_back(std::make_unique<RecordingMgr>(*m_ririz, C_Modules[i], m_log));
            m_saved[i] = ZaZoradTestAccess::swap(*m_ririz, i, m_fakes.back().get());
        }
    }
    // The log lines of one hook, in order.
    std::vector<std::string> logged(const std::string& what) const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_log) {
            // The leading space keeps the match off the manager's name. The rest matches as a
            // prefix, so "upgrade" finds "person upgrade 10" as well as "person upgrade 15".
            if (line.find(" " + what) != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
    // The lines expected when the first upto managers were reached. For example, each("recalculate
    // 0", 4) gives the lines of person, journal, event and prayer.
    static std::vector<std::string> each(const std::string& what, int upto = 6)
    {
        std::vector<std::string> out;
        for (int i = 0; i < upto; ++i) {
            out.push_back(std::string(C_Modules[i]) + " " + what);
        }
        return out;
    }
    std::string text_of(const OmObject& object, int version)
    {
        std::string text;
        // EXPECT rather than ASSERT, because an ASSERT macro can only return from a void function.
        // After a failure the text is returned as it stands.
        EXPECT_EQ(object.object_to_string(text, version), OmErrC_ok) << last_raised().text;
        return text;
    }

    std::unique_ptr<ZaZorad> m_ririz;
    std::vector<std::unique_ptr<RecordingMgr>> m_fakes;
    // The ririz's own managers, by slot, while the fakes hold their places.
    ZaZoradMgr* m_saved[6] = {};
    std::vector<std::string> m_log;
};

TEST_F(RirizTest, RecordByVersion)
{
    ZaZorad ririz("Zizev");
    const std::string v15 = text_of(ririz, 15);
    // The prayer settings are written whatever their values.
    const std::string prayer_lines = "!delay!0\n!default!0\n!focusDays!1\n!showPrayer!0\n"
                                     "!combineFocus!0\n!eventContact!1\n";
    // The calorie settings follow them, every field written, and end before
    // the database's own fields.
    EXPECT_EQ(v15.rfind("{ZaZorad\n!contactURL!\n" + prayer_lines + "!metric!1\n", 0), 0u) << v15;
    // At version 15 the database's own fields carry the prefix "D+", at version 11 they are bare.
    // The field after the last calorie setting is therefore "D+UnID" here and "UnID" below.
    EXPECT_NE(v15.find("\n!suggestCount!1\n!D+UnID!"), std::string::npos) << v15;
    const std::string v11 = text_of(ririz, 11);
    // A search backwards from position 0 can match only at the very start, so the result 0 means
    // that the text begins with these lines.
    EXPECT_EQ(v11.rfind("{ZaZorad\n!contactURL!\n" + prayer_lines + "!metric!1\n", 0), 0u) << v11;
    EXPECT_NE(v11.find("\n!suggestCount!1\n!UnID!"), std::string::npos) << v11;
    EXPECT_EQ(v11.find("!D+"), std::string::npos);
    for (int version : {11, 12, 15}) {
        ZaZorad source("Zizev");
        source.person().set_contacturl("mailto:$<Email>");
        source.set_comment("Kept");
        const std::string text = text_of(source, version);
        // Starts with an empty application type, so what it holds afterwards comes from the text.
        // Writing it again and comparing whole texts also covers the fields that are not checked
        // by name.
        ZaZorad back("");
        ASSERT_EQ(back.object_from_string(text, version), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(back.personC().get_contacturl(), "mailto:$<Email>") << version;
        EXPECT_EQ(back.get_comment(), "Kept") << version;
        EXPECT_EQ(text_of(back, version), text) << version;
    }
    // A record without the template keeps the one it has.
    ZaZorad keeps("");
    keeps.person().set_contacturl("tel:9");
    ASSERT_EQ(keeps.object_from_string("{ZaZorad\n!D+AppType!Q\n}\n", 15), OmErrC_ok);
    EXPECT_EQ(keeps.personC().get_contacturl(), "tel:9");
}

// The ririz record of a file is checked as it is read in the end, with the
// version it carries: a record whose fields give another id under the tags
// of that version is refused, not taken in to write a file that no longer
// opens.
TEST_F(RirizTest, TheRecordIsCheckedWithItsOwnVersion)
{
    // The first three rows carry version 15, where "D+I" gives the id: 0 loads and 1 is refused,
    // whatever "x+I" says. The last carries version 11, where the bare "I" gives the id 0 and the
    // "D+I" of 1 does not count.
    const struct {
        const char* lines;
        bool loads;
    } cases[] = {
        {"!D+UnID!18\n!D+AFV!15\n!D+I!0\n", true},
        {"!D+UnID!18\n!D+AFV!15\n!x+I!0\n!D+I!0\n", true},
        {"!D+UnID!18\n!D+AFV!15\n!x+I!0\n!D+I!1\n", false},
        {"!UnID!18\n!AFV!11\n!I!0\n!D+I!1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string file =
            std::string("OmDatabase:7685\n!Version!0\n@O:\n{ZaZorad\n") + c.lines + "}\n";
        ZaZorad ririz("");
        std::istringstream in(file);
        int r = OmErrC_ok;
        try {
            // A failed read may come back as a code or as an exception. Both end in r, so the
            // check below treats them alike.
            r = ririz.read(in, false, false);
        } catch (const OmErrDetails&) {
            r = omerrorvalue();
        }
        EXPECT_EQ(!isomwarn(r), c.loads) << last_raised().text;
        if (!c.loads) {
            EXPECT_NE(last_raised().text.find("database record with the id 1"), std::string::npos)
                << last_raised().text;
            continue;
        }
        EXPECT_EQ(ririz.get_id(), 0);
        std::ostringstream out;
        // Loading is not enough: what the ririz writes afterwards must open again in a fresh one.
        ASSERT_EQ(ririz.write(out, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        ZaZorad again("");
        std::istringstream back(out.str());
        EXPECT_EQ(again.read(back, false, false), OmErrC_ok) << last_raised().text << out.str();
    }
}

// A file found by the load fuzzer: the ririz record carries "AppType" twice
// (as every file does) and a prayer type holds stored-object lines under "D"
// as well as under its own tag, beside a spec record with a stray line and a
// damaged tag. The type reads as a current record, its id from "D": the
// database's own id there is refused as damage, any other id reads, and what
// it reads writes a text that reads again the same.
TEST_F(RirizTest, AFileWithBaseFieldsTwiceWritesStably)
{
    // The argument becomes the "D+I" of the prayer type, whose own "I" stays 8. With "9" the file
    // holds the database as 0, the spec as 1, the event as 6, the prayer as 7 and the type as 9.
    const auto file_with = [](const std::string& type_id) {
        const std::string stamp = "000009030002027000000";
        return "OmDatabase:7685\n!Version!0\n@O:\n{ZaZorad\n!contactURL!\n!D+UnID!18\n"
               "!D+AppType!Zizev\n!D+Comment!\n!D+AFV!15\n!D+WriteTime!" +
               stamp +
               "\n!D+WriteHost!fixture-host\n!D+AppType!Zizev\n!D+AppRelease!\n!D+NoteURL!\n"
               "!D+I!0\n!D+O!2\n!D+MT!" +
               stamp +
               "\n}\n@O:\n{OmObjectSpec\n!name!Default\n"
               "!text!# Default objects can also have default objects as children\\n$[Object] = "
               "${Default}[];\\n\n!I!1\n!P!0\n!C!OS\n!CT!" +
               stamp +
               "\ne two\n!d+\xff\xff\xff\xff\xff\xff\xff\x1e!0\n!d+C!j\n!d+M!j\n!d+O!1\n!d+CT!" +
               stamp +
               "\n}\n@O:\n{OmDEvent\n!rp!T=3@N=1@O=3610;\n!E+s!Party\n"
               "!E+T!000018080002027000000=000022080002027000000\n!d+I!6\n!d+P!0\n!d+C!a\n"
               "!d+M!a\n!d+O!1\n!d+CT!" +
               stamp +
               "\n}\n@O:\n{OmDPrayer\n!person!3\n!group!4\n!D+s!For the choir\n!d+I!7\n!d+P!0\n"
               "!d+C!y\n!d+M!y\n!d+O!1\n!d+CT!" +
               stamp +
               "\n}\n@O:\n{OmDPrayerType\n!I!8\n!P!0\n!C!z\n!M!z\n!O!1\n!V!v#1 Thanks\n"
               "!CT!000202027000000\n!D+WriteHost!fixture-host\n!D+AppType!Zizev\n"
               "!D+AppRelease!\n!D+NoteURL!\n!D+I!" +
               type_id + "\n!D+O!2\n!D+MT!" + stamp + "\n}\n";
    };
    const auto read = [](ZaZorad& ririz, const std::string& text) {
        std::istringstream in(text);
        try {
            return ririz.read(in, false, false);
        } catch (const OmErrDetails&) {
            return omerrorvalue();
        }
    };
    {
        ZaZorad ririz("");
        // The id 0 is the one the ririz record already gives itself, so the prayer type collides
        // with the database.
        EXPECT_TRUE(isomwarn(read(ririz, file_with("0"))));
        EXPECT_NE(last_raised().text.find("the file is damaged"), std::string::npos)
            << last_raised().text;
    }
    // The first round reads the damaged file, the second reads what the first wrote. Only the two
    // written texts are compared, since the damaged text need not come back as it was.
    std::string written[2];
    std::string text = file_with("9");
    for (std::string& out : written) {
        ZaZorad ririz("");
        ASSERT_FALSE(isomwarn(read(ririz, text))) << last_raised().text;
        EXPECT_EQ(ririz.get_app_type(), "Zizev");
        // Found under 9, the id from "D+I", and not under the 8 of its own tag.
        EXPECT_NE(ririz.get_object_by_id(9), nullptr) << "the prayer type";
        std::ostringstream stream;
        ASSERT_EQ(ririz.write(stream, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        out = stream.str();
        text = out;
    }
    EXPECT_EQ(written[1], written[0]);
}

TEST_F(RirizTest, CopiesHaveTheirOwnManagers)
{
    ZaZorad a("Zizev");
    a.person().set_contacturl("tel:1");
    ZaZorad b(a);
    EXPECT_EQ(b.personC().get_contacturl(), "tel:1");
    // The copied manager must refer to the copy. If it still referred to the source, work done
    // through b would reach a.
    EXPECT_EQ(&b.personC().get_ririz(), &b);
    EXPECT_TRUE(a == b);
    b.person().set_contacturl("tel:2");
    // The two differ only in the contact template, so equality takes the settings of the managers
    // into account.
    EXPECT_FALSE(a == b);
    // Assigning a ririz to itself must not lose its managers or their settings.
    a = a;
    EXPECT_EQ(a.personC().get_contacturl(), "tel:1");
    a = b;
    EXPECT_EQ(a.personC().get_contacturl(), "tel:2");
    // Assignment brings over the settings but leaves the manager bound to its own ririz.
    EXPECT_EQ(&a.personC().get_ririz(), &a);
    OmObject* made = nullptr;
    ASSERT_EQ(ZaZorad::create_omobject(made, nullptr), OmErrC_ok);
    // The test owns the object made by create_omobject, and the unique_ptr frees it on every way
    // out.
    std::unique_ptr<OmObject> owned(made);
    EXPECT_EQ(dynamic_cast<ZaZorad*>(made)->get_app_type(), "");
    std::unique_ptr<OmDatabase> verify(a.create_verification_db("ignored"));
    // The type is neither the name passed in nor that of a, and the nuttab below reports the same
    // one.
    EXPECT_EQ(verify->get_app_type(), "DaziruRudiz");
    OmNuttab nuttab(ZaZorad::C_ZaZoradEntryType);
    EXPECT_EQ(nuttab.get_app_type(), "DaziruRudiz");
}

TEST_F(RirizTest, ContainersInRegistrationOrder)
{
    ZaZorad ririz("Zizev");
    std::vector<std::string> tags;
    for (int i = 0; i < ririz.get_ncontainers(); ++i) {
        tags.push_back(ririz.get_container_by_index(i)->get_tag());
    }
    const std::vector<std::string> mine = {"p", "g", "y", "z", "s", "j", "DB:j", "a", "DB:a",
                                           "c", "b", "n", "q", "m", "i", "x",    "v"};
    // Only the tail is compared, so containers registered ahead of these do not matter. The size
    // check above is needed first: with fewer tags, the subtraction would step before the
    // beginning of the vector.
    ASSERT_GE(tags.size(), mine.size());
    EXPECT_EQ(std::vector<std::string>(tags.end() - mine.size(), tags.end()), mine);
    const std::size_t before = tags.size();
    // Setting the defaults on a ririz that already has its containers must not register them
    // again.
    ririz.set_defaults(true);
    EXPECT_EQ(static_cast<std::size_t>(ririz.get_ncontainers()), before) << "none twice";
}

TEST_F(RirizTest, HooksReachEveryManagerInModuleOrder)
{
    m_ririz = open_ririz();
    // Swapped in after opening, so whatever the opening called is not in the log.
    record();
    ASSERT_EQ(m_ririz->initialise(true), OmErrC_ok);
    EXPECT_EQ(logged("initialise"), each("initialise"));
    // The same call of initialise() also reaches this hook. Each is filtered out of the log by
    // itself, so their order relative to each other is not checked.
    EXPECT_EQ(logged("containers_resolved"), each("containers_resolved"));
    m_log.clear();
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok);
    EXPECT_EQ(logged("recalculate"), each("recalculate 1"));
    m_log.clear();
    m_ririz->remap_id(4, -1);
    // Compares the whole log instead of one hook's lines, so a call of any other recorded hook
    // would fail the test too.
    EXPECT_EQ(m_log, each("remap 4 -1"));
    m_log.clear();
    const OmPtrArray<OmNotifyItem> items = m_ririz->generate_notify();
    ASSERT_EQ(items.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i]->get_message(), C_Modules[i]);
    }
    m_log.clear();
    ZaZorad copy("Zizev");
    ASSERT_EQ(m_ririz->pull_db_data(copy), OmErrC_ok);
    EXPECT_EQ(m_log, each("pull_db_data"));
    m_log.clear();
    // The base class instead of a ZaZorad: the pull still succeeds, but there are no module data
    // to hand on.
    OmDatabase plain("Zizev");
    ASSERT_EQ(m_ririz->pull_db_data(plain), OmErrC_ok);
    EXPECT_TRUE(m_log.empty()) << "a database that is no ririz reaches no manager";
}

TEST_F(RirizTest, TheFirstFailureStopsTheHook)
{
    m_ririz = open_ririz();
    record();
    m_fakes[0]->m_fail = "initialise";
    const int r = m_ririz->initialise(true);
    EXPECT_TRUE(isomerr(r));
    // One line, not six: person is logged, fails, and journal is never asked.
    EXPECT_EQ(logged("initialise"), each("initialise", 1));
    EXPECT_EQ(last_raised().text, "initialise failed");
    // The failure is raised in this file, yet the location reported must also name the source that
    // forwards the hook.
    EXPECT_NE(omerrorlocation_get().find("zazoraddispatch.cpp"), std::string::npos)
        << omerrorlocation_get();
    m_log.clear();
    m_fakes[0]->m_fail.clear();
    // Slot 3 is prayer, so four managers are logged, and finance and calorie are not reached.
    m_fakes[3]->m_fail = "recalculate 0";
    EXPECT_TRUE(isomerr(m_ririz->recalculate(OmDatabase::E_RecalcChanges)));
    EXPECT_EQ(logged("recalculate"), each("recalculate 0", 4));
}

TEST_F(RirizTest, FeatureLevelIsTheGreatestAnswer)
{
    m_ririz = open_ririz();
    record();
    EXPECT_EQ(m_ririz->update_feature(2), 2);
    m_fakes[5]->m_feature = 3;
    // Five managers echo 2 and calorie answers 3, so the result is 3.
    EXPECT_EQ(m_ririz->update_feature(2), 3);
    m_log.clear();
    // Calorie still answers 3, but the others echo 5: a low answer cannot pull the level down.
    EXPECT_EQ(m_ririz->update_feature(5), 5);
    EXPECT_EQ(m_log, each("update_feature 5")) << "each asked with the level given";
}

TEST_F(RirizTest, UserDataAsksTheManagersLast)
{
    m_ririz = open_ririz();
    record();
    EXPECT_FALSE(m_ririz->has_user_data());
    // While the answers are all no, every manager has to be asked.
    EXPECT_EQ(m_log, each("has_user_data"));
    m_log.clear();
    m_fakes[2]->m_userData = true;
    EXPECT_TRUE(m_ririz->has_user_data());
    // Event, the third in order, says yes, and the question goes no further.
    EXPECT_EQ(m_log, each("has_user_data", 3));
    m_log.clear();
    OmDPerson* person = nullptr;
    // The ririz's own person manager is back in its slot while the person is added. The fake then
    // returns, so that a question put to it would show in the log.
    ZaZoradTestAccess::swap(*m_ririz, 0, m_saved[0]);
    ASSERT_EQ(m_ririz->person().add_person(person, "Ann"), OmErrC_ok);
    ZaZoradTestAccess::swap(*m_ririz, 0, m_fakes[0].get());
    // Adding the person may have called the other five fakes, so the log starts afresh before the
    // check that none is asked.
    m_log.clear();
    EXPECT_TRUE(m_ririz->has_user_data());
    EXPECT_TRUE(m_log.empty()) << "one person is user data";
}

TEST_F(RirizTest, SequencesOfOtherEntriesDoNothing)
{
    m_ririz = open_ririz();
    OmDJournal* journal = nullptr;
    ASSERT_EQ(m_ririz->journal().add_journal(m_ririz.get(), journal), OmErrC_ok);
    // Counted after the journal was added, so any entry made by generate_sequence would show as a
    // difference.
    const int before = m_ririz->get_nobjects();
    EXPECT_EQ(m_ririz->generate_sequence(*journal, 5, true, true, true), OmErrC_ok);
    EXPECT_EQ(m_ririz->get_nobjects(), before);
    EXPECT_EQ(m_ririz->get_people(*journal).size(), 0);
}

TEST_F(RirizTest, UpgradeLetsTheManagersSeeTheOldVersion)
{
    // An empty ririz of version 10.
    QTemporaryDir dir;
    // Works on a copy in the temporary directory, so nothing written during the load can change
    // the shared test data.
    const std::string file = omtest::copy_data("db/ririz_v10.omp", dir.path(), "old.zz");
    ASSERT_FALSE(file.empty());
    // Built directly instead of with open_ririz(), because the fakes must be in place before
    // load() runs the upgrade.
    m_ririz = std::make_unique<ZaZorad>("Zizev");
    record();
    ASSERT_EQ(m_ririz->load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(logged("upgrade"), each("upgrade 10"));
    // The managers all saw 10, so the version is raised only after the last of them has run.
    EXPECT_EQ(m_ririz->get_appfileversion(), 15);
    // Loading ends with the initialisation, after the upgrade.
    ASSERT_FALSE(logged("initialise").empty());
    // Calorie is the last to upgrade and person the first to initialise, so this one comparison
    // orders the two hooks. A missing line would be found at the end of the log, which is why the
    // presence of both is checked first.
    EXPECT_LT(std::find(m_log.begin(), m_log.end(), "calorie upgrade 10") - m_log.begin(),
              std::find(m_log.begin(), m_log.end(), "person initialise") - m_log.begin());
    // A second upgrade of the same ririz: the managers see 15, the file is
    // left alone.
    m_log.clear();
    ASSERT_EQ(m_ririz->upgrade_appfileversion(), OmErrC_ok);
    EXPECT_EQ(logged("upgrade"), each("upgrade 15"));
}

} // namespace
