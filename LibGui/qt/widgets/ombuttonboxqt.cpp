/*
 * Lays out buttons and other widgets in one row on a white frame, and moves whole secondary rows
 * into and out of that row as its width changes. Buttons, line edits and embedded rows all go in
 * through add_widget(), which decides where the stretching spaces go. update() refreshes the
 * action buttons, measures the row, then joins or splits the embedded rows; resizeEvent() calls
 * it, so a resize can do either. A join exchanges the frames of two boxes through swap(), while
 * m_buttonLayout keeps pointing at a box's own buttons wherever their frame is shown. clear()
 * undoes the joins before it deletes the widgets.
 */
#include "ombuttonboxqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "omlineeditqt.h"

#include "LibGui/qt/framework/omwindowqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/omwindow.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QSpacerItem>

#include <algorithm>

const char* const OmButtonBoxQt::C_OkTip = "Save your changes and close this screen.";
const char* const OmButtonBoxQt::C_CancelTip = "Throw away the changes and close this screen.";
const char* const OmButtonBoxQt::C_CloseTip = "Close this screen";
const char* const OmButtonBoxQt::C_HelpTip = "Show help for this page.";
const char* const OmButtonBoxQt::C_HelpIcon = ":/LibGui/images/32/Help.png";

namespace
{

const char* const C_White = "QFrame { background: white }";
const char* const C_NoPadding = "\nQPushButton {\npadding: 0px\n}";
// Object name by which update() recognises a JoinedRowWidth it has already attached, so a box gets
// one filter and not one per update.
const char* const C_WidthCapName = "omJoinedRowWidth";

// A joined row's width as its buttons ask for it.
int joined_row_width(const OmButtonBoxQt& box)
{
    // Zero for an empty box: used as its maximum width, this keeps an unfilled place from taking
    // room in the row.
    return box.is_empty() ? 0 : box.sizeHint().width();
}

// The width the widget needs, not what a full row left it: measured by the
// widths of buttons it squeezed, a row would never find that it is full.
int needed_width(const QWidget& w)
{
    // A button squeezed to 20 pixels whose minimum hint is 80 counts as 80. The maximum width caps
    // the result, so a widget fixed at 32 never counts as more than 32.
    return std::min(std::max(w.width(), w.minimumSizeHint().width()), w.maximumWidth());
}

// Holds a joined row to its buttons' width whenever they change, not only
// when the row it joins updates: buttons shown in between would be squeezed
// into the width of those shown before.
class JoinedRowWidth : public QObject
{
public:
    // The box is both parent and watched object: it destroys the filter along with itself, and
    // eventFilter() can cast the watched object because it has compared it with the parent.
    explicit JoinedRowWidth(OmButtonBoxQt* box) : QObject(box)
    {
        setObjectName(C_WidthCapName);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends LayoutRequest when the contents of a layout change, for example when a button
        // is shown or hidden, so the limit is renewed without waiting for update().
        if (event->type() == QEvent::LayoutRequest && watched == parent()) {
            auto* box = static_cast<OmButtonBoxQt*>(watched);
            const int most = joined_row_width(*box);
            if (box->maximumWidth() != most) {
                box->setMaximumWidth(most);
            }
        }
        // The event is only observed; returning true would keep it from the box and its layout.
        return false;
    }
};

} // namespace

OmButtonBoxQt::OmButtonBoxQt(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    // m_layout holds a single item, the frame with the buttons. is_empty() and swap() look at item
    // 0 only, so nothing else may be added to this layout; widgets belong in m_buttonLayout.
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setStyleSheet(styleSheet() + C_White);
    m_buttonLayout = new QHBoxLayout(m_frame);
    m_buttonLayout->setContentsMargins(10, 5, 10, 5);
    m_layout->addWidget(m_frame);
    setStyleSheet(styleSheet() + C_White);
}

OmButtonBoxQt::~OmButtonBoxQt() = default;

bool OmButtonBoxQt::is_spacer_at(int index) const
{
    // itemAt() gives null for an index outside the layout, so an empty row simply has no spacer
    // there.
    QLayoutItem* item = m_buttonLayout->itemAt(index);
    return item != nullptr && item->spacerItem() != nullptr;
}

