/*
 * Builds the prayer forms' widgets and turns their text into numbers and back. The one state kept
 * here is the flag in om_prayer_images, which button_box calls, so a form that makes its button
 * row needs no registration step. Numbers go out through number_text and come back through int_of
 * or double_of, which give no sign of failure: a 0 may be typed or may be unreadable text.
 */
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/number.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <mutex>

// Stays outside the namespace because Q_INIT_RESOURCE does not work inside one.
void om_prayer_images()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(prayer_images); });
}

namespace prayerform
{

QString paragraphs(std::initializer_list<const char*> texts)
{
    QString html = "<html><head/><body>";
    for (const char* t : texts) {
        html += "<p>" + QString::fromUtf8(t).toHtmlEscaped() + "</p>";
    }
    return html + "</body></html>";
}

QLabel* make_label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

OmLineEditQt* line_edit(QWidget* parent, const char* name)
{
    auto* f = new OmLineEditQt(parent);
    f->setObjectName(name);
    return f;
}

OmButtonBoxQt* button_box(QWidget* parent, const char* name)
{
    om_prayer_images();
    auto* b = new OmButtonBoxQt(parent);
    b->setObjectName(name);
    b->setFrameShape(QFrame::StyledPanel);
    b->setFrameShadow(QFrame::Raised);
    return b;
}

// Spaces at the ends are ignored, so " 12 " gives 12, while "2.5", an empty field or a number too
// large for int gives 0.
int int_of(const OmLineEditQt* field)
{
    bool ok = false;
    const int v = field->text().trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

double double_of(const OmLineEditQt* field)
{
    // The fields show "2.5" whatever the locale; a user may still type the
    // locale's own form ("2,5"), which must not read as 0.
    const QString text = field->text().trimmed();
    // The plain form is tried first, so "1.234" is 1.234 even where the locale groups thousands
    // with a dot.
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok) {
        v = QLocale().toDouble(text, &ok);
    }
    // Last resort for a decimal comma the locale refuses: "2,5" becomes "2.5", but "1,2,3" and
    // "1.2,3" are left as failures.
    if (!ok && text.count(',') == 1 && !text.contains('.')) {
        v = QString(text).replace(',', '.').toDouble(&ok);
    }
    // Qt reads "inf" and "nan" as valid numbers, so ok alone would let them through.
    return ok && std::isfinite(v) ? v : 0.0;
}

std::string number_text(double value)
{
    return om_double_to_string(value, "%g", std::numeric_limits<double>::max());
}

int appended(int value, const std::string& location)
{
    if (isomwarn(value)) {
        omsysinfo_append(location);
        return omerrorvalue();
    }
    return value;
}

// The scroll bar's width is counted even while it is hidden, so its appearing later covers
// nothing. A form needing 400 with a bar of 16 and a frame of 1 gives 400 + 16 + 2 = 418.
void keep_form_width(QScrollArea* area)
{
    if (area == nullptr || area->widget() == nullptr) {
        return;
    }
    area->setMinimumWidth(area->widget()->minimumSizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
}

} // namespace prayerform
