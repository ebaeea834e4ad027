/*
 * Carries a database window from construction to a loaded, running state. start() stores the
 * settings, shows the window and hands the file to the OmDBLoadQt wizard through do_load(); the
 * outcome comes back later in db_loaded(), db_failed() or db_cancelled(). db_loaded() then shows
 * the data, runs the first update, starts the timers and may open further windows. Input seen by
 * eventFilter() keeps the interaction timer running, which is how user_idle() tells whether the
 * user is busy. The lock taken through lock() is held in m_lockFile and given up by unlock() or
 * the destructor.
 */
#include "omdbmanagerqt.h"
#include "omdbloadqt.h"

#include "LibComms/web/omgoogleservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "schema/omspeclistqt.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{
// The first pass hands the whole database to the background thread, which
// takes a while on a large file: the user sees the loaded file first. Only
// the layout is brought up to date; nothing else queued runs ahead of the
// pass.
void paint_loaded(QWidget& window)
{
    if (!window.isVisible() || window.isMinimized()) {
        return;
    }
    // Delivers the pending layout requests of all widgets and leaves every other posted event in
    // the queue. repaint() then draws at once, where update() would only queue a paint behind the
    // coming pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
}
} // namespace

OmDBManagerQt::OmDBManagerQt(OmDatabase& db, QWidget* parent)
    : OmDBWindowQt(parent), OmDBManager(db), m_clipboard(db)
{
    set_defaults();
}

OmDBManagerQt::~OmDBManagerQt()
{
    // The framework base removes the event filter and the registration.
    m_lockFile.unlock();
}

// Runs once from the constructor, as a second call would connect each timer twice. The periodic
// timer repeats; the others are single shot, so each must be started again to fire again. The
// queued connections run the slots from the event loop, not inside the timer's own signal.
void OmDBManagerQt::set_defaults()
{
    m_notify.set_defaults(true);
    m_periodicTimer.setSingleShot(false);
    m_periodicTimer.setTimerType(Qt::CoarseTimer);
    m_frequentTimer.setSingleShot(true);
    m_frequentTimer.setTimerType(Qt::CoarseTimer);
    m_detailTimer.setSingleShot(true);
    m_detailTimer.setTimerType(Qt::CoarseTimer);
    m_interactTimer.setSingleShot(true);
    m_validateSpecs = true;
    m_validateQueries = true;
    m_specErrors = false;
    m_queryErrors = false;
    m_periodicPaused = false;
    m_inPeriodicUpdate = false;
    connect(&m_periodicTimer, &QTimer::timeout, this, &OmDBManagerQt::periodic_timer_expired,
            Qt::QueuedConnection);
    connect(&m_frequentTimer, &QTimer::timeout, this, &OmDBManagerQt::frequent_timer_expired,
            Qt::QueuedConnection);
    connect(&m_interactTimer, &QTimer::timeout, this, &OmDBManagerQt::interact_timer_expired,
            Qt::QueuedConnection);
}

std::ostream& OmDBManagerQt::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    os << pad << "OmDBManagerQt\n";
    os << pad << "  m_id: " << get_id() << "\n";
    os << pad << "  Base Class\n";
    return OmMainWindowQt::dump(os, indent + 2);
}

OmDatabase* OmDBManagerQt::edit_database()
{
    return &m_db;
}

bool OmDBManagerQt::is_db_loaded() const
{
    return m_db.is_loaded();
}

bool OmDBManagerQt::needs_save() const
{
    // The loaded test comes first, so a database without a file is never asked whether it has
    // changes.
    return m_db.is_loaded() && m_db.needs_save();
}

bool OmDBManagerQt::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::Gesture:
        // Each press, key, wheel turn or touch restarts the full wait of 15 * 1000 = 15000 ms, so
        // the timer expires only 15 seconds after the last of them. Mouse movement alone does not
        // count. The event still goes on to the base class.
        m_interactTimer.start(C_UserInteractionTimeout * 1000);
        break;
    default:
        break;
    }
    return OmDBWindowQt::eventFilter(watched, event);
}

void OmDBManagerQt::application_state(Qt::ApplicationState state)
{
    app_state_changed(state);
}

int OmDBManagerQt::start(const string& file, bool newFile, int periodicPeriod, int detailPeriod,
                         const string& application, int id)
{
    // Stored before the load begins, because db_loaded() reads m_periodicPeriod when it starts the
    // timers.
    m_newFile = newFile;
    m_periodicPeriod = periodicPeriod;
    m_detailPeriod = detailPeriod;
    set_id(id);
    string name = file;
    const bool is_default = get_filename(name, application, false);
    OM_PROPAGATE(OmMainWindowQt::show_dialog());
    // A file the user has just named as new is created, not looked for.
    OM_PROPAGATE(do_load(name, "", is_default || newFile, true));
    return OmErrC_ok;
}

