// The read-only text view of detail panes and reports. Texts from data are
// shown as plain text; rendered markup pages as HTML. Links go through the
// application's URL checks instead of straight to the desktop.
#pragma once

#include "LibGui/qt/framework/omgesturehandlerqt.h"

#include <QTextBrowser>

#include <iosfwd>
#include <string>

class OmMarkupPage;

class OmTextBrowserQt : public QTextBrowser, public OmGestureHandlerQt
{
    Q_OBJECT
public:
    explicit OmTextBrowserQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    bool handle_swipe(const OmSwipeGesture& swipe) override;

    void set_defaults(bool all);
    // Plain text (UTF-8), keeping the reader's scroll position.
    void set_text(const std::string& text);
    // A markup page rendered to HTML, keeping the scroll position.
    void set_html(const OmMarkupPage& page);
    // Markup the program rendered itself, keeping the scroll position.
    void set_html_text(const std::string& html);
    std::string get_text() const;

Q_SIGNALS:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();
    void contextRequested(const QString& anchor, const QPoint& point);

public Q_SLOTS:
    void copy_pressed();
    void select_all_pressed();
    void copy_available(bool available);
    void link_clicked(const QUrl& url);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // While text is selected, the copy key pressed elsewhere in the
    // browser's window is handed to the browser.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool m_takingKeys = false;
    bool m_forwarding = false;
};

std::ostream& operator<<(std::ostream& os, const OmTextBrowserQt& browser);
