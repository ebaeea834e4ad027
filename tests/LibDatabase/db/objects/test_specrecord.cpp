// The spec's own fields in a stored record: what is written, what is read.
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecimpl.h"
#include "LibDatabase/db/objects/omschemaregister.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibObject/object/omobject.h"
#include "LibObject/object/omobjectindex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A stored class that writes the spec fields the way a spec record does.
class SpecRecordHost : public OmObject
{
public:
    SpecRecordHost() { register_omobject(); }
    SpecRecordHost(const SpecRecordHost& other) : OmObject(other)
    {
        register_omobject();
        m_spec = other.m_spec;
    }
    void register_omobject() override { register_objectname<SpecRecordHost>("SpecRecordHost"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<SpecRecordHost>(out, from, "SpecRecordHost");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag, int version) override
    {
        return m_spec.serialise(*this, in, out, tag, version);
    }
    OmObjectSpecImpl m_spec;
};

void register_host()
{
    om_schema_register_classes();
    omclassindex()->add_library("tests/specrecord", [](OmObjectIndex& index) {
        index.add<SpecRecordHost>("SpecRecordHost");
    });
}

} // namespace

TEST(SpecRecord, FieldsWrittenAndRead)
{
    register_host();
    SpecRecordHost host;
    OmObjectSpecImpl& spec = host.m_spec;
    spec.set_name("Job");
    spec.set_text("inherits Task;\n$<a> = init(\"x\");");
    ASSERT_EQ(spec.parse(nullptr), OmErrC_ok);
    spec.set_defunct(true);
    spec.set_file_info("specs.omo", 12);
    std::string text;
    ASSERT_EQ(host.object_to_string(text, 1), OmErrC_ok);
    // Variable specs and child rules follow from the text and are not written.
    EXPECT_EQ(text, "{SpecRecordHost\n!name!Job\n!defunct!1\n!inherit!Task\n"
                    "!text!inherits Task;\\n$<a> = init(\"x\");\n}\n");

    SpecRecordHost back;
    back.m_spec.set_file_info("other.omo", 3);
    back.m_spec.set_baseonly(true);
    ASSERT_EQ(back.object_from_string(text, 1), OmErrC_ok);
    EXPECT_EQ(back.m_spec.get_name(), "Job");
    EXPECT_TRUE(back.m_spec.is_defunct());
    EXPECT_FALSE(back.m_spec.is_base_only());
    EXPECT_EQ(back.m_spec.get_inherited(false), std::vector<std::string>{"Task"});
    EXPECT_EQ(back.m_spec.get_text(), spec.get_text());
    EXPECT_EQ(back.m_spec.get_file_name(), "");
    EXPECT_EQ(back.m_spec.get_file_line(), 0);
    EXPECT_EQ(back.m_spec.get_nvarspecs(), 0);
}

TEST(SpecRecord, NestedVariableBlocksAreRead)
{
    register_host();
    OmVarSpec var("Cost", "1", false, false, false, false, false, OmVarSpec::E_Int, "");
    std::string block;
    ASSERT_EQ(var.object_to_string(block, 1), OmErrC_ok);
    SpecRecordHost host;
    host.m_spec.set_name("Old");
    const std::string text = "{SpecRecordHost\n!name!Job\n@varSpec\n" + block + "!text!\n}\n";
    ASSERT_EQ(host.object_from_string(text, 1), OmErrC_ok) << text;
    ASSERT_EQ(host.m_spec.get_nvarspecs(), 1);
    EXPECT_EQ(*host.m_spec.get_varspec_by_index(0), var);
}

// The stored-object part of a spec record stands under "DB", as in every
// stored object's record; records of earlier files, which carried it without
// the prefix, still read, and are written in the prefixed form.
TEST(SpecRecord, TheStoredObjectPartStandsUnderDB)
{
    om_schema_register_classes();
    const std::string earlier = "{OmObjectSpec\n!name!Default\n!text!$[Object] = ${Default}[];\n"
                                "!I!4\n!P!0\n!C!OS\n!CT!000009030002027000000\n}\n";
    OmObjectSpec old;
    ASSERT_EQ(old.object_from_string(earlier, 1), OmErrC_ok);
    EXPECT_EQ(old.get_id(), 4);
    EXPECT_EQ(old.get_name(), "Default");
    EXPECT_EQ(old.get_container_tag(), "OS");

    std::string text;
    ASSERT_EQ(old.object_to_string(text, 1), OmErrC_ok);
    EXPECT_NE(text.find("\n!DB+I!4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n!DB+C!OS\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n!I!"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n!C!"), std::string::npos) << text;

    OmObjectSpec back;
    ASSERT_EQ(back.object_from_string(text, 1), OmErrC_ok);
    EXPECT_TRUE(back == old);
    std::string again;
    ASSERT_EQ(back.object_to_string(again, 1), OmErrC_ok);
    EXPECT_EQ(again, text);
}
