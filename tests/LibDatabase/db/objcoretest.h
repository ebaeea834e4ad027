// Helpers of the stored-object tests: a stored class with two child
// containers and a value of its own, and text helpers for records.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbobjectregister.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omobjectindex.h"
#include "tests/common/omerrorfixture.h"

#include <sstream>
#include <string>

// A stored object with a text field of its own and the containers "A" and
// "B" for its children.
class ObjTestItem : public OmDBObject
{
public:
    // The order of the add_container calls matters: a look-up by member tag over several
    // containers answers from the one registered first, here m_a.
    ObjTestItem() : m_a("A"), m_b("B")
    {
        register_omobject();
        add_container(m_a);
        add_container(m_b);
    }
    // The copy gets new containers and registers its own members, so the children listed in the
    // other object's m_a and m_b are not listed in the copy.
    ObjTestItem(const ObjTestItem& other) : OmDBObject(other), m_a("A"), m_b("B")
    {
        register_omobject();
        add_container(m_a);
        add_container(m_b);
        m_title = other.m_title;
    }
    // Leaves m_a and m_b of the target as they are.
    ObjTestItem& operator=(const ObjTestItem& other)
    {
        OmDBObject::operator=(other);
        m_title = other.m_title;
        return *this;
    }
    bool operator==(const ObjTestItem& other) const
    {
        return OmDBObject::operator==(other) && m_title == other.m_title;
    }
    // The class name is repeated in create_omobject and in objcore_register_test_classes; the
    // three must stay equal.
    void register_omobject() override { register_objectname<ObjTestItem>("ObjTestItem"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<ObjTestItem>(out, from, "ObjTestItem");
    }
    // Reading and writing share this one path, so the title comes before the base class fields in
    // both directions.
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        OM_PROPAGATE(serialise_string(in, out, tag, "title", m_title, true));
        OM_PROPAGATE(OmDBObject::serialise(in, out, "d", version));
        return OmErrC_ok;
    }
    const std::string& title() const { return m_title; }
    void set_title(const std::string& title) { set_value(m_title, title, OMLOC, true); }

    OmDBContainer<OmDBObject> m_a;
    OmDBContainer<OmDBObject> m_b;

private:
    std::string m_title;
};

inline void objcore_register_test_classes()
{
    om_dbobject_register_classes();
    omclassindex()->add_library(
        "tests/objcore", [](OmObjectIndex& index) { index.add<ObjTestItem>("ObjTestItem"); });
}

// 2027-01-04 09:00:00 UTC
constexpr std::int64_t C_ObjTestClock = 1799053200LL * 1000000LL;

// Runs each test on a fixed clock in UTC, with the test classes registered. A derived fixture that
// overrides SetUp must call this one first.
class ObjCoreFixture : public OmErrorFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        objcore_register_test_classes();
        m_clock = C_ObjTestClock;
        OmDateUtils::set_clock([this] { return m_clock; });
    }
    void TearDown() override
    {
        // The installed function captures this, so it must be removed before the fixture is
        // destroyed.
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }
    void advance(std::int64_t seconds)
    {
        // The clock counts microseconds: advance(60) adds 60,000,000.
        m_clock += seconds * 1000000LL;
        OmDateUtils::set_clock([this] { return m_clock; });
    }

    // Returns the object's whole class record as text, from a new stream on each call.
    static std::string record_of(const OmObject& object)
    {
        std::ostringstream out;
        object.write_class(out, 0);
        return out.str();
    }

    // The clock function reads this member at each call, so a changed value shows at once.
    std::int64_t m_clock = C_ObjTestClock;
};
