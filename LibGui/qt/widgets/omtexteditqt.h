// The multi-line plain-text field of forms and dialogs, with UTF-8 access,
// a corner button, a cleaning command (Ctrl+Shift+M) that reflows
// paragraphs, and a slot that takes back a text edited elsewhere.
#pragma once

#include "LibGui/qt/framework/omgesturehandlerqt.h"

#include <QTextEdit>

#include <iosfwd>
#include <string>

class QPushButton;

class OmTextEditQt : public QTextEdit, public OmGestureHandlerQt
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmTextEditQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    bool handle_swipe(const OmSwipeGesture& swipe) override;

    void set_defaults(bool all);
    void set_text(const string& text);
    string get_text() const;
    void set_details_window(bool on) { m_detailsWindow = on; }
    // The one corner button; a second call replaces (and deletes) the first.
    QPushButton* add_button(const string& image, const string& slot, QWidget* receiver);
    QPushButton* get_button() const { return m_button; }

Q_SIGNALS:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();

public Q_SLOTS:
    void cut_pressed();
    void copy_pressed();
    void paste_pressed();
    void select_all_pressed();
    void details_finished(const string& text);
    void set_focus();
    void clean_text();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place_button();

    bool m_detailsWindow = true;
    QPushButton* m_button = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmTextEditQt& edit);
