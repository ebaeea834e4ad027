// The food and exercise CSV import: the input is imported from a file into
// a ririz with a few targets. A file refused for its header must leave the
// ririz without a single new item; one refused at a line of the wrong
// length keeps the items of the lines before it. The items imported are
// written back as CSV in base units, imported into a fresh ririz and
// written again; both writes must be the same.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"
#include "fuzzsupport.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// Value kinds with a target, and the base unit each column is written in.
const std::pair<int, const char*> C_Columns[] = {
    {145, "kJ"}, {1, "g"}, {8, "g"}, {9, "g"}, {100, "g"}};

std::unique_ptr<ZaZorad> new_ririz()
{
    auto ririz = std::make_unique<ZaZorad>(ZaZorad::C_ZaZoradEntryType);
    ririz->load("", false, "", false, false, false);
    for (const auto& column : C_Columns) {
        OmDCalTarget* target = nullptr;
        ririz->cal().create_target(target);
        target->set_value(column.first);
        target->set_food(true);
    }
    return ririz;
}

std::string number(double value)
{
    return omlocale()->to_string(value, "%.17g");
}

std::string write_csv(const ZaZorad& ririz)
{
    const OmCalMgr& cal = ririz.calC();
    std::string out = "Category,Name,Serve Name,Serve Size,Serve Units";
    for (const auto& column : C_Columns) {
        out += ',';
        om_csv_append(out, cal.get_value_by_id(column.first)->get_name() + ", " + column.second);
    }
    out += '\n';
    for (int i = 0; i < cal.get_ninputs(); ++i) {
        const OmDInput* item = cal.get_input_no(i);
        om_csv_append(out, item->get_category());
        out += ',';
        om_csv_append(out, item->get_name());
        out += ',';
        om_csv_append(out, item->get_servingname());
        out += ',';
        om_csv_append(out, number(item->get_servingsize()));
        out += ',';
        om_csv_append(out, item->get_servingunits());
        for (const auto& column : C_Columns) {
            out += ',';
            om_csv_append(
                out, number(item->get_input_target(cal.get_target_id_from_value(column.first))));
        }
        out += '\n';
    }
    return out;
}

// The text imported into a fresh ririz, written back; empty when refused.
std::string import_and_write(const std::string& text, const std::string& file, bool check_refusal)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    auto ririz = new_ririz();
    const int before = ririz->calC().get_ninputs();
    const int r = ririz->cal().import_csv(file, true);
    const OmErrDetails* raised = get_omerror()->error_details();
    const std::string message = raised != nullptr ? raised->get_details(OmErrAsp_System) : "";
    omfuzz::clear_errors();
    if (r != OmErrC_ok) {
        if (!check_refusal) {
            omfuzz::fail("food csv: the written file was refused", text, message);
        }
        const bool at_line = message.find("The CSV file has ") != std::string::npos &&
                             message.find("Should have at least") == std::string::npos;
        if (!at_line && ririz->calC().get_ninputs() != before) {
            omfuzz::fail("food csv: a file refused for its header left items behind", text,
                         std::to_string(ririz->calC().get_ninputs() - before) + " items");
        }
        if (ririz->calC().get_ninputs() == before) {
            return std::string();
        }
    }
    return write_csv(*ririz);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = [] {
        omfuzz::setup();
        om_ririz_register_classes();
        char name[] = "/tmp/omfuzz-food-csv-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
        }
        return std::string(name);
    }();
    const std::string input = omfuzz::text_of(data, size);
    const std::string first = import_and_write(input, file, true);
    if (first.empty()) {
        return 0;
    }
    const std::string second = import_and_write(first, file, false);
    omfuzz::same_or_abort("food csv", input, first, second);
    return 0;
}
