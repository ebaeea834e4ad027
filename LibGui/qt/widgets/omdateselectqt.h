// The date field: day, month and year boxes in the order of the locale's
// date style, with an expand button that opens the date picker, or the date
// as one read-only text.
#pragma once

#include "LibDate/date/omdate.h"

#include <QWidget>

#include <iosfwd>
#include <string>

class OmLineEditQt;
class QLabel;
class QPushButton;

class OmDateSelectQt : public QWidget
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmDateSelectQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all = true);

    void set_date(const OmDate& date);
    // The date typed: blank when the boxes are empty, the invalid date when
    // they do not name a day of the calendar.
    const OmDate& get_date() const { return m_date; }
    // The boxes' text as the user sees it, for a message.
    std::string typed_text() const;
    void set_readonly(bool on) { m_readonly = on; }
    bool get_readonly() const { return m_readonly; }
    int update_display();
    int read_display();

    OmLineEditQt* dayField = nullptr;
    QLabel* daySep = nullptr;
    OmLineEditQt* monthField = nullptr;
    QLabel* monthSep = nullptr;
    OmLineEditQt* yearField = nullptr;
    QPushButton* expandButton = nullptr;

Q_SIGNALS:
    void changed();

public Q_SLOTS:
    void on_dayField_textChanged(const QString& text);
    void on_monthField_textChanged(const QString& text);
    void on_yearField_textChanged(const QString& text);
    void on_expandButton_clicked();
    void date_selected(string date);

private:
    // The boxes holding day, month and year for a date style.
    void roles(int style, OmLineEditQt*& day, OmLineEditQt*& month, OmLineEditQt*& year) const;

    OmDate m_date;
    bool m_readonly = false;
    int m_dateStyle = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDateSelectQt& field);
