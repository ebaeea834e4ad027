// The "Application Menu" page a database main window opens from its
// application button: the application's logo and name over two columns of
// flat buttons. The left column holds what every application shares (the
// other open windows, Settings, About, New Features, Feedback, User
// Manual), the right one the calling window's own entries. Nearly every
// entry closes the page and hands the work to the window.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <QPointer>

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmDBManagerQt;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;

class OmAppPageQt : public OmDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // One entry of the page. An entry without text, icon, action and menu
    // is a separator line, or with m_next_column the start of the right
    // column.
    struct Button_T {
        string m_text;
        string m_icon;
        QObject* m_receiver = nullptr;
        // The receiver's slot as the toolkit's signature text ("1do_search()").
        string m_slot;
        QAction* m_action = nullptr;
        QMenu* m_menu = nullptr;
        bool m_next_column = false;
        bool m_close = true;
        int m_id = -1;

        bool is_empty() const
        {
            return m_text.empty() && m_icon.empty() && m_action == nullptr && m_menu == nullptr;
        }

        // An entry that calls the receiver's slot.
        static Button_T command(const char* text, const char* icon, QObject* receiver,
                                const char* slot)
        {
            Button_T entry;
            entry.m_text = text;
            entry.m_icon = icon;
            entry.m_receiver = receiver;
            entry.m_slot = slot;
            return entry;
        }
    };

    // Delay before the window opens what one of the shared entries asks for.
    static constexpr int C_DelayMs = 500;

    // Builds the page on the parent's top-level window and runs it modally.
    static int start(const string& settings_slot, std::vector<Button_T>& buttons, QMenu* menu,
                     OmDBManagerQt* dbmgr, const string& paste_buffer, QWidget* parent);

    OmAppPageQt(const string& settings_slot, std::vector<Button_T>& buttons, QMenu* menu,
                OmDBManagerQt* dbmgr, const string& paste_buffer, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;

    const std::vector<Button_T>& get_buttons() const { return m_buttons; }
    const string& get_paste_buffer() const { return m_paste_buffer; }

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* appLabel = nullptr;
    OmButtonBoxQt* extraButtons = nullptr;
    QScrollArea* leftScroll = nullptr;
    QFrame* leftList = nullptr;
    QScrollArea* rightScroll = nullptr;
    QFrame* rightList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void close_pressed();
    void manual_pressed();
    void about_pressed();
    void new_features_pressed();
    void feedback_pressed();
    void menu_pressed();
    void switch_window();
    void refresh_pressed();

private:
    void setup_ui();
    QFrame* make_column(const char* scroll, const char* content, const char* layout,
                        const char* list, QScrollArea*& area);
    // Closes the page and has the window run one of its operations a
    // moment later, when the page has gone.
    void close_then(void (OmDBManagerQt::*operation)());
    // The entry a pressed button was built from: titles need not be unique
    // (two windows on files of one name, two menus of one title).
    const Button_T* entry_of(QObject* button) const;

    OmDBManagerQt* m_dbmgr = nullptr;
    string m_paste_buffer;
    std::vector<Button_T> m_buttons;
    // The window each "switch to" entry stands for, by entry index.
    std::vector<QPointer<OmDBManagerQt>> m_entry_windows;
    QMenu* m_app_menu = nullptr;
};
