// Property: a whole project file - settings, the project calendar with its
// day types and exceptions, resources with their own calendars, time types
// and a tree of entries - written, read into a fresh project and written
// again gives the same text, and every object reads back equal.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/daytypeentry.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "LibCore/param/omparam.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <QTemporaryDir>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class ProjectFileTest : public PlannerFixture
{
protected:
    std::mt19937 rng{20270105};

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool coin() { return pick(0, 1) == 1; }
    OmDate day() { return pdate(pick(2025, 2030), pick(1, 12), pick(1, 28)); }
    OmDateSlot slot()
    {
        const OmDate start = pdate(pick(2025, 2030), pick(1, 12), pick(1, 28), pick(0, 20));
        return OmDateSlot(start, start + OmDuration(pick(60, 3 * 86400)));
    }
    std::string text()
    {
        static const char* const pieces[] = {"a",  "Plan", " ", "\n", "!", "{", "}",
                                             "\\", ";",    ",", "@",  "é", "=", "0"};
        std::string s;
        for (int n = pick(0, 8); n > 0; --n) {
            s += pieces[pick(0, 13)];
        }
        return s;
    }

    void fill_calendar(ResourceCalendar& calendar, const std::vector<int>& types)
    {
        for (int n = pick(0, 2); n > 0; --n) {
            auto* type = new DayType;
            type->set_name("Day " + std::to_string(pick(0, 999)) + text());
            for (int s = pick(0, 3); s > 0; --s) {
                const int start = pick(0, 80000);
                type->add_entry(new DayTypeEntry(
                    start, start + pick(60, 6000),
                    types[static_cast<std::size_t>(pick(0, static_cast<int>(types.size()) - 1))],
                    text()));
            }
            if (coin()) {
                type->set_reference(pick(0, 6), pick(-1, 3));
            }
            calendar.add_daytype(type);
        }
        for (int w = 0; w < 7; ++w) {
            if (coin()) {
                calendar.set_standard_day(w, pick(0, calendar.get_ndaytypes() - 1));
            }
        }
        for (int n = pick(0, 6); n > 0; --n) {
            auto* e = new ResourceCalEntry;
            const OmDate first = day();
            e->set_date(OmDateSlot(first, first + OmDuration(pick(1, 10) * 86400LL - 1)));
            e->set_daytype(pick(0, calendar.get_ndaytypes() - 1));
            for (int w = 0; w < 7; ++w) {
                if (pick(0, 4) == 0) {
                    e->set_day_applic(w, false);
                }
            }
            e->set_comment(text());
            calendar.add_entry(e);
        }
    }

    void fill_entry(RirizEntry& e, const std::vector<int>& ids, const std::vector<int>& people,
                    const std::vector<int>& types)
    {
        e.set_summary(text());
        e.set_text(text());
        if (pick(0, 4) == 0) {
            OmDateRepeat& rule = e.edit_repeat();
            rule.set_type(OmDateRepeat::Repeat_Days);
            rule.set_interval(pick(1, 14));
        }
        e.edit_props().set_resource_orig(
            people[static_cast<std::size_t>(pick(0, static_cast<int>(people.size()) - 1))]);
        e.edit_props().set_timetype_orig(
            types[static_cast<std::size_t>(pick(0, static_cast<int>(types.size()) - 1))]);
        if (coin()) {
            e.edit_due().set_due_orig(day() + OmDuration(17 * 3600));
        }
        e.edit_due().set_duration_orig(OmDuration(pick(0, 64) * 900));
        e.edit_due().set_completion_orig(pick(0, 4) * 25.0);
        e.edit_priority().set_priority(pick(0, 6400) / 64.0);
        for (int n = pick(0, 4); n > 0; --n) {
            e.edit_spent().edit_session().add(slot(), pick(-1, 3));
        }
        if (e.get_entrytype() == 'A') {
            e.edit_etime().set_orig_date(slot());
        }
        for (int n = pick(0, 2); n > 0; --n) {
            e.edit_plan().edit_planned().add(slot(), pick(-1, 3));
        }
        if (!ids.empty()) {
            for (int n = pick(0, 2); n > 0; --n) {
                e.edit_depend().add_depend(
                    ids[static_cast<std::size_t>(pick(0, static_cast<int>(ids.size()) - 1))]);
            }
        }
    }

    // A project with every part of the file filled from the generator.
    std::unique_ptr<Zizev> random_project()
    {
        auto project = open_project();
        Zizev& p = *project;
        EXPECT_EQ(p.initialise(true), OmErrC_ok) << last_raised().text;
        static const char* const lookaheads[] = {"", "3 months", "1 year", "2 weeks"};
        RirizSettings& s = p.edit_settings();
        s.set_lookahead(lookaheads[pick(0, 3)]);
        s.set_workhours(pick(1, 96) / 4.0);
        s.set_sortorder(pick(0, 6));
        s.set_daysortorder(pick(0, 6));
        s.set_summarysortorder(pick(0, 6));
        s.set_plandate(day());
        s.set_plandays(pick(1, 31));
        s.set_issetup(coin());

        std::vector<int> types{TimeType::C_BlockingTimeTypeId, TimeType::C_FreeTimeTypeId};
        for (int i = 0; i < p.get_ntimetypes(); ++i) {
            types.push_back(p.get_timetype_by_index(i)->get_id());
        }
        for (int n = pick(0, 3); n > 0; --n) {
            types.push_back(add_timetype(p, "Type " + std::to_string(n) + text())->get_id());
        }
        fill_calendar(p.edit_calendar(), types);

        std::vector<int> people{Resource::C_UnassignedResourceId, Resource::C_ParentResourceId};
        for (int n = pick(0, 4); n > 0; --n) {
            Resource* r = add_resource(p, "Person " + std::to_string(n) + text());
            r->edit_calendar().setup_defaults(false, true, *p.get_timetype_by_index(0));
            if (coin()) {
                r->set_startdate(day());
            }
            if (coin()) {
                r->set_enddate(day());
            }
            fill_calendar(r->edit_calendar(), types);
            people.push_back(r->get_id());
        }

        static const char kinds[] = {'O', 'T', 'T', 'A', 'J', 'P'};
        std::vector<RirizEntry*> level{nullptr};
        std::vector<int> ids;
        for (int depth = 0; depth < 3; ++depth) {
            std::vector<RirizEntry*> next;
            for (RirizEntry* parent : level) {
                for (int n = pick(1, 4); n > 0; --n) {
                    // Made as the program makes them, so they carry their spec
                    // as a reloaded file's entries do.
                    RirizEntry* e = nullptr;
                    EXPECT_EQ(p.create_entry(parent, "", -1, e), OmErrC_ok) << last_raised().text;
                    e->set_entrytype(kinds[pick(0, 5)]);
                    fill_entry(*e, ids, people, types);
                    ids.push_back(e->get_id());
                    next.push_back(e);
                }
            }
            level = next;
        }
        return project;
    }

    static std::string file_text(const Zizev& project)
    {
        std::ostringstream out;
        EXPECT_EQ(project.write(out, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        return out.str();
    }
};

TEST_F(ProjectFileTest, AnyProjectReadsBackAsItWasWritten)
{
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        auto project = random_project();
        const std::string first = file_text(*project);
        for (const bool loaded : {false, true}) {
            // A fresh project, and one opened without a file first (it holds
            // its defaults until the read replaces them).
            auto copy = loaded ? open_project() : std::make_unique<Zizev>();
            std::istringstream in(first);
            ASSERT_EQ(copy->read(in, false, false), OmErrC_ok) << last_raised().text;
            ASSERT_EQ(file_text(*copy), first) << "loaded " << loaded;
            // The user-held values (plan days, reminder time and the like)
            // come from the user's configuration at every pass; compare the
            // two as a pass leaves them.
            EXPECT_EQ(copy->edit_settings().refresh_settings(), OmErrC_ok);
            EXPECT_EQ(project->edit_settings().refresh_settings(), OmErrC_ok);
            EXPECT_TRUE(copy->get_settings() == project->get_settings());
            EXPECT_TRUE(copy->get_calendar() == project->get_calendar());
            ASSERT_EQ(copy->get_nobjects(), project->get_nobjects());
            // The project's own record is compared through its text and parts.
            for (int o = 0; o < project->get_nobjects(); ++o) {
                const OmDBObject* want = project->get_object_by_index(o);
                if (want == project.get()) {
                    continue;
                }
                const OmDBObject* got = copy->get_object_by_id(want->get_id());
                ASSERT_NE(got, nullptr) << want->get_id();
                EXPECT_TRUE(*got == *want) << want->get_id();
            }
        }
    }
}

TEST_F(ProjectFileTest, SavedProjectFileOpensTheSame)
{
    // Opening a file gives the entries made without a spec the default one,
    // so the first reopened text may differ in that; from then on a saved
    // file opens to the same text.
    QTemporaryDir dir;
    const std::string name = dir.filePath("Plan.omp").toStdString();
    auto project = random_project();
    project->set_filename(name);
    ASSERT_EQ(project->save(true, true, true), OmErrC_ok) << last_raised().text;
    Zizev again;
    ASSERT_EQ(again.load(name, false, "", true, false, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(again.get_nobjects(), project->get_nobjects());
    for (int i = 0; i < project->get_nentries(); ++i) {
        const RirizEntry* want = project->get_entry_index(i);
        const RirizEntry* got = again.get_entry_id(want->get_id());
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->get_summary(), want->get_summary());
        EXPECT_EQ(got->get_nchildren(), want->get_nchildren());
    }
    ASSERT_EQ(again.save(true, true, true), OmErrC_ok) << last_raised().text;
    Zizev third;
    ASSERT_EQ(third.load(name, false, "", true, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(file_text(third), file_text(again));
    third.set_filename("");
    again.set_filename("");
    project->set_filename("");
}

// A file whose look-ahead is no period ahead (written by hand, or by an
// older program) saves with its read-back as any other: the read-back
// proves the file reads, and the planning's word about the look-ahead is
// no fault of the file.
TEST_F(ProjectFileTest, AFileWithAnUnusableLookAheadSavesWithItsReadBack)
{
    QTemporaryDir dir;
    int made = 0;
    for (const char* lookahead : {"banana", "-3 weeks", "20 years"}) {
        SCOPED_TRACE(lookahead);
        const std::string name = dir.filePath(QString("Plan%1.omp").arg(++made)).toStdString();
        Zizev p;
        ASSERT_EQ(p.create(name, false), OmErrC_ok) << last_raised().text;
        add_resource(p, "ann");
        add_entry(p, nullptr, 'T', "Write report")->edit_due().set_duration_orig(hours(3));
        p.edit_settings().set_lookahead(lookahead);
        ASSERT_EQ(p.save(true, true, true), OmErrC_ok) << last_raised().text;
        Zizev again;
        ASSERT_EQ(again.load(name, false, "", true, false, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(again.get_settings().get_lookahead(), lookahead);
        again.get_entry_index(0)->set_summary("Write the report");
        again.get_entry_index(0)->mark_changed(OM_CHANGELOC, true);
        EXPECT_EQ(again.save(true, true, true), OmErrC_ok) << last_raised().text;
        Zizev third;
        ASSERT_EQ(third.load(name, false, "", true, false, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(third.get_nentries(), 1);
        EXPECT_EQ(third.get_entry_index(0)->get_summary(), "Write the report");
        for (Zizev* z : {&p, &again, &third}) {
            z->set_filename("");
        }
        get_omerror()->clear_last_error();
    }
}

TEST_F(ProjectFileTest, WrittenWholeWithoutAUserConfiguration)
{
    // The settings hand two values to the user's configuration file as the
    // project is written; a process without one (a tool, a benchmark) got a
    // text cut off after the settings, which did not read back.
    static char arg0[] = "/opt/test/bin/tool";
    static char* argv[] = {arg0, nullptr};
    OmParam bare(1, argv, "Tool", "1.0", "A tool", "Vendor", "The authors", "1 Jan 2027", "Tool-1",
                 "T-1");
    OmParam::release();
    ASSERT_TRUE(OmParam::install(&bare, false));
    struct Detach {
        OmParam* param;
        ~Detach() { OmParam::detach(param); }
    } detach{&bare};
    ASSERT_EQ(bare.get_user_config(), nullptr);
    auto project = random_project();
    const std::string first = file_text(*project);
    Zizev copy;
    std::istringstream in(first);
    EXPECT_EQ(copy.read(in, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(file_text(copy), first);
    EXPECT_EQ(copy.get_nobjects(), project->get_nobjects());
}

} // namespace
