// The pane beside the planner's views that shows the selected entry's
// detail page, rendered from the display layer, with its links (widen or
// narrow the page, related entries with a back history, dates, web
// addresses), four button rows the main window fills, and the entry
// commands box below.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omidlist.h"

#include <QPointer>

#include <deque>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class EntryCommandQt;
class OmButtonBoxQt;
class OmButtonQt;
class OmDate;
class OmTextBrowserQt;
class QFrame;
class QResizeEvent;
class QTextTable;
class QTimer;
class QUrl;
class QVBoxLayout;
class RirizDisplay;
class Zizev;

class EntryDetailsQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit EntryDetailsQt(QWidget* parent = nullptr);
    ~EntryDetailsQt() override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    int initialise(bool show_close);
    // The page is rendered by the next update_display.
    void set_entry(Zizev& ririz, RirizDisplay& display, int entry);
    int update_display() override;

    // Rows 0 to 2; null for any other n.
    OmButtonBoxQt* get_button_box(int n) const;
    OmButtonBoxQt* get_macro_box() const { return m_macroBox; }
    OmButtonBoxQt* get_command_box() const;
    OmIdList& get_selected_cmds();

    int get_entry() const { return m_entry; }
    const std::vector<int>& get_history() const { return m_history; }
    bool show_details() const { return m_showDetails; }
    bool show_related() const { return m_showRelated; }
    bool show_all_links() const { return m_showAllLinks; }
    OmTextBrowserQt* get_browser() const { return m_detailsField; }
    EntryCommandQt* get_commands() const { return m_commands; }
    OmButtonQt* get_back_button() const { return m_backButton; }
    OmButtonQt* get_command_button() const { return m_commandButton; }
    OmButtonQt* get_toolbar_button() const { return m_toolbarButton; }
    OmButtonQt* get_close_button() const { return m_closeButton; }
    // Rows of long tables not yet in the field: they follow part by part
    // while the program is idle.
    bool is_page_complete() const { return m_parts.empty(); }
    // Puts every row that is still to come into the field now.
    void complete_page();

Q_SIGNALS:
    void update_display_needed();
    void update_toolbar_needed();
    void close_details();
    void id_selected(const OmIdList& selected);
    void dateSelected(const OmDate& date);

public Q_SLOTS:
    void anchor_clicked(const QUrl& link);
    void back_pressed();
    void open_toolbars();
    void close_toolbars();
    void show_command();
    void close_pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Rows of a long table that follow its shown part, as a table of their own.
    struct TablePart {
        int table = -1;
        std::string html;
    };

    void build_form();
    void show_page(const std::string& html, int keep_scroll);
    bool append_part();
    void append_parts();

    QVBoxLayout* m_outerLayout = nullptr;
    QFrame* m_mainFrame = nullptr;
    QVBoxLayout* m_layout = nullptr;
    OmButtonBoxQt* m_buttonBox = nullptr;
    OmButtonBoxQt* m_macroBox = nullptr;
    OmButtonBoxQt* m_buttonBox2 = nullptr;
    OmButtonBoxQt* m_buttonBox3 = nullptr;
    OmTextBrowserQt* m_detailsField = nullptr;
    EntryCommandQt* m_commands = nullptr;

    Zizev* m_ririz = nullptr;
    RirizDisplay* m_display = nullptr;
    int m_entry = -1;
    bool m_showDetails = false;
    bool m_showRelated = false;
    bool m_showAllLinks = false;
    bool m_keepScroll = false;
    // The page last put into the field and the field's revision after it:
    // a refresh that would show the same page leaves the field alone.
    std::string m_shownHtml;
    int m_shownRevision = -1;
    std::vector<int> m_history;
    std::deque<TablePart> m_parts;
    // The last table shown of each cut table, by the cut table's place
    // among the tables of the field.
    std::map<int, QPointer<QTextTable>> m_tails;
    QTimer* m_partTimer = nullptr;
    OmButtonQt* m_closeButton = nullptr;
    OmButtonQt* m_toolbarButton = nullptr;
    OmButtonQt* m_backButton = nullptr;
    OmButtonQt* m_commandButton = nullptr;
};
