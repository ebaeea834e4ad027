// Orders the rows of a table by the texts of one column, for OmTable::sort:
// ascending by unsigned bytes (std::string's order), rows with equal texts
// keeping their order, in time linear in the rows for the common keys.
#pragma once

#include <cstdint>
#include <vector>

class OmTableColumn;

class OmTableSorter
{
public:
    // `order` lists slots of `cells` in their present order; on return it
    // lists them sorted by the cells' texts, stably. Reads the column's keys
    // and only the cells whose keys tie without settling their order.
    static void sort(OmTableColumn& cells, std::vector<std::uint32_t>& order);
};
