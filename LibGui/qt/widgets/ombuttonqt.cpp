/*
 * Provides a push button that can stand for a QAction, copying its look and passing clicks on to
 * it. Changes of the action's enabled state arrive at once through a signal, while text, icon,
 * tooltip and visibility wait for update(). A button without an action is left as its caller set
 * it.
 */
#include "ombuttonqt.h"

#include "LibGui/qt/framework/omwindowqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QAction>

const char* const OmButtonQt::C_IdProp = "ID";

OmButtonQt::OmButtonQt(QWidget* parent) : QPushButton(parent)
{
    set_defaults(true);
}

OmButtonQt::OmButtonQt(const std::string& text, QWidget* parent)
    : QPushButton(QString::fromUtf8(text.c_str()), parent)
{
    set_defaults(true);
}

OmButtonQt::OmButtonQt(QAction* action, bool hide_disabled, bool use_icon, QWidget* parent)
    : QPushButton(parent), m_action(action), m_hideDisabled(hide_disabled)
{
    set_defaults(true);
    if (action != nullptr) {
        if (use_icon && !action->icon().isNull()) {
            setIcon(action->icon());
            setStyleSheet(styleSheet() + "\nQPushButton {\npadding: 0px\n}");
        } else {
            setText(action->text());
        }
        setToolTip(action->toolTip());
        // A button for a command that is off must not look usable.
        setEnabled(action->isEnabled());
        // Giving this as context ends the connection when the button is destroyed, so the lambda
        // cannot run on a dead button.
        connect(action, &QAction::changed, this, [this] { setEnabled(m_action->isEnabled()); });
    }
    connect(this, &QPushButton::clicked, this, &OmButtonQt::button_pressed);
}

QAction* OmButtonQt::get_action() const
{
    return m_action.data();
}

void OmButtonQt::set_defaults(bool)
{
    m_useActionText = true;
}

// Hides QWidget::update(). A disabled action with m_hideDisabled hides the button without asking
// the window; otherwise an OmWindowQt parent of the action decides, and without one the button
// shows.
int OmButtonQt::update()
{
    if (m_action == nullptr) {
        return OmErrC_ok;
    }
    bool visible = true;
    if (!m_action->isEnabled() && m_hideDisabled) {
        visible = false;
    } else if (auto* window = dynamic_cast<OmWindowQt*>(m_action->parentWidget())) {
        visible = window->action_visible(m_action);
    }
    setVisible(visible);
    // The icon is renewed only if the button already has one, so a button made with text stays a
    // text button.
    if (!m_action->icon().isNull() && !icon().isNull()) {
        setIcon(m_action->icon());
    } else if (m_useActionText) {
        setText(m_action->text());
    }
    setToolTip(m_action->toolTip());
    return OmErrC_ok;
}

// An empty reason keeps the present tooltip. On an action button, the next update() puts the
// action's tooltip back.
void OmButtonQt::set_enabled(bool enabled, const std::string& reason)
{
    setEnabled(enabled);
    if (!reason.empty()) {
        setToolTip(QString::fromUtf8(reason.c_str()));
    }
}

// Clearing the flag keeps update() from replacing this text with the action's.
void OmButtonQt::set_text(const std::string& text)
{
    setText(QString::fromUtf8(text.c_str()));
    m_useActionText = false;
}

void OmButtonQt::button_pressed()
{
    if (m_action != nullptr) {
        m_action->activate(QAction::Trigger);
    }
}

std::ostream& OmButtonQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmButtonQt", os, indent);
    d.add("m_hideDisabled", m_hideDisabled);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmButtonQt& button)
{
    return button.dump(os, 0);
}
