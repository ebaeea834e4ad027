#include "omnotifydialogqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <ostream>

namespace
{
// Whether the user has left the program for another one: a window of the
// program lost the keys while it stays on show. A window that closes loses
// them too, and the program gives them to another of its windows an
// instant later (a window manager may let an instant pass with none
// active): that is no leaving while another window of the program is on
// show. Until a window of the program has been active, the user counts as
// elsewhere.
class UserPresence : public QObject
{
public:
    // One for each application object (tests make several in turn).
    static UserPresence& instance()
    {
        static QPointer<UserPresence> presence;
        if (presence.isNull()) {
            presence = new UserPresence(qApp);
        }
        return *presence;
    }
    bool elsewhere(const QWidget* popup) const
    {
        if (m_left) {
            return true;
        }
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            if (top != popup && top != m_closed && top->isVisible() && !top->isMinimized() &&
                (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog)) {
                return false;
            }
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool in = event->type() == QEvent::WindowActivate;
        if (!in && event->type() != QEvent::WindowDeactivate) {
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        // A click on the pop-up's own buttons brings the user to no window
        // of the program.
        if (w == nullptr || !w->isWindow() || qobject_cast<OmNotifyDialogQt*>(w) != nullptr) {
            return false;
        }
        const bool closing = !w->isVisible() || w->testAttribute(Qt::WA_WState_Hidden);
        m_left = !in && !closing;
        m_closed = !in && closing ? w : nullptr;
        return false;
    }

private:
    explicit UserPresence(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    bool m_left = true;
    QPointer<QWidget> m_closed;
};

} // namespace

OmNotifyDialogQt::OmNotifyDialogQt(QWidget* parent) : OmDialogQt(parent)
{
    UserPresence::instance();
    build_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmNotifyDialogQt::build_form()
{
    setObjectName("OmNotifyDialogQt");
    resize(411, 99);
    setWindowTitle("Notification...");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* top = new QHBoxLayout();
    top->setObjectName("horizontalLayout_2");
    notificationMessage = new QLabel("The notification...", this);
    notificationMessage->setObjectName("notificationMessage");
    notificationMessage->setMinimumSize(0, 50);
    notificationMessage->setWordWrap(true);
    // Messages come from entry titles: shown as typed.
    notificationMessage->setTextFormat(Qt::PlainText);
    logoLabel = new QLabel(this);
    logoLabel->setObjectName("logoLabel");
    logoLabel->setMinimumSize(48, 48);
    logoLabel->setMaximumSize(48, 48);
    top->addWidget(notificationMessage, 1);
    top->addWidget(logoLabel);
    layout->addLayout(top);
    layout->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    closeButton = new QPushButton("Close", this);
    closeButton->setObjectName("closeButton");
    closeButton->setToolTip("Closes this notification.");
    closeButton->setStatusTip("Closes this notification.");
    closeAllButton = new QPushButton("Close All", this);
    closeAllButton->setObjectName("closeAllButton");
    optionsButton = new QPushButton("Options", this);
    optionsButton->setObjectName("optionsButton");
    optionsButton->setFlat(false);
    optionsButton->setToolTip("Other options for this notification...");
    optionsButton->setStatusTip("Other options for this notification...");
    goButton = new QPushButton("Go", this);
    goButton->setObjectName("goButton");
    goButton->setDefault(true);
    goButton->setToolTip("Views the entry that triggered the notification.");
    goButton->setStatusTip("Views the entry that triggered the notification.");
    for (QPushButton* b : {closeButton, closeAllButton, optionsButton, goButton}) {
        row->addWidget(b);
    }
    layout->addLayout(row);
}

std::ostream& OmNotifyDialogQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifyDialogQt", os, indent);
    for (const OmNotifyItem* item : m_notification) {
        d.write_heading("m_notification");
        item->dump(os, indent + 1);
    }
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmNotifyDialogQt::set_defaults(bool all)
{
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    const std::string& logo = omapplication().get_logo();
    if (!logo.empty()) {
        logoLabel->setPixmap(QPixmap(QString::fromUtf8(logo.c_str()))
                                 .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

int OmNotifyDialogQt::add(const OmNotifyItem& item)
{
    // Higher priorities first; equal priorities keep their order of arrival.
    int at = m_notification.size();
    for (int i = 0; i < m_notification.size(); ++i) {
        if (m_notification[i]->get_priority() < item.get_priority()) {
            at = i;
            break;
        }
    }
    m_notification.insert(at, new OmNotifyItem(item));
    OM_PROPAGATE(update_state());
    return OmErrC_ok;
}

int OmNotifyDialogQt::remove(const OmNotifyItem& item)
{
    for (int i = 0; i < m_notification.size(); ++i) {
        if (*m_notification[i] == item) {
            if (isomwarn(m_notification.remove(i))) {
                omsysinfo_append(OMLOC);
            }
            break;
        }
    }
    OM_PROPAGATE(update_state());
    return OmErrC_ok;
}

namespace
{
// Whether a question of the program holds every window but its own.
bool notify_question_open()
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal != nullptr && modal->modality() == Qt::ApplicationModal;
}

// Whether the user is in the program. Read as a question goes: the widget
// layer has let go of the question's window by then, the program's state
// holds until the next window of it takes the focus.
bool notify_user_at_program()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
} // namespace

void OmNotifyDialogQt::set_mainwindow(QWidget* mainwindow)
{
    if (m_mainwindow != nullptr) {
        m_mainwindow->removeEventFilter(this);
    }
    m_mainwindow = mainwindow;
    // Given as the window opens: shown, and not yet made active.
    m_mainOpening =
        m_mainwindow != nullptr && m_mainwindow->isVisible() && !m_mainwindow->isActiveWindow();
    if (m_mainwindow != nullptr) {
        m_mainwindow->installEventFilter(this);
    }
}

bool OmNotifyDialogQt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainwindow) {
        if (event->type() == QEvent::Show) {
            m_mainOpening = !m_mainwindow->isActiveWindow();
        } else if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) {
            m_mainOpening = false;
        }
    }
    return OmDialogQt::eventFilter(watched, event);
}

bool OmNotifyDialogQt::user_elsewhere() const
{
    // A window shown as the program starts is active only once the window
    // manager has made it so, after the first warnings have come: the user
    // has just opened it, and the pop-up would cover it.
    return QApplication::activeWindow() == nullptr && !m_mainOpening &&
           UserPresence::instance().elsewhere(this);
}

int OmNotifyDialogQt::update_state()
{
    if (m_notification.empty()) {
        closeAllButton->hide();
    } else {
        notificationMessage->setText(QString::fromUtf8(m_notification[0]->get_message().c_str()));
        closeAllButton->setVisible(m_notification.size() >= 2);
    }
    if (user_elsewhere() && !m_notification.empty()) {
        if (notify_question_open()) {
            wait_for_question();
        } else if (!isVisible()) {
            show_dialog();
        }
    } else {
        m_notification.clear();
        if (isVisible()) {
            hide_dialog();
        }
    }
    return OmErrC_ok;
}

void OmNotifyDialogQt::wait_for_question()
{
    // Shown now it would sit over the question with its buttons dead, and
    // a window first shown under a question is not told when the question
    // goes: the question's own window tells.
    m_gaveWay = true;
    if (isVisible()) {
        omhandle_error(hide_dialog(), 2);
    }
    QObject::disconnect(m_questionHidden);
    m_questionHidden =
        connect(QGuiApplication::modalWindow(), &QWindow::visibleChanged, this, [this](bool shown) {
            if (!shown) {
                // Read as it goes: the rest of the hiding comes after.
                const bool at_program = notify_user_at_program();
                QTimer::singleShot(0, this, [this, at_program] { question_gone(at_program); });
            }
        });
}

void OmNotifyDialogQt::question_gone(bool at_program)
{
    QObject::disconnect(m_questionHidden);
    if (!m_gaveWay) {
        return;
    }
    m_gaveWay = false;
    if (at_program) {
        // The user answered it and works in the program, whose window takes
        // the focus back an instant later: the rule for a user at work.
        m_notification.clear();
        return;
    }
    omhandle_error(update_state(), 2);
}

void OmNotifyDialogQt::on_closeButton_pressed()
{
    close_single();
}

void OmNotifyDialogQt::close_single()
{
    if (!m_notification.empty()) {
        m_notification.remove(0);
    }
    if (m_notification.empty()) {
        hide_dialog();
        if (m_mainwindow != nullptr) {
            m_mainwindow->lower();
        }
    } else {
        notificationMessage->setText(QString::fromUtf8(m_notification[0]->get_message().c_str()));
    }
}

bool OmNotifyDialogQt::event(QEvent* event)
{
    // A question the program asks modally leaves the pop-up's buttons dead,
    // and the pop-up, kept on top, would cover the question: it gives way
    // while the question is open and follows its rule again once it goes.
    if (event->type() == QEvent::WindowBlocked && isVisible()) {
        m_gaveWay = true;
        omhandle_error(hide_dialog(), 2);
    } else if (event->type() == QEvent::WindowUnblocked) {
        question_gone(notify_user_at_program());
    }
    return OmDialogQt::event(event);
}

void OmNotifyDialogQt::closeEvent(QCloseEvent* event)
{
    close_single();
    event->ignore();
}

void OmNotifyDialogQt::on_closeAllButton_pressed()
{
    m_notification.clear();
    hide_dialog();
    if (m_mainwindow != nullptr) {
        m_mainwindow->lower();
    }
}

void OmNotifyDialogQt::on_goButton_pressed()
{
    if (m_mainwindow != nullptr && m_mainwindow->isMinimized()) {
        m_mainwindow->showNormal();
        m_mainwindow->show();
        m_mainwindow->raise();
        m_mainwindow->activateWindow();
    }
    if (!m_notification.empty()) {
        Q_EMIT selected(m_notification[0]->get_object_id());
    }
    m_notification.clear();
    hide_dialog();
}

void OmNotifyDialogQt::on_optionsButton_pressed()
{
    if (!m_notification.empty()) {
        Q_EMIT context_menu(m_notification[0]->get_object_id(), mapToGlobal(optionsButton->pos()));
    }
}