// The first widget also brings a spacer, which pushes it to its side: added at the end it gives
// [space, Ok], and a help button then added at the start gives [help, space, Ok]. With separate
// set, a spacer goes between the new widget and its neighbour unless one is there already. Widgets
// added at the start go before the earlier ones, so the last one added is leftmost.
QWidget* OmButtonBoxQt::add_widget(QWidget* widget, const std::string& tip, bool at_start,
                                   bool separate)
{
    if (!tip.empty()) {
        widget->setToolTip(om_qs(tip));
    }
    const int n = m_buttonLayout->count();
    if (at_start) {
        if (n == 0 || (separate && !is_spacer_at(0))) {
            add_spacer(true);
        }
        m_buttonLayout->insertWidget(0, widget);
    } else {
        if (n == 0 || (separate && !is_spacer_at(n - 1))) {
            add_spacer(false);
        }
        m_buttonLayout->addWidget(widget);
    }
    return widget;
}

OmLineEditQt* OmButtonBoxQt::add_line_edit(const std::string& tip, bool at_start, bool separate,
                                           const std::string& text, const std::string& changed_slot,
                                           const std::string& return_slot, QWidget* receiver)
{
    auto* edit = new OmLineEditQt(receiver);
    // The text is set before the signals are connected, so the initial text does not reach
    // changed_slot.
    edit->set_text(text, false);
    if (!changed_slot.empty() && receiver != nullptr) {
        connect(edit, SIGNAL(textChanged(const QString&)), receiver, changed_slot.c_str());
    }
    if (!return_slot.empty() && receiver != nullptr) {
        connect(edit, SIGNAL(returnPressed()), receiver, return_slot.c_str());
    }
    // The linked row gets a line edit of its own with the same text and slots. The caller receives
    // only the one in this row.
    if (m_link != nullptr) {
        m_link->add_line_edit(tip, at_start, separate, text, changed_slot, return_slot, receiver);
    }
    add_widget(edit, tip, at_start, separate);
    return edit;
}

void OmButtonBoxQt::add_spacer(bool at_start)
{
    // The spacer asks for no width and takes what is left over, so it shrinks to nothing before
    // the buttons have to.
    auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    if (at_start) {
        m_buttonLayout->insertItem(0, spacer);
    } else {
        m_buttonLayout->addItem(spacer);
    }
}

OmButtonQt* OmButtonBoxQt::add_button(const std::string& text, const std::string& icon,
                                      const std::string& tip, bool at_start, bool separate,
                                      const std::string& slot, const std::string& shortcut,
                                      QObject* receiver)
{
    auto* b = new OmButtonQt(text, this);
    // Without the image resources the button names what it does.
    const bool have_icon = !icon.empty() && QFile::exists(om_qs(icon));
    // An icon-only button whose image is absent takes the file's base name as text:
    // ":/LibGui/images/32/Help.png" becomes "Help".
    if (!icon.empty() && text.empty() && !have_icon) {
        b->setText(QFileInfo(om_qs(icon)).baseName());
    }
    if (!have_icon) {
        b->setMinimumWidth(m_buttonWidth);
        b->setFixedHeight(28);
        b->setStyleSheet(b->styleSheet() + "color: darkgreen");
    } else {
        b->setIcon(QIcon(om_qs(icon)));
        b->setFixedSize(32, 32);
        b->setIconSize(QSize(24, 24));
        b->setFlat(true);
        b->setStyleSheet(b->styleSheet() + C_NoPadding);
    }
    // This must come after setText(): Qt replaces a button's shortcut with the mnemonic of its new
    // text, or clears it if the text has none.
    if (!shortcut.empty()) {
        b->setShortcut(QKeySequence(om_qs(shortcut), QKeySequence::PortableText));
    }
    // Connecting by name needs the slot in the form the SLOT() macro produces, with a leading "1".
    // An empty slot or null receiver leaves the button unconnected for the caller to connect.
    if (!slot.empty() && receiver != nullptr) {
        connect(b, SIGNAL(clicked()), receiver, slot.c_str());
    }
    // The suffix is the item count before insertion, spacers included: the first button of a row
    // ends in 0, and the next in 2 because a spacer came in with the first.
    b->setObjectName(objectName() + QString::number(m_buttonLayout->count()));
    b->setFocusPolicy(Qt::StrongFocus);
    std::string full_tip = tip;
    // The button is asked for its shortcut, not the argument, so a mnemonic in the text is shown
    // too. The help tip becomes "Show help for this page." with "(F1)" on a second line.
    if (!b->shortcut().isEmpty()) {
        if (!full_tip.empty()) {
            full_tip += "\n";
        }
        full_tip += "(" + b->shortcut().toString(QKeySequence::PortableText).toStdString() + ")";
    }
    add_widget(b, full_tip, at_start, separate);
    return b;
}

