// The window mix-in of every dialog, page and main window: display hooks, the
// link to a widget manager, look-ups of the enclosing dialog and main window,
// geometry, tabs, columns and splitters kept in "System" settings, and
// helpers for actions, combo boxes and background style sheets.
#pragma once

#include "LibGui/base/omwindow.h"

#include <iosfwd>
#include <string>

class OmDialogQt;
class QString;
class OmIdString;
class OmMainWindowQt;
class OmWidgetMgrQt;
class QAction;
class QComboBox;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;

class OmWindowQt : public OmWindow
{
public:
    OmWindowQt() = default;
    OmWindowQt(const OmWindowQt& other) = default;
    OmWindowQt& operator=(const OmWindowQt& other) = default;
    ~OmWindowQt() override = default;

    std::ostream& dump(std::ostream& os, int indent) const override;
    virtual int do_window_update();
    virtual void mark_update_display() {}
    virtual bool action_visible(QAction* action) const;

    void set_defaults(bool all);

    void set_widgetmgr(OmWidgetMgrQt* mgr) { m_widgetMgr = mgr; }
    OmWidgetMgrQt* get_widgetmgr() const { return m_widgetMgr; }

    // Look-ups; a null widget yields null.
    static OmDialogQt* parent_dialog(QWidget* widget);
    static OmMainWindowQt* parent_main_window(QWidget* widget);
    static OmWidgetMgrQt* get_widgetmgr_of(QWidget* widget);
    // The widget that dialogs opened from the widget take as their parent.
    static QWidget* parent_window(QWidget* widget);
    // The top-level window that holds the widget's manager.
    static QWidget* get_widgetmgr(QWidget* widget);
    static bool is_embedded(QWidget* widget);
    // A modal window of the program has just closed over `over`: when no
    // shown window of the program has the keys (the offscreen platform and
    // a window manager that activates nothing leave them with the window
    // that closed), the window `over` is in takes them back, so its
    // shortcuts answer without a click first.
    static void keys_back(QWidget* over);

    // Stored settings under the object names; see the key table in the
    // settings documentation. Stores return the failed write's warning.
    static int store_geometry(const QWidget& widget);
    static int restore_geometry(QWidget& widget);
    // A window larger than its screen's available area, with its frame, is
    // made to fit it; a window that fits keeps its size.
    static void fit_to_screen(QWidget& widget);
    static int store_tab(const QTabWidget& tab);
    static int restore_tab(QTabWidget& tab);
    static int store_columns(const QTreeWidget& tree);
    static int store_columns(const QTableWidget& table);
    static int restore_columns(QTreeWidget& tree);
    static int restore_columns(QTableWidget& table);
    static int store_splitter(const QSplitter& splitter);
    static int restore_splitter(QSplitter& splitter);
    // The key prefix of a window's own geometry and of a control in its window.
    static std::string window_key(const QWidget& widget);
    static std::string control_key(const QWidget& control);

    // Controls.
    static int load_combo(QComboBox* combo, const OmIdString& table, int selected);
    static void set_action_enabled(QAction& action, bool enabled, const std::string& tip);
    static void disable_control(QAction& action, const std::string& reason);
    static void enable_control(QAction& action);
    static int on_error(int value);
    static void handle_dark_mode(QWidget& widget);
    static void force_layout(QWidget& widget);

    // Backgrounds and themes.
    static void set_background_colour(QWidget& widget, const std::string& colour);
    static void set_background_image(QWidget& widget, const std::string& image);
    static void set_widget_theme(QWidget& widget, const std::string& image,
                                 const std::string& colour);
    // The text without the marker and what follows it.
    static QString strip_unavailable(const QString& tip);

private:
    OmWidgetMgrQt* m_widgetMgr = nullptr;
};
