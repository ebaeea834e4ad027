// Small helpers shared by the resource, calendar and timesheet dialogs'
// hand-built forms: the button rows, the white main frame, labelled fields,
// dates shown as text and errors handed on with their location.
#pragma once

#include <string>

class OmButtonBoxQt;
class OmDate;
class OmLineEditQt;
class OmTreeWidgetQt;
class QFrame;
class QLabel;
class QWidget;

namespace resourceform
{
// Registers the dialogs' images once (the library is static).
void register_images();
// A styled, raised button row.
OmButtonBoxQt* button_box(QWidget* parent, const char* name);
// The styled, raised frame with the white background.
QFrame* main_frame(QWidget* parent);
QLabel* label(QWidget* parent, const char* name, const char* text);
OmLineEditQt* line_edit(QWidget* parent, const char* name, const char* tip);
// A blank or invalid date shows as empty text.
std::string date_text(const OmDate& date, const std::string& pattern);
// The id number of the first selected row; -1 without a selection.
int first_selected(const OmTreeWidgetQt& list);
// A warning or worse gets the caller's location appended.
int appended(int value, const std::string& location);
} // namespace resourceform
