// Geometry, tabs, columns and splitters of the window mix-in, kept as
// "System" settings. Every write goes through the parameter object, which
// rewrites the configuration file atomically and readable by its owner only;
// unchanged values are not written at all.
#include "omgeometryreport.h"
#include "omwindowqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QSize>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace
{

// A title bar and borders of a usual window manager's frame.
constexpr int C_FrameWidth = 8;
constexpr int C_FrameHeight = 32;

int read_int(const std::string& key)
{
    // The -1 is the fallback for a setting that holds no number; restore_geometry takes a negative
    // size as unset.
    return om_string_to_int(omparam()->get_system_value(key), -1);
}

int write(const std::string& key, const std::string& value)
{
    OM_PROPAGATE(omparam()->set_system_value(key, value));
    return OmErrC_ok;
}

int write_if_changed(const std::string& key, int value)
{
    if (read_int(key) != value) {
        OM_PROPAGATE(write(key, om_int_to_string(value, "")));
    }
    return OmErrC_ok;
}

// Columns of 120 and 80 pixels give "120,80,". A template serves both callers because the tree and
// table widgets share no base class that offers columnCount().
template <class View> std::string column_text(const View& view)
{
    std::string text;
    for (int i = 0; i < view.columnCount(); ++i) {
        text += std::to_string(view.columnWidth(i)) + ",";
    }
    return text;
}

template <class View> void apply_columns(View& view, const std::string& text)
{
    std::vector<std::string> parts;
    om_tokenise(text, ',', parts);
    // Stops at the shorter of the two counts: three stored widths applied to two columns drop the
    // third, and columns without a stored width keep their present one.
    for (int i = 0; i < static_cast<int>(parts.size()) && i < view.columnCount(); ++i) {
        view.setColumnWidth(i, om_string_to_int(parts[static_cast<std::size_t>(i)], 0));
    }
}

} // namespace

std::string OmWindowQt::window_key(const QWidget& widget)
{
    return widget.objectName().toUtf8().toStdString();
}

std::string OmWindowQt::control_key(const QWidget& control)
{
    // A tree named "list" in a window named "Main" gives "Main.list", to which callers add a
    // suffix such as ".columns". Two controls of one name in the same window would share their
    // settings.
    return window_key(*control.window()) + "." + window_key(control);
}

namespace
{

// Counts the geometry stores and error reports now running. It is no plain flag because they nest:
// a report made inside a store raises it from 1 to 2, and leaving the report must bring it back to
// 1, not to 0.
int geometry_busy = 0;

// Raises the count for the length of a scope, so that an early return lowers it too. Copying is
// barred because a copy would lower the count without having raised it.
struct GeometryBusy {
    GeometryBusy() { ++geometry_busy; }
    ~GeometryBusy() { --geometry_busy; }
    GeometryBusy(const GeometryBusy&) = delete;
    GeometryBusy& operator=(const GeometryBusy&) = delete;
};

} // namespace

int om_report_geometry(int value, int level)
{
    // While the error is handled, a call to store_geometry returns at once, so a report that leads
    // to another store cannot set off a chain of failures and reports.
    GeometryBusy busy;
    return omhandle_error(value, level);
}

