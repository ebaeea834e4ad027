/*
 * Brings the application singleton up under Qt and carries it to its end: start() enters the event
 * loop, a timer then calls app_started(), which reads the parameters, checks for a screen and
 * calls run(). install_hooks() gives the lower layers callbacks that open dialogs, links and help,
 * and the destructor takes them back. Main windows enter and leave m_windows from their own
 * constructors and destructors, and a status change is passed on to the windows in that list. A
 * failure in the parameters ends the loop through QCoreApplication::exit(), whose code start()
 * turns into its own result.
 */
#include "omapplicationqt.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/dialogs/omlocationqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omfieldutil.h"
#include "omdbwindowqt.h"
#include "omformitemqt.h"
#include "omqtapp.h"
#include "omslotqt.h"

#include "LibComms/email/omemailhooks.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibCore/help/omhelp.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibObject/object/omidlist.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <iostream>

namespace
{

// Links the program may hand to the desktop; anything else is refused.
bool url_scheme_allowed(const QUrl& url, const std::string& own)
{
    // Both sides are lowered before comparing: with "OmApp" as the own scheme, "HTTPS" and "omapp"
    // pass, while "file" and "ftp" are refused.
    const QString s = url.scheme().toLower();
    return s == "http" || s == "https" || s == "mailto" ||
           s == QString::fromUtf8(own.c_str()).toLower();
}

} // namespace

OmApplicationQt::OmApplicationQt(int argc, char** argv, OmQtApp& qtapp,
                                 const std::string& application, const std::string& title,
                                 const std::string& extension, const std::string& release,
                                 const std::string& tag, const std::string& date,
                                 const std::string& description, const std::string& company,
                                 const std::string& domain, const std::string& copyright,
                                 const std::string& authors, const std::string& logo,
                                 const std::string& email, const std::string& web,
                                 const std::string& website)
    : OmApplication(argc, argv, application, title, extension, release, tag, date, description,
                    company, domain, copyright, authors, logo, email, web, website),
      m_qtapp(qtapp)
{
    m_windows.clear();
    m_pendingUrl.clear();
    // An application named "OmApp" gets the scheme "omapp"; setup_url_handler() may replace it
    // later.
    m_urlScheme = QString::fromUtf8(application.c_str()).toLower().toUtf8().toStdString();
    // A queued signal can carry only types known to Qt's meta system, so they are registered
    // before a window can send them.
    om_register_metatypes();
    qRegisterMetaType<OmDate>("OmDate");
    qRegisterMetaType<OmDateSlot>("OmDateSlot");
    // With false the base class part is left alone, as its own constructor has already run.
    set_defaults(false);
    qtapp.set_app(this);
}

OmApplicationQt::~OmApplicationQt()
{
    // Only its own entry is cleared; another application object registered in the meantime keeps
    // its place.
    if (m_qtapp.get_app() == this) {
        m_qtapp.set_app(nullptr);
    }
    // The handler set by setup_url_handler() points at this object, so it has to go first;
    // m_urlScheme still holds the scheme it was registered for.
    QDesktopServices::unsetUrlHandler(QString::fromUtf8(m_urlScheme.c_str()));
    om_reset_error_hooks();
    om_reset_screen_hooks();
    om_reset_email_hooks();
    OmNotifyScheme::set_tray_messages_hook(nullptr);
    OmHelp::set_viewer(nullptr);
    OmFormItemQt::set_date_chooser(nullptr);
    OmFormItemQt::set_location_chooser(nullptr);
}

std::ostream& OmApplicationQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmApplicationQt", os, indent);
    d.write_heading("Base Class");
    OmApplication::dump(os, indent + 1);
    return os;
}

void OmApplicationQt::set_defaults(bool all)
{
    if (all) {
        OmApplication::set_defaults(true);
    }
    om_editors_resources();
    m_pendingUrl.clear();
    m_pendingOrigin = E_UrlOwn;
}

