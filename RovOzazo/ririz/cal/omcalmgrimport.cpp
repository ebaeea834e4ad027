// The manager's import of foods and exercises from CSV.
#include "LibCore/omunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>

namespace
{

struct Column {
    int target;
    int unit;
};

std::string item_key(const std::string& name, const std::string& category,
                     const std::string& serving, const std::string& units, double size)
{
    std::ostringstream key;
    key.precision(17);
    key << name.size() << ':' << name << category.size() << ':' << category << serving.size() << ':'
        << serving << units.size() << ':' << units << size;
    return key.str();
}

// The serving size an item holds after set_servingsize(size): a new item
// has 1, and a size of 0 leaves it.
double stored_serving_size(double size)
{
    return size == 0.0 ? 1.0 : size;
}

} // namespace

int OmCalMgr::import_csv(const std::string& file, bool food)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return omwarnuser(OmErrC_FileOpen, OMLOC, "Could not open the file %s", file.c_str());
    }
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    std::istringstream in(text);

    const std::vector<std::string> header = om_read_csv(in);
    if (header.empty()) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The first line of %s should contain the target names.", file.c_str());
    }
    const int ncells = static_cast<int>(header.size());
    if (ncells <= 5) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The CSV file has %d columns - Should have at least 5 (Category, Food "
                          "Name, Serve Name, Serve Size, Serve Units, and one or more Targets)\n",
                          ncells);
    }
    std::vector<Column> columns;
    for (int c = 5; c < ncells; ++c) {
        std::vector<std::string> pieces;
        om_tokenise(header[static_cast<std::size_t>(c)], ',', pieces);
        std::string name = pieces.empty() ? std::string() : pieces[0];
        std::string unit = pieces.size() > 1 ? pieces[1] : std::string();
        om_elim_whitespace(name, true, true, true, true);
        om_elim_whitespace(unit, true, true, true, true);
        // An empty heading names no value, so the columns after it would
        // no longer line up with their targets.
        const int value = get_value_id_by_name(name);
        if (name.empty() || value < 0) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "Unknown target value \"%s\"",
                              name.c_str());
        }
        int code = -1;
        if (unit.empty()) {
            code = get_unit_for_target(get_target_id_from_value(value));
        } else {
            code = OmUnits::unit_code(unit);
            if (code < 0) {
                return omwarnuser(OmErrC_InvalidValue, OMLOC, "Unknown unit value %s",
                                  unit.c_str());
            }
        }
        columns.push_back({get_target_id_from_value(value), code});
    }

    std::unordered_set<std::string> known;
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        known.insert(item_key(item->get_name(), item->get_category(), item->get_servingname(),
                              item->get_servingunits(), item->get_servingsize()));
    }
    const OmLocale& locale = *omlocale();
    int added_count = 0;
    // The lines before a line of the wrong length stay imported; that line
    // ends the import.
    int bad_cells = -1;
    for (;;) {
        const std::streamoff start = in.tellg();
        if (start < 0 || start >= static_cast<std::streamoff>(text.size())) {
            break;
        }
        const std::vector<std::string> c = om_read_csv(in);
        // A blank line is no record; the import goes on after it.
        if (c.empty()) {
            if (!in) {
                break;
            }
            continue;
        }
        if (static_cast<int>(c.size()) != ncells) {
            bad_cells = static_cast<int>(c.size());
            break;
        }
        // An item keeps its serving size of 1 for a size of 0, so a row is
        // known by the size the item would hold.
        const double size = stored_serving_size(locale.to_double(c[3]));
        if (!known.insert(item_key(c[1], c[0], c[2], c[4], size)).second) {
            continue;
        }
        auto* item = new OmDInput(food);
        item->set_name(c[1]);
        item->set_category(c[0]);
        item->set_servingname(c[2]);
        item->set_servingsize(size, false);
        item->set_servingunits(c[4]);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int target = columns[k].target;
            if (target == 0 || get_target_id(target) == nullptr) {
                continue;
            }
            const double amount = OmUnits::from_unit(locale.to_double(c[5 + k]), columns[k].unit);
            item->set_input_target(target, amount, *this, false);
        }
        OmDBObject* added = item;
        const int r = m_ririz.add_object(added, &m_ririz, ZaZorad::C_InputTag, std::string(), -1,
                                         std::string(), -1);
        if (isomwarn(r)) {
            m_ririz.discard_refused(added);
            omsysinfo_append(OMLOC);
            const int failure = omerrorvalue();
            // What was added before stays, resolved and as one step.
            finish_import(added_count, food);
            return failure;
        }
        ++added_count;
    }
    OM_PROPAGATE(finish_import(added_count, food));
    if (bad_cells >= 0) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The CSV file has %d columns - Should have %d (Category, Name, Serve "
                          "Name, Serve Size, Serve Units + %d targets)\n",
                          bad_cells, ncells, ncells - 5);
    }
    return OmErrC_ok;
}

int OmCalMgr::finish_import(int added_count, bool food)
{
    OM_PROPAGATE(resolve_targets());
    // The whole file is one step for undo.
    if (added_count > 0) {
        m_ririz.complete_operation(food ? "Import Foods" : "Import Exercises");
    }
    return OmErrC_ok;
}
