/*
 * Shows plain text or HTML read-only and hands clicked links to the open_url screen hook. The
 * constructor sets this up through set_defaults(), which turns off Qt's own link handling and
 * connects anchorClicked to link_clicked().
 */
#include "omtextbrowserqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/omdump.h"

#include <QContextMenuEvent>
#include <QScrollBar>

OmTextBrowserQt::OmTextBrowserQt(QWidget* parent) : QTextBrowser(parent)
{
    set_defaults(false);
}

void OmTextBrowserQt::set_defaults(bool)
{
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Every link passes the application's scheme checks (open_url hook).
    setOpenExternalLinks(false);
    // Without this the browser would load a clicked link as its own new page; anchorClicked is
    // emitted either way.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &OmTextBrowserQt::link_clicked,
            Qt::UniqueConnection);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void OmTextBrowserQt::set_text(const std::string& text)
{
    // Replacing the document resets the scroll bar, so the position is read first and put back
    // afterwards. If the new text is shorter, setValue() stops at the new end.
    const int pos = verticalScrollBar()->value();
    setPlainText(QString::fromUtf8(text.c_str()));
    verticalScrollBar()->setValue(pos);
}

void OmTextBrowserQt::set_html_text(const std::string& html)
{
    const int pos = verticalScrollBar()->value();
    setHtml(QString::fromUtf8(html.c_str()));
    verticalScrollBar()->setValue(pos);
}

std::string OmTextBrowserQt::get_text() const
{
    return toPlainText().toUtf8().toStdString();
}

void OmTextBrowserQt::link_clicked(const QUrl& url)
{
    const OmScreenHooks& hooks = om_screen_hooks();
    // The hook may be unset; a click then does nothing.
    if (hooks.open_url) {
        hooks.open_url(url.toString(QUrl::FullyEncoded).toStdString());
    }
}

void OmTextBrowserQt::copy_pressed()
{
    copy();
}

void OmTextBrowserQt::select_all_pressed()
{
    selectAll();
}

void OmTextBrowserQt::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextRequested(anchorAt(event->pos()), event->pos());
    event->accept();
}

std::ostream& OmTextBrowserQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTextBrowserQt", os, indent);
    return d.write();
}
