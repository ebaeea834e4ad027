// The single-line text field of forms and dialogs: small buttons inside its
// right edge (side, completer, clear), completion from a choice list,
// select-all on focus, and Escape and Ctrl+Return passed to the parent.
#pragma once

#include "omcompleterqt.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QPoint>

#include <iosfwd>
#include <string>

#include <QPushButton>

class OmLineEditQt : public QLineEdit
{
    Q_OBJECT
public:
    explicit OmLineEditQt(QWidget* parent = nullptr);
    ~OmLineEditQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    // quiet: no change signals (and no re-placing of the buttons).
    void set_text(const std::string& text, bool quiet);
    std::string get_text() const;
    OmCompleterQt* get_completer() { return &m_completer; }

    void add_button(QPushButton* button);
    QPushButton* add_icon_button(const std::string& image, const std::string& slot,
                                 QWidget* receiver);
    template <class R, class F> QPushButton* add_expand_button(R* receiver, F method)
    {
        QPushButton* b = make_icon_button(":/LibGui/images/32/Expand.png");
        add_button(b);
        connect(b, &QPushButton::clicked, receiver, method);
        return b;
    }
    void add_completer_button();
    void add_clear_button();
    void set_readonly(bool readonly);
    bool get_focusselect() const { return m_focusSelect; }
    void set_focusselect(bool on) { m_focusSelect = on; }
    // With select-on-focus: a click that gives the focus selects the part
    // of the text under it (a run of letters and digits, as a double click
    // picks), not the whole text, so typing over the hour of a date keeps
    // the date. The focus by a key still selects all.
    bool get_partselect() const { return m_partSelect; }
    void set_partselect(bool on) { m_partSelect = on; }
    int get_buttonwidth() const { return 20; }
    int get_buttonheight() const { return 20; }
    QPushButton* create_button();
    void refresh_field();
    // A window shortcut that fires while the field has focus even though
    // the field edits with the key (the field keeps such keys otherwise).
    void pass_shortcut(const QKeySequence& keys);

    QPushButton* get_side_button() const { return m_sideButton; }
    QPushButton* get_completer_button() const { return m_completerButton; }
    QPushButton* get_clear_button() const { return m_clearButton; }

Q_SIGNALS:
    void focused();
    void completer_was_chosen();

public Q_SLOTS:
    void text_changed(const QString& text);
    void cursor_moved(int old_loc, int new_loc);
    void completer_button();
    void completer_chosen(const std::string& value);
    void clear_pressed();
    void highlight_word();
    void take_choices();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* make_icon_button(const std::string& image);
    void focus_moved(QWidget* from, QWidget* to);
    // What the focusing click selects: the part of the text under the
    // point, or all of it (off the text, on a separator, or without
    // part selection).
    void select_on_click(const QPoint& at);

    OmCompleterQt m_completer;
    QPushButton* m_sideButton = nullptr;
    QPushButton* m_completerButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    int m_prevCursor = 0;
    bool m_focusSelect = false;
    bool m_partSelect = false;
    // The focus came with a press of the mouse that has not ended yet.
    bool m_pressSelect = false;
    int m_pressIndex = 0;
    // Whether the field said editingFinished since it last took the focus.
    bool m_finished = true;
    QList<QKeySequence> m_passed;
};
