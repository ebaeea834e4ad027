// Query texts as users write them. Whatever parses is written as a stored
// record, read back and written again: both records must agree, and the
// query read back must equal the one written. Prompt values holding query
// syntax are bound: they must never change the statements the text has.
#include "fuzzsupport.h"

#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omquerycond.h"
#include "LibDatabase/db/query/omqueryprompt.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string record_of(const OmQuery& query, const std::string& input)
{
    std::string text;
    if (isomerr(query.object_to_string(text, 0))) {
        omfuzz::fail("query write", input, text);
    }
    return text;
}

std::string kinds_of(const OmQuery& query)
{
    std::string kinds;
    for (int i = 0; i < query.get_nconditions(); ++i) {
        kinds += query.get_condition(i)->get_class_name() + ";";
    }
    return kinds + std::to_string(query.get_nfields()) + ";" + std::to_string(query.get_nprompts());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_database_register_classes(), true);
    (void)ready;
    if (size > 8192) {
        return 0;
    }
    // The stored text form carries neither carriage returns nor NUL bytes
    // (the record writer leaves them out by design), so inputs holding them
    // cannot come back byte for byte: they are taken without them.
    std::string input = omfuzz::text_of(data, size);
    input.erase(
        std::remove_if(input.begin(), input.end(), [](char c) { return c == '\r' || c == '\0'; }),
        input.end());
    OmQuery query;
    query.set_name("Fuzz");
    query.set_text(input);
    const bool parsed = !isomwarn(query.parse(false, nullptr));

    const std::string first = record_of(query, input);
    OmObject* read = nullptr;
    const int r = OmObject::object_from_string(first, read, 0);
    std::unique_ptr<OmObject> owner(read);
    auto* back = dynamic_cast<OmQuery*>(read);
    if (isomerr(r) || back == nullptr) {
        omfuzz::fail("query read", input, first);
    }
    if (back->get_text() != input) {
        omfuzz::fail("query text kept", input, back->get_text());
    }
    if (parsed && !(*back == query)) {
        omfuzz::fail("query read back", input, first);
    }
    omfuzz::same_or_abort("query record", input, first, record_of(*back, input));

    if (parsed && query.get_nprompts() > 0) {
        const std::string plain = kinds_of(query);
        std::vector<std::string> values(static_cast<std::size_t>(query.get_nprompts()),
                                        "x\"; Condition: From=e, Value=V, Text=y; # $<");
        query.supply_prompts(values);
        if (isomwarn(query.expand_prompts())) {
            omfuzz::fail("prompt values bound", input, plain);
        }
        omfuzz::same_or_abort("statements with bound prompts", input, plain, kinds_of(query));
    }
    omfuzz::clear_errors();
    return 0;
}
