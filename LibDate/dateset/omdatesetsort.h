// Orderings of the date set's entries: the strict ascending set order for
// sorting, and the stable order by start. Blank and invalid dates count as
// equal to each other and later than every real date, so each comparison is
// a strict weak order.
#pragma once

#include "omdatesetentry.h"

#include <cstddef>
#include <vector>

// -1, 0 or 1 in that order.
int omdateset_date_cmp(const OmDate& a, const OmDate& b);

// Ascending set order (the reverse of compare_omdatesetentry); entries that
// order alike end in the reverse of their earlier order, as the binary
// insertion that builds a sorted tail leaves them.
void omdateset_sort(std::vector<OmDateSetEntry*>& entries);
// The same order as positions into the given entries.
std::vector<std::size_t> omdateset_sort_order(const std::vector<const OmDateSetEntry*>& entries);
// Puts entries in that order again where merging left equal starts out of
// it, so the order does not depend on the order the entries came in.
void omdateset_reorder(std::vector<OmDateSetEntry*>& entries);
// Stable sort by start only (entries of equal start keep their order).
void omdateset_sort_by_start(std::vector<OmDateSetEntry*>& entries);
