/*
 * Fits a table in two passes: the first reserves room for both scroll bars, and the second gives
 * that room back if the column rules find that the bars are not needed. The results become the
 * view's size limits, cut to its window, and its column widths.
 */
#include "omtablefitqt.h"

#include "LibGui/base/omcolumnspec.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

void om_fit_table_columns(QTableView& view, OmColumnSpec& spec, int contents_height,
                          const std::vector<int>& actual, const std::vector<int>& wanted)
{
    int min_height = 0;
    int max_height = 0;
    bool vscroll = false;
    spec.adjust_height(view.height(), contents_height,
                       view.horizontalScrollBar()->sizeHint().height() + 5, min_height, max_height,
                       vscroll);
    const int header = view.verticalHeader()->width();
    std::vector<int> widths;
    int min_width = 0;
    int max_width = 0;
    bool hscroll = false;
    spec.calculate(view.width() - header, view.verticalScrollBar()->sizeHint().width() + 5, false,
                   actual, wanted, widths, min_width, max_width, hscroll);
    if (!hscroll) {
        // Without a horizontal bar only 5 pixels are reserved below. That may remove the vertical
        // bar as well, and then the widths are shared out again with the room it took.
        spec.adjust_height(view.height(), contents_height, 5, min_height, max_height, vscroll);
        if (!vscroll) {
            spec.calculate(view.width() - header, 5, false, actual, wanted, widths, min_width,
                           max_width, hscroll);
        }
    }
    QWidget* window = view.window();
    max_height = std::min(max_height, window->height());
    max_width = std::min(max_width, window->width());
    // The minimum never exceeds the maximum: in an 800 pixel window, limits of 900 and 1200 both
    // become 800.
    view.setMinimumWidth(std::min(min_width, max_width));
    view.setMaximumWidth(max_width);
    view.setMinimumHeight(std::min(min_height, max_height));
    view.setMaximumHeight(max_height);
    const int n = static_cast<int>(std::min<std::size_t>(widths.size(), actual.size()));
    for (int c = 0; c < n; ++c) {
        view.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    }
    view.verticalHeader()->setMaximumWidth(window->width() / 3);
}
