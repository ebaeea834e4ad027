#include "omtextbrowserqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omswiperule.h"
#include "omplatformmenuqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/omdump.h"
#include "LibGui/base/omwindow.h"
#include "LibMarkup/html/omhtmlrenderer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>

namespace
{
// The read-only state saved when a selection begins, shared by all browsers.
bool cacheReadonly = true;
} // namespace

OmTextBrowserQt::OmTextBrowserQt(QWidget* parent)
    : QTextBrowser(parent), OmGestureHandlerQt(false, this)
{
    set_defaults(false);
}

void OmTextBrowserQt::set_defaults(bool)
{
    // The edit popup exists on touch platforms only.
    if (OmWindow::is_mobile()) {
        OmPlatformMenuQt* menu = get_menu();
        connect(menu, &OmPlatformMenuQt::copy_selected, this, &OmTextBrowserQt::copy_pressed,
                Qt::UniqueConnection);
        connect(menu, &OmPlatformMenuQt::select_all_selected, this,
                &OmTextBrowserQt::select_all_pressed, Qt::UniqueConnection);
    }
    connect(this, &QTextEdit::copyAvailable, this, &OmTextBrowserQt::copy_available,
            Qt::UniqueConnection);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Every link passes the application's scheme checks (open_url hook).
    setOpenExternalLinks(false);
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &OmTextBrowserQt::link_clicked,
            Qt::UniqueConnection);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    set_platformmenu(true);
}

void OmTextBrowserQt::set_text(const std::string& text)
{
    const int pos = verticalScrollBar()->value();
    setPlainText(QString::fromUtf8(text.c_str()));
    verticalScrollBar()->setValue(pos);
}

void OmTextBrowserQt::set_html(const OmMarkupPage& page)
{
    set_html_text(OmHtmlRenderer::to_string(page));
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
    // A link of the program's scheme in shown text is a command written in
    // data; it goes to the program as such, not as a click on its controls.
    if (has_omapplicationqt() && omapplicationqt()->is_own_url(url)) {
        omapplicationqt()->url_in_text(url);
        return;
    }
    const OmScreenHooks& hooks = om_screen_hooks();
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

void OmTextBrowserQt::copy_available(bool available)
{
    // While text is selected the browser takes the keys, so copying by
    // keyboard works wherever the focus was. The keys are taken inside the
    // browser's own window only: a desktop-wide keyboard grab would take the
    // typing of every other window and program as well.
    if (available) {
        if (!m_takingKeys) {
            cacheReadonly = isReadOnly();
            setReadOnly(false);
            m_takingKeys = true;
            qApp->installEventFilter(this);
        }
    } else {
        setReadOnly(cacheReadonly);
        if (m_takingKeys) {
            m_takingKeys = false;
            qApp->removeEventFilter(this);
        }
    }
}

namespace
{
// Keys that move the cursor or extend the selection, and so leave the text as
// it is; copy and select-all are matched as key sequences.
bool moves_only(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll);
    }
}

// Whether the widget holds a selection of its own (a field, another view).
bool has_own_selection(QWidget& widget)
{
    return !widget.inputMethodQuery(Qt::ImCurrentSelection).toString().isEmpty();
}
} // namespace

bool OmTextBrowserQt::eventFilter(QObject* watched, QEvent* event)
{
    // Only the copy key is meant for the browser: typing in the other fields
    // of the window stays theirs, and a field's own selection copies itself.
    if (m_takingKeys && !m_forwarding && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target != nullptr && target->window() == window() && target != this &&
            !target->isAncestorOf(this) && !isAncestorOf(target) && !has_own_selection(*target)) {
            m_forwarding = true;
            QCoreApplication::sendEvent(this, event);
            m_forwarding = false;
            return true;
        }
    }
    return QTextBrowser::eventFilter(watched, event);
}

void OmTextBrowserQt::keyPressEvent(QKeyEvent* event)
{
    // While a selection makes the browser writable for the keyboard, keys
    // that would change the shown text are not the browser's.
    if (m_takingKeys && !moves_only(*event)) {
        // Tab still leaves the browser, as it does from a read-only one.
        if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                        (event->modifiers() & Qt::ShiftModifier) == 0);
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void OmTextBrowserQt::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_takingKeys) {
        event->ignore();
        return;
    }
    QTextBrowser::inputMethodEvent(event);
}

void OmTextBrowserQt::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextRequested(anchorAt(event->pos()), event->pos());
    event->accept();
}

bool OmTextBrowserQt::event(QEvent* event)
{
    if (handle_event(event, pos(), hasFocus(), true)) {
        return true;
    }
    if (event->type() == QEvent::ScrollPrepare || event->type() == QEvent::Scroll) {
        event->accept();
    }
    // Nor does a drag move or drop text into it while it is writable.
    if (m_takingKeys && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                         event->type() == QEvent::Drop)) {
        event->ignore();
        return true;
    }
    return QTextBrowser::event(event);
}

bool OmTextBrowserQt::handle_swipe(const OmSwipeGesture& swipe)
{
    return omswipe::apply(this, swipe, OM_SWIPE_SIGNALS(OmTextBrowserQt));
}

std::ostream& OmTextBrowserQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTextBrowserQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmGestureHandlerQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmTextBrowserQt& browser)
{
    return browser.dump(os, 0);
}
