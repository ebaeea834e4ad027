// Small helpers shared by the planner's hand-built dialog forms (first made
// for the resource, calendar and timesheet dialogs): the button rows, the
// white main frame, labelled fields, dates shown as text and errors handed on
// with their location.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <string>

class OmDate;
class OmLineEditQt;
class OmTreeWidgetQt;
class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace resourceform
{
// Registers the dialogs' images once (the library is static).
void register_images();
// A styled, raised button row.
OmButtonBoxQt* button_row(QWidget* parent, const char* name);
// The same, once the resource dialogs' images are registered.
OmButtonBoxQt* button_box(QWidget* parent, const char* name);
// The dialog's own layout, without spacing or margins, holding the top
// button row ("mButtonBox"); the body follows, then end_dialog adds the
// bottom row ("buttonBox").
QVBoxLayout* begin_dialog(QWidget* dialog, const char* layout_name, OmButtonBoxQt*& top);
OmButtonBoxQt* end_dialog(QWidget* dialog, QVBoxLayout* layout);
// The styled, raised frame with the white background.
QFrame* main_frame(QWidget* parent);
QLabel* label(QWidget* parent, const char* name, const char* text);
OmLineEditQt* line_edit(QWidget* parent, const char* name, const char* tip);
// A grid row of a label and a line edit, the edit returned.
OmLineEditQt* field_row(QGridLayout* grid, int row, QWidget* parent, const char* label_name,
                        const char* label_text, const char* name, const char* tip);
// A blank or invalid date shows as empty text.
std::string date_text(const OmDate& date, const std::string& pattern);
// The id number of the first selected row; -1 without a selection.
int first_selected(const OmTreeWidgetQt& list);
// A warning or worse gets the caller's location appended.
int appended(int value, const std::string& location);

// OK and Cancel on the bottom row, which takes over the top row's buttons,
// then the help button; the dialog's accept and reject answer as OK and
// Cancel do.
template <class T> void ok_cancel_help(T* dialog, const char* help_page, const char* help_text)
{
    dialog->buttonBox->set_link(dialog->mButtonBox);
    dialog->buttonBox->clear();
    dialog->buttonBox->add_okcancel(dialog, &T::ok_pressed, dialog, &T::cancel_pressed);
    dialog->buttonBox->add_help(dialog, help_page, help_text);
    QObject::connect(dialog, &OmDialogQt::reject_dialog, dialog, &T::cancel_pressed,
                     Qt::UniqueConnection);
    QObject::connect(dialog, &OmDialogQt::accept_dialog, dialog, &T::ok_pressed,
                     Qt::UniqueConnection);
}
} // namespace resourceform
