// The base of the fields typed as hours, minutes and seconds in small digit
// boxes (a duration, a time of day); read-only, the first box shows the
// whole value as one text.
#pragma once

#include <QWidget>

class OmLineEditQt;
class QHBoxLayout;
class QLabel;

class OmClockFieldQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmClockFieldQt(QWidget* parent = nullptr);

    void set_readonly(bool on);
    void set_focus();
    virtual int update_display() = 0;

    OmLineEditQt* hoursField = nullptr;
    QLabel* hoursSeparator = nullptr;
    OmLineEditQt* minutesField = nullptr;
    QLabel* minutesSeparator = nullptr;
    OmLineEditQt* secondsField = nullptr;
    QLabel* secondsSeparator = nullptr;

Q_SIGNALS:
    void value_changed(const QString& text);

protected:
    // Names and sizes the field and lays out the boxes; the caller adds what
    // follows them.
    QHBoxLayout* build_boxes(const char* name);
    // Each box selects its text when it takes the focus.
    void select_on_focus();
    // Shows the whole value in the first box, read-only, and hides the other
    // boxes and the given extra widget.
    void show_text(const QString& text, QWidget* extra = nullptr);

    bool m_readonly = false;
};
