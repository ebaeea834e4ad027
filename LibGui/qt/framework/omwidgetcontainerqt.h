// A dialog that hosts one page between button rows with OK and Cancel, so a
// page can run as a dialog, modally or embedded.
#pragma once

#include "omdialogqt.h"

class OmButtonBoxQt;
class OmWidgetQt;
class QVBoxLayout;

class Ui_OmWidgetContainerQt
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QWidget* container = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
};

class OmWidgetContainerQt : public OmDialogQt
{
    Q_OBJECT
public:
    explicit OmWidgetContainerQt(QWidget* parent = nullptr);
    ~OmWidgetContainerQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_display(bool final) override;
    int cancel_display() override;
    bool enable_menus() const override;

    void set_defaults(bool all);
    int set_widget(const std::string& title, OmWidgetQt* page, bool hide_buttons);
    OmWidgetQt* get_page() const { return m_page; }
    const Ui_OmWidgetContainerQt& form() const { return m_ui; }

    // Runs the page in a new container, embedded or modally.
    static int start(const std::string& title, OmWidgetQt* page, bool embed, bool fullscreen,
                     bool hide_buttons);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void container_closed(int result);

private:
    Ui_OmWidgetContainerQt m_ui;
    OmWidgetQt* m_page = nullptr;
};
