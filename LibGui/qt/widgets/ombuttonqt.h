// The push button of every screen: a plain button, or one that mirrors a
// QAction (icon or text, tooltip, hidden while the action is unavailable)
// and triggers it when clicked.
#pragma once

#include <QPointer>
#include <QPushButton>

#include <iosfwd>
#include <string>

class QAction;

class OmButtonQt : public QPushButton
{
    Q_OBJECT
public:
    explicit OmButtonQt(QWidget* parent = nullptr);
    OmButtonQt(const std::string& text, QWidget* parent);
    OmButtonQt(QAction* action, bool hide_disabled, bool use_icon, QWidget* parent);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_defaults(bool all);
    QAction* get_action() const;
    // Refreshes visibility, icon or text and tooltip from the action.
    int update();
    // A non-empty reason becomes the tooltip.
    void set_enabled(bool enabled, const std::string& reason);
    // A text set here survives later updates from the action.
    void set_text(const std::string& text);

    // Dynamic property under which screens keep an item's id on a button.
    static const char* const C_IdProp;

public Q_SLOTS:
    void button_pressed();

private:
    // Guarded: an action that goes first leaves a button that does nothing
    // instead of one that reaches a deleted object.
    QPointer<QAction> m_action;
    bool m_useActionText = true;
    bool m_hideDisabled = true;
};

std::ostream& operator<<(std::ostream& os, const OmButtonQt& button);
