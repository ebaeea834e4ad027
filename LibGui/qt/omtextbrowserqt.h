// The read-only text view of detail panes and reports. Texts from data are
// shown as plain text; rendered markup pages as HTML. Links go through the
// application's URL checks instead of straight to the desktop.
#pragma once

#include <QTextBrowser>

#include <iosfwd>
#include <string>

class OmMarkupPage;

class OmTextBrowserQt : public QTextBrowser
{
    Q_OBJECT
public:
    explicit OmTextBrowserQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_defaults(bool all);
    // Plain text (UTF-8), keeping the reader's scroll position.
    void set_text(const std::string& text);
    // Markup the program rendered itself, keeping the scroll position.
    void set_html_text(const std::string& html);
    std::string get_text() const;

Q_SIGNALS:
    void contextRequested(const QString& anchor, const QPoint& point);

public Q_SLOTS:
    void copy_pressed();
    void select_all_pressed();
    void link_clicked(const QUrl& url);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
