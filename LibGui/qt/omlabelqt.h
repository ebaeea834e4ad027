// A label of the system's forms. Texts from data are shown as plain text;
// only markup the program rendered itself is shown as rich text.
#pragma once

#include <QLabel>

#include <iosfwd>
#include <string>

class OmLabelQt : public QLabel
{
    Q_OBJECT
public:
    explicit OmLabelQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Plain text (UTF-8): angle brackets and ampersands are shown as typed.
    void set_text(const std::string& text);
    // Markup the program made itself.
    void set_html(const std::string& html);
    std::string get_text() const;
};
