// Helpers of the planner domain tests: a fixture with a fixed clock, errors
// that return instead of throwing and the classes registered, a project
// opened without a file, and entries added to it.
#pragma once

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "tests/common/omerrorfixture.h"
#include "tests/common/omprintdates.h"
#include "tests/common/omtestsettings.h"
#include "tests/common/omtestutil.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// A wall-clock time of the user's zone from calendar numbers as people write
// them, as the editors make dates: the planner's days and working hours are
// the user's, whatever zone the suite runs in (UTC unless
// OM_TEST_UTC_HOLD=off).
inline OmDate pdate(int year, int month, int day, int hour = 0, int minute = 0)
{
    return OmDate(year, month - 1, day - 1, hour, minute, 0, 0, OmDate::C_DefaultTime);
}

// The same, named for the tests that read it as what a typed date or a
// working day means.
inline OmDate plocal(int year, int month, int day, int hour = 0, int minute = 0)
{
    return pdate(year, month, day, hour, minute);
}

inline OmDuration hours(double h)
{
    return OmDuration(static_cast<std::int64_t>(h * 3600));
}

class PlannerFixture : public OmErrorFixture
{
protected:
    // The planner's dates are written for UTC (pdate), whatever zone the
    // suite runs in (OM_TEST_TZ); a test about zones sets its own.
    omdatetest::UtcHold m_zone;
    // Writing a project writes the user's "System" values too.
    TestSettings m_userSettings;
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        om_planner_register_classes();
        set_now(pdate(2027, 1, 4, 9));
    }
    void TearDown() override
    {
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }
    static void set_now(const OmDate& date)
    {
        const std::int64_t micro = date.get_time_t() * 1000000LL;
        OmDateUtils::set_clock([micro] { return micro; });
    }
    // A project opened without a file, ready for entries.
    static std::unique_ptr<Zizev> open_project()
    {
        auto project = std::make_unique<Zizev>();
        const int r = project->load("", false, "", false, false, false);
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        return project;
    }
    static RirizEntry* add_entry(Zizev& project, RirizEntry* parent, char type,
                                 const std::string& title)
    {
        auto* entry = new RirizEntry;
        entry->set_entrytype(type);
        entry->set_summary(title);
        OmDBObject* owner = parent != nullptr ? static_cast<OmDBObject*>(parent)
                                              : static_cast<OmDBObject*>(&project);
        const int r =
            project.add_object(entry, owner, ZaZorad::C_EntryTag, "", -1, std::string(), -1);
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        return entry;
    }
    static Resource* add_resource(Zizev& project, const std::string& name)
    {
        auto* resource = new Resource;
        resource->set_username(name);
        const int r = project.add_object(resource, &project, ZaZorad::C_ResourceTag, "", -1,
                                         std::string(), -1);
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        return resource;
    }
    static TimeType* add_timetype(Zizev& project, const std::string& name)
    {
        auto* type = new TimeType;
        type->set_name(name);
        const int r =
            project.add_object(type, &project, ZaZorad::C_TimeTypeTag, "", -1, std::string(), -1);
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        return type;
    }
    static std::string text_of(const OmObject& object, int version)
    {
        std::string text;
        EXPECT_EQ(object.object_to_string(text, version), OmErrC_ok) << last_raised().text;
        return text;
    }
    template <class T> static std::unique_ptr<T> read_as(const std::string& text, int version)
    {
        OmObject* made = nullptr;
        EXPECT_EQ(OmObject::object_from_string(text, made, version), OmErrC_ok)
            << last_raised().text;
        std::unique_ptr<OmObject> owned(made);
        T* typed = dynamic_cast<T*>(made);
        if (typed != nullptr) {
            owned.release();
        }
        return std::unique_ptr<T>(typed);
    }
    // The change stamp of an object, to see whether an edit marked it.
    static long stamp_of(const OmDBObject& object) { return object.get_last_update(); }
};