// Serves the member-function templates, which connect the returned button themselves; hence the
// empty slot and null receiver.
OmButtonQt* OmButtonBoxQt::add_button_icon_or_text(const std::string& text, const std::string& tip,
                                                   bool at_start, bool separate,
                                                   const std::string& shortcut)
{
    if (!text.empty() && text[0] == ':' && text.find(".png") != std::string::npos) {
        return add_button("", text, tip, at_start, separate, "", shortcut, nullptr);
    }
    return add_button(text, "", tip, at_start, separate, "", shortcut, nullptr);
}

void OmButtonBoxQt::make_default(OmButtonQt* button)
{
    button->setDefault(true);
    button->setAutoDefault(true);
}

// This form sets no shortcuts, unlike the member-function form in the header, which gives Ok
// Ctrl+Return and Cancel Esc.
std::pair<OmButtonQt*, OmButtonQt*> OmButtonBoxQt::add_okcancel(const std::string& ok_slot,
                                                                const std::string& cancel_slot,
                                                                QObject* receiver)
{
    m_ok = add_button("Ok", "", C_OkTip, false, false, ok_slot, "", receiver);
    m_cancel = add_button("Cancel", "", C_CancelTip, false, false, cancel_slot, "", receiver);
    make_default(m_ok);
    return {m_ok, m_cancel};
}

OmButtonQt* OmButtonBoxQt::add_close(const std::string& slot, const std::string& tip, bool separate,
                                     QObject* receiver)
{
    return add_button("Close", "", tip.empty() ? C_CloseTip : tip, false, separate, slot, "Esc",
                      receiver);
}

OmButtonQt* OmButtonBoxQt::add_help(const std::string& slot, QObject* receiver)
{
    m_help = add_button("", C_HelpIcon, C_HelpTip, true, false, slot, "F1", receiver);
    return m_help;
}

// Creates the help button once and reuses it on later calls, which then change only the window,
// the page and what a click does. clear() resets m_help, so the next call after it makes a new
// button.
OmButtonQt* OmButtonBoxQt::add_window_help(OmWindow* window, const std::string& page,
                                           const std::string& summary, bool intro)
{
    if (window != nullptr) {
        window->set_manual(page, summary);
    }
    m_window = window;
    m_manual = page;
    if (m_help == nullptr) {
        m_help = add_button("", C_HelpIcon, C_HelpTip, true, false, "", "F1", nullptr);
    }
    // Drops the earlier connections from the button to this box; without this, a second call would
    // make one click open help twice, or both help and intro. Connections to other receivers stay.
    disconnect(m_help, &QPushButton::clicked, this, nullptr);
    if (intro) {
        connect(m_help, &QPushButton::clicked, this, &OmButtonBoxQt::show_intro);
    } else {
        connect(m_help, &QPushButton::clicked, this, &OmButtonBoxQt::show_help);
    }
    return m_help;
}

OmButtonQt* OmButtonBoxQt::add_help(OmWindow& window, const std::string& page)
{
    return add_window_help(&window, page, "", false);
}

OmButtonQt* OmButtonBoxQt::add_help(OmWindow& window, const std::string& page,
                                    const std::string& summary)
{
    return add_window_help(&window, page, summary, true);
}

OmButtonQt* OmButtonBoxQt::add_help(OmWindow* window, const std::string& page,
                                    const std::string& summary)
{
    return add_window_help(window, page, summary, true);
}