void OmApplicationQt::install_hooks()
{
    OmErrorHooks& errors = om_error_hooks();
    errors.error_dialog = [](const OmErrDetails& record, int severity) {
        // A command-line fault was printed with the usage on the terminal.
        if (record.get_code() == OmParam::OmErrC_ParamInvalid) {
            return static_cast<int>(OmErrC_ok);
        }
        return OmErrorQt::start(record, severity, QApplication::activeWindow());
    };
    errors.active_window = [] {
        // Null while no window of this program is active; the answer is then an empty name.
        QWidget* w = QApplication::activeWindow();
        return w != nullptr ? w->objectName().toUtf8().toStdString() : std::string();
    };
    OmScreenHooks& screen = om_screen_hooks();
    screen.question = [](const std::string& title, const std::string& text) {
        return OmMessageBoxQt::question(QApplication::activeWindow(), title, text);
    };
    // The hook keeps a copy of the scheme as it stands now, so it needs no access to this object.
    // A scheme set later through setup_url_handler() does not reach it.
    const std::string own = m_urlScheme;
    screen.open_url = [own](const std::string& text) {
        // Strict mode makes a malformed link invalid, where Qt's tolerant mode would try to repair
        // it.
        const QUrl url(QString::fromUtf8(text.c_str()), QUrl::StrictMode);
        if (!url.isValid() || !url_scheme_allowed(url, own)) {
            omlog(OMLOC, "Refused to open the link %s", text.c_str());
            return false;
        }
        // Once setup_url_handler() has run, a link of the own scheme does not leave the program:
        // Qt passes it to url_scheme(), which treats it as the program's own request.
        return QDesktopServices::openUrl(url);
    };
    // Mail through the desktop's mail client: only mailto links.
    om_email_hooks().open_url = [](const QUrl& url) {
        return url.scheme().compare("mailto", Qt::CaseInsensitive) == 0 &&
               QDesktopServices::openUrl(url);
    };
    OmNotifyScheme::set_tray_messages_hook([] { return QSystemTrayIcon::supportsMessages(); });
    // The manual opens in the help viewer.
    OmHelpViewerQt::install();
    install_form_choosers();
}

void OmApplicationQt::install_form_choosers()
{
    // A form's date field browses with the date and time picker; the chosen
    // date's text comes back queued, after the picker has closed.
    OmFormItemQt::set_date_chooser(
        [](OmFormItemQt& item, const std::string& text, QWidget* window) {
            const OmDate date = OmDateUtils::read_date(text, nullptr, nullptr);
            using Slot = void (OmFormItemQt::*)(const std::string&);
            // The cast picks the std::string form of browse_finished(); the location chooser below
            // names the QString form.
            return OmDateTimeSelectQt::find_datestr(
                &item, static_cast<Slot>(&OmFormItemQt::browse_finished), true, date, window);
        });
    // A location field browses with the location dialog.
    OmFormItemQt::set_location_chooser(
        [](OmFormItemQt& item, const std::string& text, QWidget* window) {
            // The leading 1 is the mark Qt's SLOT() macro puts before a signature; a string-based
            // connection needs it to recognise a slot.
            return OmLocationQt::get_location(OmSlotQt(&item, "1browse_finished( const QString& )"),
                                              OmGeoPoint(text), window);
        });
}

int OmApplicationQt::setup_error()
{
    OM_PROPAGATE(OmApplication::setup_error());
    return OmErrC_ok;
}

int OmApplicationQt::start()
{
    // Start-up waits for the loop to be running a little: file-open and
    // link events the desktop sends with the start arrive before it.
    QTimer::singleShot(100, Qt::PreciseTimer, this, &OmApplicationQt::app_started);
    // The code given to QCoreApplication::exit() in app_started() arrives here as c. A code that
    // is no warning or error ends as plain ok.
    const int c = QApplication::exec();
    if (isomwarn(c)) {
        omsysinfo_append(OMLOC);
        const int v = omerrorvalue();
        // A cleared error record must not turn the failure into success.
        return isomwarn(v) ? v : c;
    }
    return OmErrC_ok;
}

void OmApplicationQt::app_started()
{
    // This runs as a slot, and Qt's event loop does not carry exceptions through, so OmErrDetails
    // is caught here. A fault in the error set-up is cleared, while one in the parameters below
    // ends the program.
    try {
        if (isomwarn(setup_error())) {
            // Reported to the log and the stream already; start-up goes on.
            get_omerror()->clear_all();
        }
    } catch (const OmErrDetails&) {
        get_omerror()->clear_all();
    }
    int r = OmErrC_ok;
    try {
        r = setup_parameters();
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
        // The exception may have left no failing error value behind. Without the error raised
        // here, r would count as success and start-up would go on.
        if (!isomwarn(r)) {
            r = omerror(OmErrC_Assert, OMLOC, "Start-up failed.");
        }
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        OmError* error = get_omerror();
        // A fault in the command line has been printed with the usage
        // already; the dialog tells a user who started the program from a
        // launcher, who sees no terminal. Without a screen nobody could
        // close it, and the program would never end.
        if (error->get_code() != OmParam::OmErrC_ParamInvalid) {
            std::cout << omuserinfo_get() << std::flush;
        }
        OmErrDetails* record = error->error_details();
        if (record != nullptr && m_qtapp.has_screen()) {
            OmErrorQt::start(*record, 2, nullptr);
        }
        // If the error record was cleared while the dialog was open, r still supplies the failing
        // code.
        const int v = omerrorvalue();
        QCoreApplication::exit(isomwarn(v) ? v : r);
        return;
    }
    // Tested before the screen, so a run that is over once its parameters are read needs no
    // display.
    if (r == OmErrC_okShutdown) {
        QCoreApplication::exit(OmErrC_ok);
        return;
    }
    if (!m_qtapp.has_screen()) {
        // The windows would run where nobody sees them, until killed. Said
        // on the terminal only: no error is raised, whose dialog would wait
        // for an answer nobody can give.
        std::cout << "There is no display to show the program on (DISPLAY and WAYLAND_DISPLAY "
                     "are not set).\nStart it in a desktop session, or choose a platform with "
                     "-platform."
                  << std::endl;
        m_qtapp.refuse_start();
        QCoreApplication::exit(OmErrC_ok);
        return;
    }
    omlocale()->read_config();
    try {
        // Called from inside the event loop, which goes on after this method has returned.
        r = run();
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            r = omerrorvalue();
        }
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    omhandle_error(r, 2);
}

