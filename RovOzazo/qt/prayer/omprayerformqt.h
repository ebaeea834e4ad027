// Small helpers shared by the prayer screens' hand-built forms: labels,
// fields and button rows made the same way, rich-text tooltips, numbers read
// and written the same way, and errors handed on with their location.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <string>

class OmButtonBoxQt;
class OmLineEditQt;
class QLabel;
class QScrollArea;
class QWidget;

// Registers the prayer screens' images once (the library is static).
void om_prayer_images();

namespace prayerform
{

// Each text one HTML paragraph, escaped.
QString paragraphs(std::initializer_list<const char*> texts);
QLabel* make_label(QWidget* parent, const char* name, const char* text);
OmLineEditQt* line_edit(QWidget* parent, const char* name);
// A styled, raised button row; making one registers the screens' images,
// since every prayer window has one.
OmButtonBoxQt* button_box(QWidget* parent, const char* name);
// Whole numbers in base 10; text that is not one reads as 0.
int int_of(const OmLineEditQt* field);
// Numbers with decimals, as "2.5" or in the locale's own form; text that
// is not a finite number reads as 0.
double double_of(const OmLineEditQt* field);
// "%g", never blank.
std::string number_text(double value);
// A warning or worse gets the caller's location appended.
int appended(int value, const std::string& location);
// Keeps the scroll area at least as wide as its form, so the ends of check
// box texts (which do not wrap) and the fields beside them stay in sight.
// Called again once the form is filled: a filled list may need more.
void keep_form_width(QScrollArea* area);

// Calls method on receiver once the dialog that a start function has just
// embedded in owner's window ends; a dialog run modally has ended already,
// so the call is made at once.
template <class R, class F> void when_closed(QWidget* owner, R* receiver, F method)
{
    OmDialogQt* last = OmWidgetMgrQt::get_last_dialog(owner);
    if (last != nullptr && last != owner && !last->is_closing()) {
        QObject::connect(last, &OmDialogQt::finished_closing, receiver,
                         [receiver, method](int) { (receiver->*method)(); });
        return;
    }
    (receiver->*method)();
}

} // namespace prayerform
