/*
 * Builds, reads, fills and focuses the digit boxes of the time fields, and registers the image
 * resources.
 */
#include "omfieldutil.h"
#include "omlineeditqt.h"

namespace omfield
{

OmLineEditQt* make_digit_box(QWidget* parent, const char* name, const char* placeholder,
                             int min_width, int max_width, int max_length)
{
    auto* box = new OmLineEditQt(parent);
    box->setObjectName(name);
    box->setPlaceholderText(placeholder);
    if (min_width > 0) {
        box->setMinimumWidth(min_width);
    }
    box->setMaximumWidth(max_width);
    box->setMaxLength(max_length);
    // The hint steers on-screen keyboards but does not reject other characters, so value_of must
    // cope with them.
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    return box;
}

int value_of(const QString& text)
{
    bool ok = false;
    // Base 10 is fixed so that a leading zero is harmless: "08" reads 8.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

bool is_complete(const QString& text, int threshold)
{
    return text.length() >= 2 || (text.length() == 1 && value_of(text) >= threshold);
}

void fill(OmLineEditQt* box, const QString& text)
{
    // The earlier state is put back, not simply cleared, so a caller's own QSignalBlocker stays in
    // force after the call.
    const bool was = box->blockSignals(true);
    box->setText(text);
    box->blockSignals(was);
}

void fit_text(OmLineEditQt* field, const QString& text)
{
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(text + "MM") +
                           field->get_buttonwidth() + 8);
}

void focus_box(QWidget* box)
{
    box->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<OmLineEditQt*>(box)) {
        // With the old text selected, the next digit typed replaces it.
        edit->selectAll();
    }
}

} // namespace omfield

// Resources of a static library are registered by name, outside any namespace.
static void init_editors_images()
{
    Q_INIT_RESOURCE(omlibgui_images);
    Q_INIT_RESOURCE(omeditors_images);
}

void om_editors_resources()
{
    // The static's initialiser runs on the first call; later calls do nothing.
    static const bool done = (init_editors_images(), true);
    (void)done;
}
