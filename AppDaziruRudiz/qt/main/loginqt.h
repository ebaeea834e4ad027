// The change of the planner's current user: one of the project's resources
// picked from a list. A convenience identity for the views and timesheet,
// not an access control. The chosen id travels in its own result, never in
// an error value.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmSlotQt;
class QComboBox;
class QFrame;
class QLabel;
class QVBoxLayout;
class Zizev;

class LoginQt : public OmDialogQt
{
    Q_OBJECT
public:
    LoginQt(Zizev& project, int user, QWidget* parent);

    // With several resources the dialog runs and slot ("1name(int)") hears
    // user_chosen(int) when it closes: the pick after OK, user after Cancel.
    // chosen receives the same id once the run is over (a modal run has
    // ended when this returns), the only resource's id, or -1 without
    // resources; then slot is not called. Returns an error value only.
    static int login(Zizev& project, int user, const OmSlotQt& slot, QWidget* parent, int& chosen);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;
    int get_user() const { return m_userId; }

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QLabel* userLabel = nullptr;
    QComboBox* resourceCombo = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void user_chosen(int user);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void on_resourceCombo_currentIndexChanged(int index);

private:
    Zizev& m_project;
    int m_userId = -1;
    int m_openingUser = -1;
};