int OmWindowQt::store_geometry(const QWidget& widget)
{
    if (geometry_busy > 0) {
        // Nested in another store or a failure's report.
        return OmErrC_ok;
    }
    GeometryBusy busy;
    const std::string name = window_key(widget);
    const QPoint pos = widget.pos();
    // Full screen is recorded as maximised, since one flag stands for both.
    const bool max = (widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    const QRect frame = widget.frameGeometry();
    const int excess = (frame.width() - widget.width()) - (frame.height() - widget.height());
    const int correction = excess > 0 ? excess : 0;
    OM_PROPAGATE(write_if_changed(name + ".x", pos.x()));
    OM_PROPAGATE(write_if_changed(name + ".y", pos.y() - correction));
    OM_PROPAGATE(write_if_changed(name + ".width", widget.width()));
    OM_PROPAGATE(write_if_changed(name + ".height", widget.height()));
    const bool stored = om_string_to_bool(omparam()->get_system_value(name + ".max"), false);
    // Written on the first store too, so a first run leaves all five keys.
    if (stored != max || !omparam()->is_system_value_set(name + ".max")) {
        OM_PROPAGATE(write(name + ".max", om_bool_to_string(max)));
    }
    return OmErrC_ok;
}

int OmWindowQt::restore_geometry(QWidget& widget)
{
    const std::string name = window_key(widget);
    int x = read_int(name + ".x");
    int y = read_int(name + ".y");
    int w = read_int(name + ".width");
    int h = read_int(name + ".height");
    if (read_int(name + ".max") == 1) {
        widget.setWindowState(widget.windowState() | Qt::WindowMaximized);
        return OmErrC_ok;
    }
    // Without a stored size the window keeps its own, cut down only where it is too big for the
    // screen.
    if (w < 0 || h < 0) {
        fit_to_screen(widget);
        return OmErrC_ok;
    }
    const QRect avail = QApplication::desktop()->availableGeometry(&widget);
    const int aw = avail.width();
    const int ah = avail.height();
    if (x < 0 || x + w > aw) {
        x = 0;
    }
    if (y < 0 || y + h > ah) {
        y = 0;
    }
    w = std::min(w, aw);
    h = std::min(h, ah);
    widget.resize(w, h);
    widget.move(x, y);
    fit_to_screen(widget);
    return OmErrC_ok;
}

void OmWindowQt::fit_to_screen(QWidget& widget)
{
    const QRect avail = QApplication::desktop()->availableGeometry(&widget);
    // The window manager's frame counts too; before it has framed the
    // window, room for a title bar and borders is kept.
    QSize frame = widget.frameGeometry().size() - widget.size();
    if (frame.width() <= 0 && frame.height() <= 0) {
        frame = QSize(C_FrameWidth, C_FrameHeight);
    }
    // On an area of 1024 by 768 with no frame yet, the limits are 1016 and 736, so a window of
    // 1200 by 700 becomes 1016 by 700.
    const int w = std::min(widget.width(), avail.width() - frame.width());
    const int h = std::min(widget.height(), avail.height() - frame.height());
    if (w < widget.width() || h < widget.height()) {
        // The minimum size wins over the screen, so a window with a large minimum can still be
        // bigger than the area.
        widget.resize(std::max(w, widget.minimumWidth()), std::max(h, widget.minimumHeight()));
    }
}

int OmWindowQt::store_tab(const QTabWidget& tab)
{
    const QWidget* current = tab.currentWidget();
    // A tab widget without pages stores an empty page name.
    const std::string page = current ? window_key(*current) : std::string();
    OM_PROPAGATE(write(control_key(tab) + ".selectedTab", page));
    return OmErrC_ok;
}

int OmWindowQt::restore_tab(QTabWidget& tab)
{
    const QString stored =
        QString::fromStdString(omparam()->get_system_value(control_key(tab) + ".selectedTab"));
    // Pages are matched by object name, not by index, so a page that has moved is still found.
    // When none matches, the current tab stays and the caller gets OmErrC_okCancel.
    for (int i = 0; i < tab.count(); ++i) {
        if (tab.widget(i)->objectName() == stored) {
            tab.setCurrentIndex(i);
            return OmErrC_ok;
        }
    }
    return OmErrC_okCancel;
}

int OmWindowQt::store_columns(const QTreeWidget& tree)
{
    OM_PROPAGATE(write(control_key(tree) + ".columns", column_text(tree)));
    return OmErrC_ok;
}

int OmWindowQt::store_columns(const QTableWidget& table)
{
    OM_PROPAGATE(write(control_key(table) + ".columns", column_text(table)));
    return OmErrC_ok;
}

int OmWindowQt::restore_columns(QTreeWidget& tree)
{
    const std::string text = omparam()->get_system_value(control_key(tree) + ".columns");
    if (!text.empty()) {
        apply_columns(tree, text);
        if (tree.columnCount() > 0) {
            // The last column is fitted to its contents after the stored widths are applied, so
            // its own stored width does not last. The table version keeps the stored widths.
            tree.resizeColumnToContents(tree.columnCount() - 1);
        }
    }
    return OmErrC_ok;
}

int OmWindowQt::restore_columns(QTableWidget& table)
{
    const std::string text = omparam()->get_system_value(control_key(table) + ".columns");
    if (!text.empty()) {
        apply_columns(table, text);
    }
    return OmErrC_ok;
}

int OmWindowQt::store_splitter(const QSplitter& splitter)
{
    std::string text;
    // The total decides whether the sizes are worth keeping. With two panes it must exceed 60: 200
    // and 400 are stored as "200,400,", while 0 and 0 leave the earlier setting alone.
    long sum = 0;
    for (int s : splitter.sizes()) {
        text += std::to_string(s) + ",";
        sum += s;
    }
    // A collapsed or not yet laid out splitter keeps the stored sizes.
    if (sum > 30L * splitter.count()) {
        OM_PROPAGATE(write(control_key(splitter) + ".splitter", text));
    }
    return OmErrC_ok;
}

int OmWindowQt::restore_splitter(QSplitter& splitter)
{
    const std::string text = omparam()->get_system_value(control_key(splitter) + ".splitter");
    if (text.empty()) {
        return OmErrC_ok;
    }
    std::vector<std::string> parts;
    om_tokenise(text, ',', parts);
    QList<int> sizes;
    for (const std::string& p : parts) {
        // The stored list ends in a comma, so an empty part is skipped rather than counted as a
        // further pane of size 0.
        if (!p.empty()) {
            sizes.append(om_string_to_int(p, 0));
        }
    }
    if (!sizes.isEmpty()) {
        splitter.setSizes(sizes);
    }
    return OmErrC_ok;
}
