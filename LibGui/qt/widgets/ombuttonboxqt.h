// The row of buttons of every dialog, page and toolbar: standard Ok, Cancel,
// Close, help, Edit, Delete and Add buttons with fixed texts, tooltips and
// shortcuts, action buttons and other widgets, a linked twin row and
// secondary rows that join the main row when there is room.
#pragma once

#include "ombuttonqt.h"

#include <QFrame>

#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class OmLineEditQt;
class OmWindow;
class QAction;
class QHBoxLayout;

class OmButtonBoxQt : public QFrame
{
    Q_OBJECT
public:
    explicit OmButtonBoxQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmButtonBoxQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    QWidget* add_widget(QWidget* widget, const std::string& tip, bool at_start, bool separate);
    void add_spacer(bool at_start);
    OmButtonQt* add_button(const std::string& text, const std::string& icon, const std::string& tip,
                           bool at_start, bool separate, const std::string& slot,
                           const std::string& shortcut, QObject* receiver);
    std::pair<OmButtonQt*, OmButtonQt*>
    add_okcancel(const std::string& ok_slot, const std::string& cancel_slot, QObject* receiver);
    OmButtonQt* add_close(const std::string& slot, const std::string& tip, bool separate,
                          QObject* receiver);
    OmButtonQt* add_help(const std::string& slot, QObject* receiver);
    OmButtonQt* add_help(OmWindow& window, const std::string& page);
    OmButtonQt* add_help(OmWindow& window, const std::string& page, const std::string& summary);
    // As above; a null window only adds the button.
    OmButtonQt* add_help(OmWindow* window, const std::string& page, const std::string& summary);
    OmButtonQt* add_edit(const std::string& slot, const std::string& tip, bool separate,
                         QObject* receiver);
    OmButtonQt* add_delete(const std::string& slot, const std::string& tip, bool separate,
                           QObject* receiver);
    OmButtonQt* add_add(const std::string& slot, const std::string& tip, bool separate,
                        QObject* receiver);
    OmButtonQt* add_action(QAction* action, bool hide_disabled, bool at_start, bool separate,
                           bool use_icon);
    void add_embedded(OmButtonBoxQt* separate_box, bool at_start, bool separate);
    // A line edit in the row (and a twin in a linked row), connected by slot
    // names ("1text_changed(const QString&)", "1return_pressed()") to the receiver.
    OmLineEditQt* add_line_edit(const std::string& tip, bool at_start, bool separate,
                                const std::string& text, const std::string& changed_slot,
                                const std::string& return_slot, QWidget* receiver);

    // Member-function forms. A text starting with ":" and holding ".png" is an icon.
    template <class R, class F, class = std::enable_if_t<std::is_member_function_pointer<F>::value>>
    OmButtonQt* add_button(const std::string& text, const std::string& tip, bool at_start,
                           bool separate, R* receiver, F method, const std::string& shortcut)
    {
        OmButtonQt* b = add_button_icon_or_text(text, tip, at_start, separate, shortcut);
        if (receiver != nullptr) {
            connect(b, &QPushButton::clicked, receiver, method);
        }
        return b;
    }
    template <class R, class F, class = std::enable_if_t<std::is_member_function_pointer<F>::value>>
    OmButtonQt* add_close(R* receiver, F method, const std::string& tip, bool separate)
    {
        return add_button("Close", tip.empty() ? C_CloseTip : tip, false, separate, receiver,
                          method, "Esc");
    }
    template <class R1, class F1, class R2, class F2,
              class = std::enable_if_t<std::is_member_function_pointer<F1>::value>>
    std::pair<OmButtonQt*, OmButtonQt*> add_okcancel(R1* ok_receiver, F1 ok, R2* cancel_receiver,
                                                     F2 cancel)
    {
        OmButtonQt* b1 = add_button("Ok", C_OkTip, false, false, ok_receiver, ok, "Ctrl+Return");
        OmButtonQt* b2 =
            add_button("Cancel", C_CancelTip, false, false, cancel_receiver, cancel, "Esc");
        make_default(b1);
        m_ok = b1;
        m_cancel = b2;
        return {b1, b2};
    }
    template <class R, class F, class = std::enable_if_t<std::is_member_function_pointer<F>::value>>
    OmButtonQt* add_help(R* receiver, F method)
    {
        m_help = add_button(C_HelpIcon, C_HelpTip, true, false, receiver, method, "F1");
        return m_help;
    }

    // Pairs this row with another, which is hidden and shares clearing,
    // button width, line edits and updates.
    OmButtonBoxQt* set_link(OmButtonBoxQt* other);
    void set_button_width(int width);
    void set_show_hide(bool hide_empty, bool show_full);
    void lock_height();
    int visible_width() const;
    bool is_empty() const;
    void swap(OmButtonBoxQt* other);
    int update();
    void clear();

    OmButtonQt* get_ok() const { return m_ok; }
    OmButtonQt* get_cancel() const { return m_cancel; }
    OmButtonQt* get_help() const { return m_help; }
    // The window, dialog or page whose help the help button shows; null
    // for a help button bound to a slot.
    OmWindow* get_help_window() const { return m_window; }
    OmButtonBoxQt* get_link() const { return m_link; }
    QHBoxLayout* get_button_layout() const { return m_buttonLayout; }
    int get_button_width() const { return m_buttonWidth; }
    bool is_merged() const { return m_merged; }

    static const char* const C_OkTip;
    static const char* const C_CancelTip;
    static const char* const C_CloseTip;
    static const char* const C_HelpTip;
    static const char* const C_HelpIcon;

public Q_SLOTS:
    void do_update();
    void show_help();
    void show_intro();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OmButtonQt* add_button_icon_or_text(const std::string& text, const std::string& tip,
                                        bool at_start, bool separate, const std::string& shortcut);
    OmButtonQt* add_window_help(OmWindow* window, const std::string& page,
                                const std::string& summary, bool intro);
    void make_default(OmButtonQt* button);
    int spacing() const;
    bool is_spacer_at(int index) const;

    OmButtonBoxQt* m_link = nullptr;
    std::vector<std::pair<OmButtonBoxQt*, OmButtonBoxQt*>> m_embedded;
    QHBoxLayout* m_layout = nullptr;
    QFrame* m_frame = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
    int m_buttonWidth = 80;
    std::string m_manual;
    OmWindow* m_window = nullptr;
    bool m_hideEmpty = false;
    bool m_showFull = false;
    bool m_merged = false;
    OmButtonQt* m_ok = nullptr;
    OmButtonQt* m_cancel = nullptr;
    OmButtonQt* m_help = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmButtonBoxQt& box);
