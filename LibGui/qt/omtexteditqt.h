// The multi-line plain-text field of forms and dialogs, with UTF-8 access
// and a cleaning command (Ctrl+Shift+M) that reflows paragraphs.
#pragma once

#include <QTextEdit>

#include <iosfwd>
#include <string>

class OmTextEditQt : public QTextEdit
{
    Q_OBJECT
public:
    explicit OmTextEditQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_defaults(bool all);
    void set_text(const std::string& text);
    std::string get_text() const;
    void set_details_window(bool on) { m_detailsWindow = on; }

public Q_SLOTS:
    void clean_text();
    void set_focus();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_detailsWindow = true;
};
