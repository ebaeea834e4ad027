// A row of buttons at the edge of a dialog or page: OK and Cancel, a help
// button, and buttons of the screen's own. This is the part the window
// framework relies on; the reusable-widget layer completes it.
#pragma once

#include <QFrame>

#include <string>
#include <utility>

class OmWindow;
class QHBoxLayout;
class QPushButton;

class OmButtonBoxQt : public QFrame
{
    Q_OBJECT
public:
    explicit OmButtonBoxQt(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OmButtonBoxQt() override;

    // Pairs this row with another; on the desktop the other row is hidden.
    OmButtonBoxQt* set_link(OmButtonBoxQt* other);
    // OK ("Ok", the default button) then Cancel, each calling the named slot
    // ("1ok_pressed()" or SLOT(ok_pressed())) of the receiver.
    std::pair<QPushButton*, QPushButton*> add_okcancel(const char* ok_slot, const char* cancel_slot,
                                                       QObject* receiver);
    // A help button for the window's manual page (F1).
    QPushButton* add_help(OmWindow* window, const std::string& page, const std::string& summary);
    QPushButton* add_button(const QString& text, const QString& tip);

    QPushButton* get_ok() const { return m_ok; }
    QPushButton* get_cancel() const { return m_cancel; }
    QPushButton* get_help() const { return m_help; }
    OmButtonBoxQt* get_link() const { return m_link; }

public Q_SLOTS:
    // Opens the help page of the window (through the help hook).
    void show_intro();

private:
    QHBoxLayout* m_layout = nullptr;
    OmButtonBoxQt* m_link = nullptr;
    OmWindow* m_window = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};
