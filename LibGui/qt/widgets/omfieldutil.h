// Small helpers shared by the digit-box fields (time, duration, date) and
// the date fields.
#pragma once

#include <QString>

class OmLineEditQt;
class QWidget;

namespace omfield
{

// A digit box: placeholder, width limits and digits-only input hint.
OmLineEditQt* make_digit_box(QWidget* parent, const char* name, const char* placeholder,
                             int min_width, int max_width, int max_length);
// The box's value as a decimal integer; text that is not a number reads 0.
int value_of(const QString& text);
// An entry is complete at two characters, or one at or above the threshold.
bool is_complete(const QString& text, int threshold);
// Fills a box without change signals.
void fill(OmLineEditQt* box, const QString& text);
// Moves the focus to the box and selects its text.
void focus_box(QWidget* box);
// Makes the field wide enough to show the text whole beside its side
// button, in the field's font (a date field and its widest date).
void fit_text(OmLineEditQt* field, const QString& text);

} // namespace omfield

// Registers the library's images (widget kit, editors and application
// dialogs) once; the toolkit application and every screen that shows one of
// them call it before use.
void om_editors_resources();