// Edit, Delete and Add all insert at the start, so calling them in that order shows Add leftmost
// and Edit rightmost.
OmButtonQt* OmButtonBoxQt::add_edit(const std::string& slot, const std::string& tip, bool separate,
                                    QObject* receiver)
{
    return add_button("", ":/LibGui/images/32/Edit.png", tip, true, separate, slot, "Ctrl+E",
                      receiver);
}

OmButtonQt* OmButtonBoxQt::add_delete(const std::string& slot, const std::string& tip,
                                      bool separate, QObject* receiver)
{
    return add_button("", ":/LibGui/images/32/Delete.png", tip, true, separate, slot, "Del",
                      receiver);
}

OmButtonQt* OmButtonBoxQt::add_add(const std::string& slot, const std::string& tip, bool separate,
                                   QObject* receiver)
{
    return add_button("", ":/LibGui/images/32/Add.png", tip, true, separate, slot, "Ctrl+I",
                      receiver);
}

OmButtonQt* OmButtonBoxQt::add_action(QAction* action, bool hide_disabled, bool at_start,
                                      bool separate, bool use_icon)
{
    auto* b = new OmButtonQt(action, hide_disabled, use_icon, this);
    // Asks the button and not the action: with use_icon off, the button shows text even if the
    // action has an icon, and must not be fixed to 32 by 32.
    if (!b->icon().isNull()) {
        b->setFixedSize(32, 32);
        b->setIconSize(QSize(24, 24));
        b->setFlat(true);
    } else {
        b->setFixedHeight(28);
    }
    b->setCheckable(action != nullptr && action->isCheckable());
    // The empty tip leaves the tooltip that the button took from its action.
    add_widget(b, "", at_start, separate);
    return b;
}

// Adds an empty holder box that marks where separate_box's buttons will appear; update() moves
// them there when they fit. Both are kept as plain pointers that update() and clear() follow, so
// separate_box must stay alive while it is embedded.
void OmButtonBoxQt::add_embedded(OmButtonBoxQt* separate_box, bool at_start, bool separate)
{
    auto* box = new OmButtonBoxQt(this);
    box->m_layout->setContentsMargins(0, 0, 0, 0);
    // A joined row must not hold the window wide: narrowing it splits the
    // row again instead. It takes the room the row leaves, though, or its
    // buttons would be cut to nothing beside the row's expanding space.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHorizontalStretch(1);
    box->setSizePolicy(policy);
    m_embedded.emplace_back(box, separate_box);
    add_widget(box, "", at_start, separate);
}

// The link goes one way: calls on this row are passed to the other, not back. Null is ignored and
// keeps an existing link.
OmButtonBoxQt* OmButtonBoxQt::set_link(OmButtonBoxQt* other)
{
    if (other != nullptr) {
        m_link = other;
        other->hide();
    }
    return this;
}

// Sets the minimum width for text buttons added from now on; existing ones keep theirs. The check
// for this ends the walk when the links lead back to the starting row.
void OmButtonBoxQt::set_button_width(int width)
{
    for (OmButtonBoxQt* b = this; b != nullptr; b = b->m_link) {
        b->m_buttonWidth = width;
        if (b->m_link == this) {
            break;
        }
    }
}

void OmButtonBoxQt::set_show_hide(bool hide_empty, bool show_full)
{
    m_hideEmpty = hide_empty;
    m_showFull = show_full;
}

void OmButtonBoxQt::lock_height()
{
    // Fixes the height the box has at this moment, so call it once the box has its final height.
    setMinimumHeight(height());
    setMaximumHeight(height());
}

int OmButtonBoxQt::spacing() const
{
    // A layout can report a negative spacing when the style gives no single value; 10 stands in
    // for it.
    const int s = m_buttonLayout->spacing();
    return s < 0 ? 10 : s;
}

