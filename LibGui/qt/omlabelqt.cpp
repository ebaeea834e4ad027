/*
 * Shows UTF-8 text in a QLabel either literally or as markup. Each setter fixes the format before
 * the text, so neither Qt's guessing nor an earlier call decides how it is read; after set_html(),
 * get_text() returns the markup.
 */
#include "omlabelqt.h"

#include "LibCore/omdump.h"

OmLabelQt::OmLabelQt(QWidget* parent) : QLabel(parent)
{
    // Links are opened by the application's URL checks, never directly.
    setOpenExternalLinks(false);
}

void OmLabelQt::set_text(const std::string& text)
{
    setTextFormat(Qt::PlainText);
    setText(QString::fromUtf8(text.c_str()));
}

void OmLabelQt::set_html(const std::string& html)
{
    setTextFormat(Qt::RichText);
    setText(QString::fromUtf8(html.c_str()));
}

std::string OmLabelQt::get_text() const
{
    return text().toUtf8().toStdString();
}

std::ostream& OmLabelQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLabelQt", os, indent);
    d.add("text", get_text());
    return d.write();
}