void OmApplicationQt::push_status(const std::string& text, double percentage, bool foreground,
                                  int delay)
{
    // The base class must change the status first: the status panel does not get the text handed
    // over but reads it back from the application.
    OmApplication::push_status(text, percentage, foreground, delay);
    show_status();
}

void OmApplicationQt::pop_status(const std::string& text, bool foreground)
{
    OmApplication::pop_status(text, foreground);
    show_status();
}

void OmApplicationQt::show_status()
{
    // A window may close inside a refresh, which processes events.
    std::vector<QPointer<OmDBWindowQt>> windows;
    // The walk below goes over a copy because a closing window takes itself out of m_windows,
    // which would shift the entries under a running index.
    for (int i = 0; i < m_windows.size(); ++i) {
        windows.emplace_back(m_windows[i]);
    }
    for (auto& w : windows) {
        // QPointer turns null when its window is destroyed, so a window closed by an earlier
        // refresh is passed over.
        if (!w.isNull()) {
            w->app_status();
        }
    }
}

int OmApplicationQt::add_window(OmDBWindowQt* w)
{
    // To be called once for each window: a second call would list it twice, and remove_window()
    // takes out only one entry.
    if (w != nullptr) {
        m_windows.push_back(w);
    }
    return OmErrC_ok;
}

int OmApplicationQt::remove_window(OmDBWindowQt* w)
{
    const int p = m_windows.find_ptr(w);
    // A window that was never added is no error, so a destructor may call this without checking.
    if (p >= 0) {
        m_windows.take(p);
    }
    return OmErrC_ok;
}

OmDBWindowQt* OmApplicationQt::primary_window() const
{
    // The first entry in the list, which is where handle_url() sends URL commands. It is null
    // before the first window and after the last.
    return m_windows.size() > 0 ? m_windows[0] : nullptr;
}

OmDBWindowQt* OmApplicationQt::get_window_no(int i) const
{
    // With two windows, 0 and 1 are valid, and -1 or 2 give null.
    return i >= 0 && i < m_windows.size() ? m_windows[i] : nullptr;
}

OmDBWindowQt* OmApplicationQt::get_window_id(int id) const
{
    for (int i = 0; i < m_windows.size(); ++i) {
        // The first match wins. Windows start with the id -1, so an id finds one particular window
        // only after set_id() has given it a unique one.
        if (m_windows[i]->get_id() == id) {
            return m_windows[i];
        }
    }
    return nullptr;
}

OmDBWindowQt* OmApplicationQt::get_window_db(const OmDatabase& db) const
{
    for (int i = 0; i < m_windows.size(); ++i) {
        // Compares addresses, not contents; a window without a database returns null and can never
        // match.
        if (m_windows[i]->get_database() == &db) {
            return m_windows[i];
        }
    }
    return nullptr;
}

OmApplicationQt* omapplicationqt()
{
    // The cast also gives null when the singleton exists but is not a toolkit application, so both
    // cases raise the same error.
    auto* app = dynamic_cast<OmApplicationQt*>(OmApplication::get_instance());
    if (app == nullptr) {
        omerror(OmErrC_NullSingleton, OMLOC, "Missing OmApplicationQt");
    }
    return app;
}

bool has_omapplicationqt()
{
    // The same test without raising an error, for callers such as window destructors that can do
    // without the application.
    return dynamic_cast<OmApplicationQt*>(OmApplication::get_instance()) != nullptr;
}
