// The status panel of a main window: a faintly whitened overlay over the
// whole window with the application's foreground status in one pale-yellow
// line in its middle.
#pragma once

#include "omwindowqt.h"

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

class Ui_OmAppStatusQt
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLineEdit* appStatus = nullptr;

    void setupUi(QWidget* panel);
};

class OmAppStatusQt : public QWidget, public OmWindowQt
{
    Q_OBJECT
public:
    explicit OmAppStatusQt(QWidget* parent);
    ~OmAppStatusQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults() {}
    int update_display();
    const Ui_OmAppStatusQt& form() const { return m_ui; }

private:
    Ui_OmAppStatusQt m_ui;
};
