/*
 * Shows plain or rich text in a selectable label and offers its events to the gesture handler
 * before QLabel sees them. A swipe reaches handle_swipe, which passes the label's swipe signals to
 * omswipe::apply. On mobile platforms the edit menu's choices arrive at the copy and select-all
 * slots, which work on QLabel's own selection.
 */
#include "omlabelqt.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "LibGui/qt/framework/omswiperule.h"
#include "omplatformmenuqt.h"

#include "LibCore/omdump.h"
#include "LibGui/base/omwindow.h"

#include <QClipboard>
#include <QGuiApplication>

OmLabelQt::OmLabelQt(QWidget* parent) : QLabel(parent), OmGestureHandlerQt(false, this)
{
    set_defaults(false);
}

OmLabelQt::OmLabelQt(const std::string& text, QWidget* parent) : OmLabelQt(parent)
{
    set_text(text);
}

void OmLabelQt::set_defaults(bool)
{
    // The edit popup exists on touch platforms only; elsewhere it is never
    // shown, so no label carries one.
    if (OmWindow::is_mobile()) {
        OmPlatformMenuQt* menu = get_menu();
        // set_defaults may be called again after the constructor; the unique connection keeps one
        // menu choice from running the slot twice.
        connect(menu, &OmPlatformMenuQt::copy_selected, this, &OmLabelQt::copy_pressed,
                Qt::UniqueConnection);
        connect(menu, &OmPlatformMenuQt::select_all_selected, this, &OmLabelQt::select_all_pressed,
                Qt::UniqueConnection);
    }
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Links are opened by the application's URL checks, never directly.
    setOpenExternalLinks(false);
}

void OmLabelQt::set_text(const std::string& text)
{
    // Set before the text: under QLabel's default format, text that looks like markup would be
    // rendered as such.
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

void OmLabelQt::copy_pressed()
{
    QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void OmLabelQt::select_all_pressed()
{
    setSelection(0, text().size());
}

bool OmLabelQt::event(QEvent* event)
{
    // A true result ends the event here, so QLabel never gets it.
    if (handle_event(event, pos(), hasFocus(), true)) {
        return true;
    }
    return QLabel::event(event);
}

bool OmLabelQt::handle_swipe(const OmSwipeGesture& swipe)
{
    // The finger or mouse may have selected text along the way; that selection is dropped before
    // the swipe takes effect.
    setSelection(0, 0);
    return omswipe::apply(this, swipe, OM_SWIPE_SIGNALS(OmLabelQt));
}

std::ostream& OmLabelQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLabelQt", os, indent);
    d.add("text", get_text());
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmGestureHandlerQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmLabelQt& label)
{
    return label.dump(os, 0);
}