// Sums what the row needs, with one spacing per widget: two 80 pixel buttons at spacing 10 give
// 180. Spacers and margins are not counted. Since isVisibleTo() is used, buttons count even before
// the window itself is on screen.
int OmButtonBoxQt::visible_width() const
{
    int width = 0;
    for (int i = 0; i < m_buttonLayout->count(); ++i) {
        QWidget* w = m_buttonLayout->itemAt(i)->widget();
        if (w == nullptr) {
            continue;
        }
        bool embedded = false;
        for (const auto& pair : m_embedded) {
            if (pair.first == w) {
                embedded = true;
                // A joined row is measured through its own box, whose m_buttonLayout still refers
                // to the buttons although their frame is now in the holder. A row not joined adds
                // nothing.
                if (pair.second->m_merged) {
                    width += pair.second->visible_width() + spacing();
                }
            }
        }
        if (!embedded && w->isVisibleTo(this)) {
            width += spacing() + needed_width(*w);
        }
    }
    return width;
}

// Looks at the frame the box holds now, which after swap() is not its own m_frame. So a holder
// stops being empty once a row with buttons is joined into it.
bool OmButtonBoxQt::is_empty() const
{
    QLayoutItem* item = m_layout->itemAt(0);
    QWidget* w = item != nullptr ? item->widget() : nullptr;
    return w == nullptr || w->layout() == nullptr || w->layout()->count() == 0;
}

// Exchanges the frames only; m_frame and m_buttonLayout stay as they were in both boxes. Calling
// it a second time therefore puts everything back.
void OmButtonBoxQt::swap(OmButtonBoxQt* other)
{
    QLayoutItem* mine = m_layout->itemAt(0);
    QLayoutItem* theirs = other->m_layout->itemAt(0);
    QWidget* a = mine != nullptr ? mine->widget() : nullptr;
    QWidget* b = theirs != nullptr ? theirs->widget() : nullptr;
    if (a != nullptr) {
        m_layout->removeWidget(a);
    }
    if (b != nullptr) {
        other->m_layout->removeWidget(b);
        b->setParent(this);
        m_layout->addWidget(b);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        b->show();
    }
    if (a != nullptr) {
        a->setParent(other);
        other->m_layout->addWidget(a);
        a->show();
    }
}

// Hides QWidget::update(): a call through this type refreshes the row and does not schedule a
// repaint.
int OmButtonBoxQt::update()
{
    if (m_link != nullptr) {
        OM_PROPAGATE(m_link->update());
    }
    // Action buttons are refreshed before the row is measured, because that may show or hide them.
    // Only visible OmButtonQt buttons and filled holders make the row count as visible; a line
    // edit alone does not.
    bool visible = false;
    for (int i = 0; i < m_buttonLayout->count(); ++i) {
        if (auto* b = qobject_cast<OmButtonQt*>(m_buttonLayout->itemAt(i)->widget())) {
            OM_PROPAGATE(b->update());
            visible = visible || b->isVisibleTo(this);
        }
    }
    const int row = visible_width();
    for (auto& pair : m_embedded) {
        OmButtonBoxQt* e = pair.first;
        OmButtonBoxQt* s = pair.second;
        // A row its owner has closed has no width of its own: what is joined
        // into it stays there until it shows again, or a row moved out of it
        // would show while it is closed.
        if (isHidden()) {
            visible = visible || !e->is_empty();
            continue;
        }
        if (e->is_empty()) {
            // At a width of 600, a row of 400 and a separate row of 150 make 550, which is not
            // above 599, so they join. The separate box is left with the holder's empty frame and
            // is hidden.
            if (s->visible_width() + row > width() - 1) {
                continue;
            }
            e->swap(s);
            s->m_merged = true;
            // The main row has margins already; a joined row with its own would be indented and
            // taller. The split below restores them.
            e->m_buttonLayout->setContentsMargins(0, 0, 0, 0);
            s->m_buttonLayout->setContentsMargins(0, 0, 0, 0);
            s->hide();
            e->setContentsMargins(0, 0, 0, 0);
            s->setContentsMargins(0, 0, 0, 0);
        } else if (row > width() - 1) {
            // By now row includes the joined buttons, so this is reached when they no longer fit.
            // The second swap() takes both frames home.
            e->swap(s);
            s->m_merged = false;
            s->show();
            s->m_buttonLayout->setContentsMargins(10, 5, 10, 5);
            continue;
        }
        visible = visible || !e->is_empty();
    }
    // Joined rows share the room the row leaves by what their buttons ask
    // for, so a long row is not cut to the width of a short one; none takes
    // more than its buttons need, so the buttons after it stay beside it and
    // the row's own spaces take the rest.
    for (auto& pair : m_embedded) {
        OmButtonBoxQt* e = pair.first;
        QSizePolicy policy = e->sizePolicy();
        // Qt keeps a stretch factor between 0 and 255, hence the division and the clamp: a hint of
        // 400 gives 50, one of 120 gives 15, and one of 2400 would give 300 and becomes 255.
        const int need = e->is_empty() ? 1 : std::clamp(e->sizeHint().width() / 8, 1, 255);
        if (policy.horizontalStretch() != need) {
            policy.setHorizontalStretch(need);
            e->setSizePolicy(policy);
        }
        const int most = joined_row_width(*e);
        if (e->maximumWidth() != most) {
            e->setMaximumWidth(most);
        }
        if (e->findChild<QObject*>(C_WidthCapName, Qt::FindDirectChildrenOnly) == nullptr) {
            new JoinedRowWidth(e);
        }
    }
    // A merged box stays hidden whatever its buttons say, since they are shown in the other row.
    // Otherwise a row with nothing visible hides only with m_hideEmpty, and one with something
    // visible is shown again only with m_showFull.
    if (!visible) {
        if (m_hideEmpty || m_merged) {
            hide();
        }
    } else if (m_merged) {
        hide();
    } else if (m_showFull) {
        show();
    }
    return OmErrC_ok;
}

