// The CSV task import: stored definitions as a project file holds them, and
// CSV files run against a small project. A definition that reads must write
// a text that reads back and writes the same; a CSV text of any shape must
// end the run with a result, never a crash.
#include "fuzzsupport.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibObject/object/omobject.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace
{

constexpr int C_Version = 15;

void check_definitions(const std::string& input)
{
    if (input.rfind("{RirizImport", 0) != 0 && input.rfind("{ImportTasks", 0) != 0) {
        return;
    }
    OmObject* made = nullptr;
    const int r = OmObject::object_from_string(input, made, C_Version);
    std::unique_ptr<OmObject> first(made);
    omfuzz::clear_errors();
    if (r != OmErrC_ok || first == nullptr) {
        return;
    }
    std::string text;
    if (first->object_to_string(text, C_Version) != OmErrC_ok) {
        std::abort();
    }
    OmObject* again = nullptr;
    if (OmObject::object_from_string(text, again, C_Version) != OmErrC_ok) {
        std::abort();
    }
    std::unique_ptr<OmObject> second(again);
    std::string text2;
    if (second == nullptr || second->object_to_string(text2, C_Version) != OmErrC_ok ||
        text2 != text) {
        std::abort();
    }
    omfuzz::clear_errors();
}

void run_csv(const std::string& input)
{
    static Zizev* project = nullptr;
    static int spec = -1;
    if (project == nullptr) {
        project = new Zizev;
        project->load("", false, "", false, false, false);
        project->set_spec_source(
            "Task", "inherits Default;\n$<Code> = init(\"\");\n$[Sub] = ${Task}[];\n", true);
        spec = project->get_objectspec_id_for_name("Task");
    }
    // Each input starts from an empty project.
    while (project->get_nentries() > 0) {
        project->delete_object(project->get_entry_index(0)->get_id(), "");
    }
    ImportTasks definition;
    definition.set_entry(project->get_id());
    definition.set_spec(spec);
    definition.set_preclose(input.size() % 2 == 0);
    definition.set_cleartime(input.size() % 3 == 0);
    std::istringstream in(input);
    std::string log;
    const int r = definition.import_rows(*project, in, log);
    omfuzz::clear_errors();
    (void)r;
    (void)log;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_planner_register_classes(), true);
    (void)ready;
    if (size < 1 || size > 16384) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        check_definitions(input);
    } else {
        run_csv(input);
    }
    omfuzz::clear_errors();
    return 0;
}
