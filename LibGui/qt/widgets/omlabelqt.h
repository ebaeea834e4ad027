// A label of the system's forms, whose text the user may select and copy.
// Texts from data are shown as plain text; only markup the program rendered
// itself is shown as rich text.
#pragma once

#include "LibGui/qt/framework/omgesturehandlerqt.h"

#include <QLabel>

#include <iosfwd>
#include <string>

class OmLabelQt : public QLabel, public OmGestureHandlerQt
{
    Q_OBJECT
public:
    explicit OmLabelQt(QWidget* parent = nullptr);
    OmLabelQt(const std::string& text, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    bool handle_swipe(const OmSwipeGesture& swipe) override;

    void set_defaults(bool all);
    // Plain text (UTF-8): angle brackets and ampersands are shown as typed.
    void set_text(const std::string& text);
    // Markup the program made itself.
    void set_html(const std::string& html);
    std::string get_text() const;

Q_SIGNALS:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();

public Q_SLOTS:
    void copy_pressed();
    void select_all_pressed();

protected:
    bool event(QEvent* event) override;
};

std::ostream& operator<<(std::ostream& os, const OmLabelQt& label);
