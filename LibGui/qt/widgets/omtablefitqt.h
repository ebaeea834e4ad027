// Fitting a table to its columns: the widths each column has and wants,
// shared out by the column rules, and the table's size bounded by its window.
#pragma once

#include <vector>

class OmColumnSpec;
class QTableView;

// Sets the column widths and the table's size limits; the vertical header
// takes at most a third of the window.
void om_fit_table_columns(QTableView& view, OmColumnSpec& spec, int contents_height,
                          const std::vector<int>& actual, const std::vector<int>& wanted);
