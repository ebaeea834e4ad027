/*
 * Shows and edits one date in three boxes whose meaning depends on the locale's date style. Typing
 * in a box goes through its textChanged slot to read_display, which rebuilds m_date from all
 * three, and then changed is emitted. Dates set from code go the other way, through
 * update_display, with the boxes' signals blocked so that they are not read back. The names
 * dayField, monthField and yearField stand for first, second and third box; roles tells which one
 * holds what.
 */
#include "omdateselectqt.h"
#include "omdatetimeselectqt.h"
#include "omfieldutil.h"
#include "omlineeditqt.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <ostream>

using namespace omfield;

OmDateSelectQt::OmDateSelectQt(QWidget* parent) : QWidget(parent)
{
    om_editors_resources();
    setObjectName("OmDateSelectQt");
    resize(262, 33);
    setWindowTitle("Form");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 5, 0);
    dayField = make_digit_box(this, "dayField", "DD", 0, 30, 2);
    daySep = new QLabel("/", this);
    daySep->setObjectName("daySep");
    monthField = make_digit_box(this, "monthField", "MM", 0, 30, 2);
    monthSep = new QLabel("/", this);
    monthSep->setObjectName("monthSep");
    yearField = make_digit_box(this, "yearField", "YYYY", 0, 60, 4);
    for (OmLineEditQt* box : {dayField, monthField, yearField}) {
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    expandButton = new QPushButton(this);
    expandButton->setObjectName("expandButton");
    expandButton->setFixedSize(25, 25);
    expandButton->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
    layout->addWidget(dayField);
    layout->addWidget(daySep);
    layout->addWidget(monthField);
    layout->addWidget(monthSep);
    layout->addWidget(yearField);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addWidget(expandButton);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Item 7 is the last spacer; it takes the spare width, so the boxes and the button stay
    // together on the left.
    layout->setStretch(7, 10);
    set_defaults();
    // Connects the slots named on_<object>_<signal>, so it must come after the children have their
    // object names, and renaming a box or its slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmDateSelectQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateSelectQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmDateSelectQt& field)
{
    return field.dump(os, 0);
}

void OmDateSelectQt::set_defaults(bool)
{
    m_readonly = false;
    m_dateStyle = omlocale()->get_date_style();
    // A box full to its length takes no more keys: clicked into, it is
    // selected whole so that what is typed replaces it, as in the time and
    // duration fields.
    for (OmLineEditQt* box : {dayField, monthField, yearField}) {
        box->set_focusselect(true);
    }
}

// Does not emit changed: the caller already knows the date.
void OmDateSelectQt::set_date(const OmDate& date)
{
    m_date = date;
    update_display();
}

// Style 0 puts the month first, then day and year; style 2 puts the year first, then month and
// day; every other value means day, month, year.
void OmDateSelectQt::roles(int style, OmLineEditQt*& day, OmLineEditQt*& month,
                           OmLineEditQt*& year) const
{
    switch (style) {
    case 0:
        month = dayField;
        day = monthField;
        year = yearField;
        break;
    case 2:
        year = dayField;
        month = monthField;
        day = yearField;
        break;
    default:
        day = dayField;
        month = monthField;
        year = yearField;
        break;
    }
}

// set_readonly stores only the flag, so this has to run afterwards for the change to be seen. Both
// branches set limits, widths and visibility anew, which lets the field switch back and forth.
int OmDateSelectQt::update_display()
{
    if (m_readonly) {
        // Without the block, the whole date written into the first box would be read back as a
        // single day, month or year and overwrite m_date.
        const QSignalBlocker blocker(dayField);
        dayField->setPlaceholderText(QString());
        dayField->set_readonly(true);
        dayField->setMaxLength(100);
        dayField->setMaximumWidth(300);
        dayField->show();
        fill(dayField, QString::fromUtf8(m_date.to_string("%D").c_str()));
        for (QWidget* w : {static_cast<QWidget*>(daySep), static_cast<QWidget*>(monthField),
                           static_cast<QWidget*>(monthSep), static_cast<QWidget*>(yearField),
                           static_cast<QWidget*>(expandButton)}) {
            w->hide();
        }
        return OmErrC_ok;
    }
    // Writing the boxes one by one would otherwise trigger read_display halfway: a day alone, with
    // no year yet, would turn m_date into the invalid date before month and year are written.
    const bool b1 = dayField->blockSignals(true);
    const bool b2 = monthField->blockSignals(true);
    const bool b3 = yearField->blockSignals(true);
    dayField->set_readonly(false);
    for (QWidget* w : {static_cast<QWidget*>(dayField), static_cast<QWidget*>(daySep),
                       static_cast<QWidget*>(monthField), static_cast<QWidget*>(monthSep),
                       static_cast<QWidget*>(yearField), static_cast<QWidget*>(expandButton)}) {
        w->show();
    }
    OmLineEditQt* day = nullptr;
    OmLineEditQt* month = nullptr;
    OmLineEditQt* year = nullptr;
    roles(omlocale()->get_date_style(), day, month, year);
    // Limits follow the role, not the box: in style 2 the first box needs room for a four-digit
    // year.
    for (OmLineEditQt* box : {day, month}) {
        box->setMaxLength(2);
        box->setMaximumWidth(30);
    }
    year->setMaxLength(4);
    year->setMaximumWidth(60);
    day->setPlaceholderText("DD");
    month->setPlaceholderText("MM");
    year->setPlaceholderText("YYYY");
    // A date that is not ok leaves three empty boxes showing their placeholders.
    if (m_date.is_ok()) {
        day->setText(QString::fromUtf8(m_date.to_string("%d").c_str()));
        month->setText(QString::fromUtf8(m_date.to_string("%m").c_str()));
        year->setText(QString::fromUtf8(m_date.to_string("%Y").c_str()));
    } else {
        day->clear();
        month->clear();
        year->clear();
    }
    dayField->blockSignals(b1);
    monthField->blockSignals(b2);
    yearField->blockSignals(b3);
    return OmErrC_ok;
}

// Returns ok even when the boxes name no date; the outcome is in m_date alone, blank or invalid.
int OmDateSelectQt::read_display()
{
    OmLineEditQt* day = nullptr;
    OmLineEditQt* month = nullptr;
    OmLineEditQt* year = nullptr;
    roles(omlocale()->get_date_style(), day, month, year);
    if (day->text().trimmed().isEmpty() && month->text().trimmed().isEmpty() &&
        year->text().trimmed().isEmpty()) {
        m_date = OmDate::C_Blank;
        return OmErrC_ok;
    }
    OmDateDetails dd;
    // A date without a time is placed at noon.
    dd.m_hour = 12;
    dd.m_minute = 0;
    dd.m_second = 0;
    dd.m_year = value_of(year->text());
    // Month and day count from 0 in the details: 31 April becomes month 3, day 30, and since April
    // has 30 days, 30 >= 30 makes it invalid. 29 February 2024 becomes day 28 of 29 and passes.
    // The month is checked first, so days_in_month is asked only about 0 to 11.
    dd.m_month = value_of(month->text()) - 1;
    dd.m_dayMonth = value_of(day->text()) - 1;
    // A day or month its calendar does not have is no date (never a day of
    // the next month), and neither is one without its year.
    if (year->text().trimmed().isEmpty() || dd.m_month < 0 || dd.m_month > 11 ||
        dd.m_dayMonth < 0 || dd.m_dayMonth >= OmDateUtils::days_in_month(dd.m_month, dd.m_year)) {
        m_date = OmDate::C_Invalid;
        return OmErrC_ok;
    }
    m_date = dd.get_date(OmDate::C_OriginalTime);
    return OmErrC_ok;
}

std::string OmDateSelectQt::typed_text() const
{
    // The boxes stand in the order of the locale's date style.
    const QString sep = daySep != nullptr ? daySep->text() : QString("/");
    return (dayField->text() + sep + monthField->text() + sep + yearField->text())
        .toUtf8()
        .toStdString();
}

void OmDateSelectQt::on_dayField_textChanged(const QString& text)
{
    // m_date is brought up to date before the focus moves and before changed goes out, so
    // listeners can call get_date at once. They hear every edit, including unfinished dates.
    read_display();
    bool complete = false;
    // The first box holds a month in style 0, a year in style 2 and otherwise a day. A year counts
    // as finished only at four characters.
    switch (m_dateStyle) {
    case 0:
        complete = is_complete(text, 2);
        break;
    case 2:
        complete = text.length() == 4;
        break;
    default:
        complete = is_complete(text, 4);
        break;
    }
    if (complete) {
        focus_box(monthField);
    }
    Q_EMIT changed();
}

void OmDateSelectQt::on_monthField_textChanged(const QString& text)
{
    read_display();
    // The middle box holds the day in style 0 and the month in all other styles, hence the two
    // limits.
    if (is_complete(text, m_dateStyle == 0 ? 4 : 2)) {
        focus_box(yearField);
    }
    Q_EMIT changed();
}

// The last box, whatever it holds, has no next box to pass the focus to.
void OmDateSelectQt::on_yearField_textChanged(const QString&)
{
    read_display();
    Q_EMIT changed();
}

void OmDateSelectQt::on_expandButton_clicked()
{
    // The picker starts from m_date and is given date_selected as the slot for its answer, which
    // comes as text.
    int v =
        OmDateTimeSelectQt::find_datestr(this, &OmDateSelectQt::date_selected, false, m_date, this);
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}

void OmDateSelectQt::date_selected(string date)
{
    m_date.from_string(date, nullptr, nullptr);
    // The boxes are filled with their signals blocked, so the emit below is the single notice of
    // the new date.
    update_display();
    Q_EMIT changed();
}