void OmButtonBoxQt::clear()
{
    if (m_link != nullptr) {
        m_link->clear();
    }
    // A merged row goes home first, so its box never keeps a destroyed
    // frame; the list is emptied before, so no resize merges it again.
    const auto embedded = std::move(m_embedded);
    m_embedded.clear();
    for (const auto& pair : embedded) {
        if (!pair.first->is_empty()) {
            pair.first->swap(pair.second);
            pair.second->m_merged = false;
            pair.second->m_buttonLayout->setContentsMargins(10, 5, 10, 5);
            pair.second->show();
        }
    }
    // takeAt() hands over the item, but an item does not own its widget, so both are deleted. The
    // holders go here too. Pointers returned by the add methods are invalid afterwards, and the
    // three remembered buttons are reset for that reason.
    while (QLayoutItem* item = m_buttonLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (w == m_ok) {
                m_ok = nullptr;
            }
            if (w == m_cancel) {
                m_cancel = nullptr;
            }
            if (w == m_help) {
                m_help = nullptr;
            }
            delete w;
        }
        delete item;
    }
}

void OmButtonBoxQt::do_update()
{
    // The local variable hides the member function of the same name, so this-> is needed. In a
    // top-level window of another type the slot does nothing.
    auto* window = dynamic_cast<OmWindowQt*>(this->window());
    if (window == nullptr) {
        return;
    }
    int v = window->do_window_update();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 3);
}

void OmButtonBoxQt::show_help()
{
    const OmScreenHooks& hooks = om_screen_hooks();
    // Without a registered hook a click on help has no effect.
    if (hooks.show_help) {
        hooks.show_help(m_manual);
    }
}

void OmButtonBoxQt::show_intro()
{
    // OmWindow is not itself taken to be a widget, so the cast may give null, as it does when no
    // window was set; the box's parent is used then.
    QWidget* screen = dynamic_cast<QWidget*>(m_window);
    if (screen == nullptr) {
        screen = parentWidget();
    }
    omhandle_error(OmPageIntroQt::start(screen, "1do_update()"), 2);
}

void OmButtonBoxQt::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Here the new width is known, so rows join or split as the user drags the window edge.
    update();
}

std::ostream& OmButtonBoxQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmButtonBoxQt", os, indent);
    d.add("m_hideEmpty", m_hideEmpty);
    d.add("m_showFull", m_showFull);
    d.add("m_manual", m_manual);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmButtonBoxQt& box)
{
    return box.dump(os, 0);
}
