// The stay-on-top pop-up that puts prompt notifications in front of a user
// working in another program: one at a time, highest priority first, with
// Close, Close All, Options and Go. The notification list controller owns it.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibObject/object/omid.h"

#include <iosfwd>

class QLabel;
class QPushButton;

class OmNotifyDialogQt : public OmDialogQt
{
    Q_OBJECT
public:
    explicit OmNotifyDialogQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    void set_mainwindow(QWidget* mainwindow);
    int add(const OmNotifyItem& item);
    int remove(const OmNotifyItem& item);
    int update_state();

    int get_nwaiting() const { return m_notification.size(); }
    const OmNotifyItem* get_waiting(int i) const { return m_notification[i]; }

    QLabel* notificationMessage = nullptr;
    QLabel* logoLabel = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* closeAllButton = nullptr;
    QPushButton* optionsButton = nullptr;
    QPushButton* goButton = nullptr;

Q_SIGNALS:
    void selected(OmId id);
    void context_menu(OmId id, const QPoint& point);

public Q_SLOTS:
    void on_closeButton_pressed();
    void close_single();
    void on_closeAllButton_pressed();
    void on_goButton_pressed();
    void on_optionsButton_pressed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_form();
    // Stays hidden until the open question goes; then the rule decides,
    // with the program active if the user was in it as it went.
    void wait_for_question();
    void question_gone(bool at_program);
    // Whether the user works in another program, whom the pop-up is for.
    bool user_elsewhere() const;

    OmPtrArray<OmNotifyItem> m_notification{true};
    QWidget* m_mainwindow = nullptr;
    // The main window was shown and the window manager has not yet made
    // it the active one: the user has just opened it.
    bool m_mainOpening = false;
    // Hidden while a modal question of the program is open.
    bool m_gaveWay = false;
    QMetaObject::Connection m_questionHidden;
};
