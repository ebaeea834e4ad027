// The toolkit side of a database window's notification list: each
// notification reaches the user as a row of the window's list, a system-tray
// message or the stay-on-top pop-up, as its scheme says; the user's answer
// (select, activate, context menu, snooze, dismiss) comes back as signals.
#pragma once

#include "omnotifydialogqt.h"

#include "LibGui/base/omnotifylist.h"
#include "LibObject/object/omidlist.h"

#include <QColor>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class OmTreeWidgetQt;
class QMainWindow;
class QTreeWidgetItem;

class OmNotifyListQt : public QObject, public OmNotifyList
{
    Q_OBJECT
public:
    using string = std::string;

    OmNotifyListQt();
    ~OmNotifyListQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update() override;

    void set_defaults(bool all);
    int initialise(OmTreeWidgetQt* tree, QMainWindow* mainwindow, const string& icon);
    int update_tree();
    // Whether rows of the last fill are still to come.
    bool has_rows_to_come() const { return !m_rowsToCome.empty(); }
    void set_selected(const OmIdList& ids);
    const OmIdList& get_selected() const { return m_selected; }
    int get_badge_count() const { return m_badgeCount; }
    // Shows one notification as a tray message; a seam for platforms (and
    // tests) without a tray.
    virtual void report_system_tray(const OmNotifyItem& item);
    virtual void clear_system_tray() {}

    OmNotifyDialogQt& get_dialog() { return m_dialog; }
    QSystemTrayIcon& get_tray() { return m_systemTray; }
    int get_tray_id() const { return m_trayId; }

    static const std::string& key_go();
    static const std::string& key_dismiss();
    static const std::string& key_snooze();

Q_SIGNALS:
    void select_list(const OmIdList& selected);
    void activate_item(OmId id);
    void context_required(const QPoint& point, OmId id);
    void updated();

public Q_SLOTS:
    void list_selection_changed();
    void list_action_selected(string option, string message);
    void list_activated(QTreeWidgetItem* item, int column);
    void list_context(const QPoint& point);
    void item_selected(const OmId& id);
    void item_context(const OmId& id, const QPoint& point);
    void message_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void list_double_clicked(QTreeWidgetItem* item, int column);
    void list_item_activated(QTreeWidgetItem* item, int column);

private:
    bool m_doubleClicked = false;
    // The question on a picked row waits out the double-click time: a
    // double click opens the entry and a right click its menu instead.
    void ask_selected();
    QTimer m_askTimer;
    string m_askMessage;

    OmTreeWidgetQt* m_tree = nullptr;
    QMainWindow* m_mainwindow = nullptr;
    OmIdList m_selected;
    OmNotifyDialogQt m_dialog;
    QSystemTrayIcon m_systemTray;
    int m_trayId = -1;
    int m_badgeCount = 0;
    // What the tree, the tray and the badge were last shown from.
    std::size_t shown_from() const;
    std::size_t m_shownFrom = 0;
    bool m_shown = false;
    // The tree's rows made to follow the items with the few changes a pass
    // made, or filled again.
    int update_rows();
    bool follow_rows(const std::vector<const OmNotifyItem*>& items,
                     const std::vector<std::string>& keys);
    std::vector<const OmNotifyItem*> listed() const;
    std::string listed_schemes() const;
    // The rows' items (scheme, object, message), in the tree's order, and
    // the listed schemes they were drawn with.
    std::vector<std::string> m_rowKeys;
    std::string m_rowSchemes;
    // The list's generation the rows were last made to follow.
    long m_rowsGeneration = -1;
    // A row as a fill makes it; the rows of a large fill still to come, put
    // in idle turns of at most a few milliseconds each.
    struct ComingRow {
        OmId id;
        string message;
        QColor background;
        string key;
    };
    void add_row(const ComingRow& row);
    void rows_turn();
    std::vector<ComingRow> m_rowsToCome;
    std::size_t m_rowsNext = 0;
    QTimer m_rowsTimer;
    static constexpr std::size_t C_RowsAtOnce = 200;
    static constexpr int C_RowsSliceMs = 4;
};
