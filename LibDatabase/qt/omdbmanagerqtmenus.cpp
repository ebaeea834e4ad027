// The shared menu entries, title, recent files, undo and redo, and the
// schema checks of a database window.
#include "omdbmanagerqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/help/omhelp.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omaboutboxqt.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omreleasenoteqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

void OmDBManagerQt::add_menus(QMenu&, QMenu& helpMenu)
{
    const string& app = omapplication().get_application();
    struct Entry {
        const char* label;
        const char* shortcut;
        const char* tip;
        const char* name;
        void (OmDBManagerQt::*slot)();
    };
    static const Entry entries[] = {
        {"User Manual", "F1", "Open the user manual for ", "actionUserManual",
         &OmDBManagerQt::manual_selected},
        {"New Features", "", "List new features in ", "actionNewFeatures",
         &OmDBManagerQt::features_selected},
        {"Feedback", "", "Supply feedback for ", "actionFeedback",
         &OmDBManagerQt::feedback_selected},
    };
    helpMenu.addSeparator();
    for (const Entry& e : entries) {
        auto* action = new QAction(QString::fromUtf8(e.label), this);
        action->setObjectName(e.name);
        const QString tip = QString::fromStdString(e.tip + app);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        if (e.shortcut[0] != '\0') {
            // The menu shows the key; the window takes F1 itself (help_key),
            // and every dialog's F1 is the dialog's own help.
            action->setShortcut(QKeySequence(QString::fromUtf8(e.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, e.slot);
        helpMenu.addAction(action);
    }
}

int OmDBManagerQt::recent_menu(QMenu& menu, QObject* receiver, const char* member)
{
    OmApplication& app = omapplication();
    app.load_recent();
    const std::vector<string>& files = app.get_recent_files();
    menu.clear();
    if (files.size() < 2) {
        menu.menuAction()->setVisible(false);
        return OmErrC_ok;
    }
    menu.menuAction()->setVisible(true);
    for (const string& file : files) {
        QAction* action = menu.addAction(QString::fromStdString(file));
        connect(action, SIGNAL(triggered()), receiver, member);
    }
    return OmErrC_ok;
}

std::string OmDBManagerQt::window_title_text() const
{
    const string& file = get_dbname();
    if (file.empty()) {
        return omapplication().get_application();
    }
    // A folder boundary: a sibling folder that merely starts with the same
    // letters is not the data folder.
    const string data = omapplication().get_data_dir() + "/";
    return file.compare(0, data.size(), data) == 0 ? om_filename(file) : file;
}

int OmDBManagerQt::set_window_title()
{
    setWindowTitle(QString::fromStdString(window_title_text()));
    return OmErrC_ok;
}

void OmDBManagerQt::manual_selected()
{
    if (omhelp() != nullptr) {
        omhandle_error(omhelp()->start("", this), 2);
    }
}

bool OmDBManagerQt::event(QEvent* event)
{
    // F1 has owners all over the window (the manual, the panes' help
    // buttons), which the toolkit would leave to each other: the window
    // takes the key from its shortcuts and decides in help_key.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return OmDBWindowQt::event(event);
}

void OmDBManagerQt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        help_key();
        return;
    }
    OmDBWindowQt::keyPressEvent(event);
}

void OmDBManagerQt::help_key()
{
    // The innermost pane that holds the focus and shows a help button of
    // its own (one that answers to F1).
    QWidget* focus = QApplication::focusWidget();
    OmButtonQt* help = nullptr;
    QWidget* pane = nullptr;
    for (OmButtonBoxQt* box : findChildren<OmButtonBoxQt*>()) {
        OmButtonQt* button = box->get_help();
        auto* owner = dynamic_cast<QWidget*>(box->get_help_window());
        if (button == nullptr || owner == nullptr || owner == this || focus == nullptr ||
            !button->isVisible() || !button->isEnabled() ||
            button->shortcut() != QKeySequence(Qt::Key_F1) ||
            (owner != focus && !owner->isAncestorOf(focus))) {
            continue;
        }
        if (pane == nullptr || pane->isAncestorOf(owner)) {
            pane = owner;
            help = button;
        }
    }
    if (help != nullptr) {
        help->click();
        return;
    }
    // The manual through the window's User Manual entry, as the menu has it.
    if (auto* manual = findChild<QAction*>("actionUserManual")) {
        manual->trigger();
    } else {
        manual_selected();
    }
}

void OmDBManagerQt::set_window_help(OmButtonQt* help)
{
    if (help != nullptr) {
        help->setShortcut(QKeySequence());
        help->setToolTip(QString::fromUtf8(OmButtonBoxQt::C_HelpTip));
    }
}

void OmDBManagerQt::features_selected()
{
    omhandle_error(OmReleaseNoteQt::start(this), 2);
}

void OmDBManagerQt::feedback_selected()
{
    omhandle_error(OmFeedbackQt::start(this), 2);
}

void OmDBManagerQt::about_selected()
{
    omhandle_error(OmAboutBoxQt::start(this), 2);
}

void OmDBManagerQt::undo_selected()
{
    OmMessageBoxQt::question(this, &OmDBManagerQt::confirm_undo, "Undo",
                             "Undo " + m_db.get_undo_operation() + "?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, this);
}

void OmDBManagerQt::confirm_undo(string option)
{
    if (option == OmMessageBox::C_Yes) {
        take_step(false);
    }
}

void OmDBManagerQt::redo_selected()
{
    OmMessageBoxQt::question(this, &OmDBManagerQt::confirm_redo, "Redo",
                             "Redo " + m_db.get_redo_operation() + "?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, this);
}

void OmDBManagerQt::confirm_redo(string option)
{
    if (option == OmMessageBox::C_Yes) {
        take_step(true);
    }
}

void OmDBManagerQt::take_step(bool redo)
{
    try {
        if (omhandle_error(m_db.begin_undo(redo), 2) >= 2) {
            return;
        }
        // Read in one turn, the project held the window a tenth of a second
        // at 10,000 tasks. Meanwhile timers and paints go on; the user's
        // keys and clicks wait, for what they would change goes with the
        // project shown.
        if (!m_db.rebuild_ready()) {
            QEventLoop wait;
            QTimer look;
            look.setInterval(1);
            connect(&look, &QTimer::timeout, &wait, [&wait, this] {
                if (m_db.rebuild_ready()) {
                    wait.quit();
                }
            });
            look.start();
            // The window may close meanwhile (its manager's close is no
            // user input): its own close put the rebuild in place.
            const QPointer<OmDBManagerQt> alive(this);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
            if (alive.isNull()) {
                return;
            }
        }
        if (omhandle_error(m_db.finish_rebuild(), 2) < 2) {
            step_taken();
            // Drawn in a turn of its own (a timer's, so the loop looks at the
            // user's input and the other timers first): the views look their
            // entries up by id, and the project read is in place.
            if (m_stepDisplay == nullptr) {
                m_stepDisplay = new QTimer(this);
                m_stepDisplay->setSingleShot(true);
                m_stepDisplay->setInterval(1);
                connect(m_stepDisplay, &QTimer::timeout, this,
                        [this] { omhandle_error(update_display(), 2); });
            }
            m_stepDisplay->start();
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

// --- Schema checks ---------------------------------------------------------------

int OmDBManagerQt::validate_specs()
{
    m_specErrors = false;
    const int r = m_db.parse_objectspecs(false);
    if (isomerr(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        m_specErrors = true;
    }
    m_validateSpecs = false;
    return OmErrC_ok;
}

int OmDBManagerQt::validate_queries()
{
    m_queryErrors = false;
    const int r = m_db.parse_queries(false);
    if (isomerr(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        m_queryErrors = true;
    }
    m_validateQueries = false;
    return OmErrC_ok;
}

int OmDBManagerQt::start_speclist()
{
    if (m_db.needs_save()) {
        OmMessageBoxQt::question(
            this, &OmDBManagerQt::start_spec_confirm, "Spec Edit",
            "Do you want to save a copy of your data before you modify the specs?",
            OmMessageBox::C_Yes, OmMessageBox::C_No, this);
        return OmErrC_ok;
    }
    start_spec_confirm(OmMessageBox::C_No);
    return OmErrC_ok;
}

void OmDBManagerQt::start_spec_confirm(string option)
{
    if (option == OmMessageBox::C_Yes && handle_save_error(user_save()) >= 2) {
        return;
    }
    m_validateSpecs = true;
    m_validateQueries = true;
    omhandle_error(open_schema(-1), 2);
}
