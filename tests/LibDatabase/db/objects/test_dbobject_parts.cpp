// Attribute parts held by value and the user-name mix-in.
#include "LibDatabase/db/objcoretest.h"
#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDatabase/db/objects/omdbuser.h"

#include <memory>

namespace
{

// Checks attribute parts that a stored object holds by value, together with the user-name mix-in.
// A part is attached to its owner, stamps that owner when its value changes, and writes its value
// into the owner's record. The user name has no such tie and is handed the owner each time it is
// serialised. Copying must move values between parts without moving the owner they belong to.
class PartOwner;

// A part with one value, written into its owner's record under "pv".
class ValuePart : public OmDBObjectChild<PartOwner>
{
public:
    // Defined below PartOwner, because its body calls through m_owner and needs the complete type.
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    // The change location is taken on this line, so an owner stamped through a part names this
    // file. Setting the value it already has leaves the stamp alone, and a part without an owner
    // just takes the value.
    void set(const std::string& value) { set_value(m_value, value, OM_CHANGELOC); }
    const std::string& get() const { return m_value; }
    ValuePart() = default;
    ValuePart(const ValuePart&) = default;
    // The base assignment keeps the owner this part is attached to; only the value comes from the
    // other part.
    ValuePart& operator=(const ValuePart& other)
    {
        OmDBObjectChild<PartOwner>::operator=(other);
        m_value = other.m_value;
        return *this;
    }

private:
    std::string m_value;
};

class PartOwner : public OmDBObject
{
public:
    PartOwner()
    {
        register_omobject();
        m_part.attach(this, this);
    }
    // A copy constructor does not run the default one, so registration and attachment are repeated
    // here. The part starts out default-constructed, is tied to the new object, and then takes the
    // value of the other part.
    PartOwner(const PartOwner& other) : OmDBObject(other)
    {
        register_omobject();
        m_part.attach(this, this);
        m_part = other.m_part;
    }
    void register_omobject() override { register_objectname<PartOwner>("PartOwner"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<PartOwner>(out, from, "PartOwner");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        // The order of these calls is the order of the lines in the record: the part's value, the
        // user name, then the base fields.
        OM_PROPAGATE(m_part.serialise(in, out, tag, version));
        OM_PROPAGATE(m_user.serialise_data(*this, in, out, "U", version));
        OM_PROPAGATE(OmDBObject::serialise(in, out, tag, version));
        return OmErrC_ok;
    }

    ValuePart m_part;
    OmDBUser m_user;
};

int ValuePart::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    return m_owner->serialise_string(in, out, tag, "pv", m_value, true);
}

class Parts : public ObjCoreFixture
{
protected:
    void SetUp() override
    {
        ObjCoreFixture::SetUp();
        // Reading a record creates the object from the class name in its text, so PartOwner has to
        // be in the class index first.
        omclassindex()->add_library(
            "tests/objcore/parts", [](OmObjectIndex& index) { index.add<PartOwner>("PartOwner"); });
    }
};

TEST_F(Parts, AttachedPartStampsItsOwner)
{
    PartOwner owner;
    const long start = owner.get_last_update();
    owner.m_part.set("");
    EXPECT_EQ(owner.get_last_update(), start);
    advance(10);
    owner.m_part.set("blue");
    EXPECT_GT(owner.get_last_update(), start);
    EXPECT_EQ(owner.get_modify_time(), OmDateUtils::now());
    EXPECT_NE(owner.get_modify_loc().find("test_dbobject_parts.cpp:"), std::string::npos);

    ValuePart loose;
    loose.set("x");
    EXPECT_EQ(loose.get(), "x");
}

TEST_F(Parts, CopiesStayWithTheirOwners)
{
    PartOwner a;
    a.m_part.set("one");
    PartOwner b(a);
    EXPECT_EQ(b.m_part.get(), "one");
    EXPECT_EQ(b.m_part.get_owner(), &b);
    // Copy construction gives a part without an owner, unlike assignment, which keeps the one the
    // target has.
    ValuePart fresh(a.m_part);
    EXPECT_EQ(fresh.get_owner(), nullptr);
    b.m_part = a.m_part;
    EXPECT_EQ(b.m_part.get_owner(), &b);
}

TEST_F(Parts, PartAndUserNameLiveInTheOwnersRecord)
{
    PartOwner owner;
    owner.m_part.set("blue");
    owner.m_user.set_username("");
    EXPECT_EQ(
        record_of(owner), "{PartOwner\n!pv!blue\n!U+Name!\n!MT!" + [&] {
            std::ostringstream s;
            s << owner.get_modify_time();
            return s.str();
        }() + "\n}\n");
    owner.m_user.set_username("Ann");
    OmObject* raw = nullptr;
    ASSERT_EQ(OmObject::object_from_string(record_of(owner), raw, 0), OmErrC_ok);
    std::unique_ptr<PartOwner> back(dynamic_cast<PartOwner*>(raw));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_part.get(), "blue");
    EXPECT_EQ(back->m_user.get_username(), "Ann");

    // A record without the name keeps the name the object had.
    PartOwner keep;
    // The name is set before the read, so the result shows that an absent line leaves it alone
    // instead of blanking it.
    keep.m_user.set_username("Bob");
    ASSERT_EQ(keep.object_from_string("{PartOwner\n!pv!x\n}\n", 0), OmErrC_ok);
    EXPECT_EQ(keep.m_user.get_username(), "Bob");

    OmDBUser upper;
    upper.set_username("ANN");
    // Names that differ only in case, "ANN" and "Ann", are not equal.
    EXPECT_FALSE(upper == back->m_user);
}

} // namespace
