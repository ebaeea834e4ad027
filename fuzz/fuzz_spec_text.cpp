// Object spec texts as users write them. A text that parses is written in
// the spec exchange form, read back by the exchange reader and parsed
// again; both parses must give the same variables, child rules, bases,
// flags and scripts, each on the same line.
#include "fuzzsupport.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omobjectspecimpl.h"
#include "LibDatabase/db/objects/omspecfilereader.h"
#include "LibDatabase/db/objects/omvarspec.h"

#include <sstream>

namespace
{

std::string summary(const OmObjectSpecImpl& spec, const OmDBObject& owner)
{
    std::ostringstream out;
    for (int i = 0; i < spec.get_nvarspecs(); ++i) {
        spec.get_varspec_by_index(i)->dump(out, 0);
    }
    for (int i = 0; i < spec.get_nchildren(); ++i) {
        spec.get_child_by_index(i)->dump(out, 0);
    }
    for (int i = 0; i < spec.get_ninherited(); ++i) {
        out << "inherits " << spec.get_inherited_by_index(i) << '\n';
    }
    out << "baseOnly " << spec.is_base_only() << " defunct " << spec.is_defunct() << '\n';
    for (int i = 0; i < owner.get_nscripts(); ++i) {
        const OmDBScript* s = owner.get_script_no(i);
        out << "script " << s->get_name() << '|' << s->get_shortcut() << '|' << s->get_script()
            << '\n';
    }
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 8192) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);

    OmDBObject first_owner;
    OmObjectSpecImpl first(&first_owner, "Fuzz");
    first.set_text(input);
    if (isomwarn(first.parse(nullptr))) {
        omfuzz::clear_errors();
        return 0;
    }
    std::ostringstream exported;
    if (isomwarn(first.export_spec(exported))) {
        // A text with no form the exchange file reads back is refused whole.
        omfuzz::clear_errors();
        return 0;
    }

    int blocks = 0;
    OmSpecFileReader::Definition read_back;
    std::istringstream in(exported.str());
    const int r =
        OmSpecFileReader::read(in, "fuzz.omo", [&](const OmSpecFileReader::Definition& d) {
            ++blocks;
            read_back = d;
            return static_cast<int>(OmErrC_ok);
        });
    if (isomwarn(r) || blocks != 1 || read_back.query || read_back.name != "Fuzz") {
        omfuzz::fail("spec file", input, exported.str() + "\n" + omuserinfo_get());
    }

    OmDBObject second_owner;
    OmObjectSpecImpl second(&second_owner, "Fuzz");
    second.set_text(read_back.text);
    if (isomwarn(second.parse(nullptr))) {
        omfuzz::fail("spec read back", input, read_back.text + "\n" + omuserinfo_get());
    }
    omfuzz::same_or_abort("spec", input, summary(first, first_owner),
                          summary(second, second_owner));
    omfuzz::clear_errors();
    return 0;
}
