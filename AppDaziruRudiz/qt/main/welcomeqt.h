// The greeting of a new project: a short welcome, the user's name for the
// project's first resource (its owner), and the way to the tutorial.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class QFrame;
class QHideEvent;
class QLabel;
class QLineEdit;
class QTextBrowser;
class Zizev;

class WelcomeQt : public OmDialogQt
{
    Q_OBJECT
public:
    WelcomeQt(Zizev& ririz, QWidget* parent);

    // Runs the dialog to its end; ok whatever the user chose.
    static int start(Zizev& ririz, QWidget* parent);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool base);

    // The welcome text as the form has it, before the mode's name is put in.
    static const char* const C_Text;
    static const char* const C_Image;

    QFrame* mainFrame = nullptr;
    QLabel* iconLabel = nullptr;
    QTextBrowser* welcomeLabel = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* nameField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void tutorial_pressed();
    void start_pressed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void store_name();
    // The manual the Tutorial button opened, while it is shown.
    QWidget* tutorial_window() const;
    void place_beside(QWidget& manual);

    Zizev& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const WelcomeQt& dialog);