int OmDBManagerQt::do_load(const string& file, const string& reload_file, bool create_missing,
                           bool unload_first)
{
    // The strings name slots of this class, with the leading 1 that Qt's SLOT macro puts before a
    // signature. They must follow any renaming of those slots, which the compiler does not check.
    return OmDBLoadQt::start_load(m_db, file, reload_file, create_missing, unload_first, *this,
                                  mkslot("1db_loaded( string )"), mkslot("1db_failed()"),
                                  mkslot("1db_cancelled()"));
}

int OmDBManagerQt::new_window(const string&, bool, OmDBManagerQt*& window) const
{
    // The base opens no window and answers okCancel with a null pointer; a class whose
    // multiple_windows() is true overrides this to open the file.
    window = nullptr;
    return OmErrC_okCancel;
}

int OmDBManagerQt::open_schema(int specId)
{
    OM_PROPAGATE(OmSpecListQt::start(m_db, specId, OmSlotQt(this, "2schema_changed()"), this));
    return OmErrC_ok;
}

// The order matters: the window is shown before the first update, and the timers start only after
// that update. A step whose error is handled at severity 2 or more returns early and leaves out
// everything after it.
void OmDBManagerQt::db_loaded(string loadFileName)
{
    try {
        OmApplication& app = omapplication();
        if (omparam() != nullptr && omparam()->get_system_value(C_AutoSave).empty()) {
            m_db.set_autosave(true);
        }
        const int nwindows = has_omapplicationqt() ? omapplicationqt()->get_nwindows() : 1;
        if (!loadFileName.empty() &&
            omhandle_error(app.add_recent(loadFileName, nwindows - 1), 2) > 1) {
            return;
        }
        const int shown = show_dialog();
        if (omhandle_error(shown, 2) > 1) {
            return;
        }
        if (shown == OmErrC_okShutdown) {
            // exit() only tells the event loop to end, so the rest of this method still runs.
            QCoreApplication::exit(OmErrC_okShutdown);
        } else {
            paint_loaded(*this);
        }
        if (omhandle_error(do_periodic_update(), 2) > 1) {
            return;
        }
        // The period is in milliseconds; zero or less leaves both timers stopped.
        if (m_periodicPeriod > 0) {
            m_periodicTimer.start(m_periodicPeriod);
            m_frequentTimer.start(1000);
        }
        QTimer::singleShot(100, this, &OmDBManagerQt::gui_started);
        if (OmWindow::has_gdrive() && OmGoogleService::instance()->is_available() &&
            m_db.get_external_type(103) != nullptr &&
            omhandle_error(OmGoogleService::instance()->start(), 2) > 1) {
            return;
        }
        // Set before the replay, so code reached from the pending URL finds is_load_complete()
        // true.
        m_loadComplete = true;
        if (omhandle_error(replay_pending_url(), 2) > 1) {
            return;
        }
        // Only the sole open window brings back the others. Once a second one is counted, the
        // windows opened below do not go through the list again in their own db_loaded().
        if (!has_omapplicationqt() || omapplicationqt()->get_nwindows() != 1 ||
            !multiple_windows()) {
            return;
        }
        std::vector<string> files = app.get_session();
        if (files.empty()) {
            files = app.get_recent_files();
            // A negative setting becomes 0 before the cast, which would otherwise turn it into a
            // huge count. With 5 recent files and a setting of 2, the first two are kept.
            const auto keep = static_cast<size_t>(std::max(0, app.get_recent_windows()));
            if (files.size() > keep) {
                files.resize(keep);
            }
        }
        for (const string& file : files) {
            // The same file only: another file of the same name elsewhere opens.
            if (file == loadFileName) {
                continue;
            }
            OmDBManagerQt* window = nullptr;
            // Files of the last session are opened, never made anew.
            if (omhandle_error(new_window(file, false, window), 2) > 1) {
                return;
            }
        }
        raise();
        activateWindow();
    } catch (const OmErrDetails&) {
        // Qt calls this slot, and an exception must not travel back through its event loop, so the
        // error is shown here.
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

void OmDBManagerQt::gui_started()
{
    omhandle_error(display_started(), 2);
}

void OmDBManagerQt::db_failed()
{
    // Ends the event loop of the whole application, not just this window.
    QCoreApplication::exit(OmErrC_okShutdown);
}

void OmDBManagerQt::db_cancelled()
{
    // A quit the user called off is over: the next one records the windows
    // open then.
    m_quitting = false;
}

int OmDBManagerQt::lock(const string& file, bool force)
{
    const int r = m_lockFile.lock(file, force);
    OM_PROPAGATE(r);
    // A result that is no error but not ok either means the lock was not obtained: mobile
    // platforms carry on regardless, others report OmErrC_FileOpen to the caller.
    if (r != OmErrC_ok) {
        return OmWindow::is_mobile() ? OmErrC_ok : static_cast<int>(OmErrC_FileOpen);
    }
    return OmErrC_ok;
}

int OmDBManagerQt::unlock()
{
    return m_lockFile.unlock();
}
