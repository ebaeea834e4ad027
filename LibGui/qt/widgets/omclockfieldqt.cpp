/*
 * Lays out three digit boxes with separators for deriving classes, which call build_boxes from
 * their construction before anything else here touches the boxes. Editing and read-only display
 * share the first box, and the derived update_display chooses between them.
 */
#include "omclockfieldqt.h"
#include "omfieldutil.h"
#include "omlineeditqt.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace omfield;

OmClockFieldQt::OmClockFieldQt(QWidget* parent) : QWidget(parent) {}

// A widget holds one layout, so this runs once per field. The layout is returned so that the
// deriving class can append its own widgets after secondsSeparator, which starts without text.
QHBoxLayout* OmClockFieldQt::build_boxes(const char* name)
{
    setObjectName(name);
    resize(212, 32);
    setWindowTitle("Form");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    hoursField = make_digit_box(this, "hoursField", "HH", 40, 50, 2);
    hoursSeparator = new QLabel(":", this);
    hoursSeparator->setObjectName("hoursSeparator");
    minutesField = make_digit_box(this, "minutesField", "MM", 40, 50, 2);
    minutesSeparator = new QLabel(":", this);
    minutesSeparator->setObjectName("minutesSeparator");
    secondsField = make_digit_box(this, "secondsField", "SS", 40, 50, 2);
    secondsSeparator = new QLabel(this);
    secondsSeparator->setObjectName("secondsSeparator");
    for (QWidget* w :
         {static_cast<QWidget*>(hoursField), static_cast<QWidget*>(hoursSeparator),
          static_cast<QWidget*>(minutesField), static_cast<QWidget*>(minutesSeparator),
          static_cast<QWidget*>(secondsField), static_cast<QWidget*>(secondsSeparator)}) {
        layout->addWidget(w);
    }
    return layout;
}

void OmClockFieldQt::select_on_focus()
{
    hoursField->set_focusselect(true);
    minutesField->set_focusselect(true);
    secondsField->set_focusselect(true);
}

void OmClockFieldQt::set_readonly(bool on)
{
    // The flag is stored first because the derived update_display reads it to pick the form to
    // show.
    m_readonly = on;
    update_display();
}

void OmClockFieldQt::set_focus()
{
    focus_box(hoursField);
}

// Changes the boxes one way only: the path back to editing has to restore the read-only state,
// length and width of the first box and show the rest again.
void OmClockFieldQt::show_text(const QString& text, QWidget* extra)
{
    hoursField->set_readonly(true);
    // Raised before the text goes in: with a limit of 2, "12:34:56" would be cut to "12".
    hoursField->setMaxLength(100);
    hoursField->setMaximumWidth(300);
    hoursField->show();
    fill(hoursField, text);
    for (QWidget* w : {static_cast<QWidget*>(hoursSeparator), static_cast<QWidget*>(minutesField),
                       static_cast<QWidget*>(minutesSeparator), static_cast<QWidget*>(secondsField),
                       static_cast<QWidget*>(secondsSeparator), extra}) {
        if (w != nullptr) {
            w->hide();
        }
    }
}
