/*
 * Builds the preferences page for one database file, fills it from that database and writes the
 * edits back. add_settings creates the page, gives it its database through initialise and hands it
 * to the settings dialog; until a database is set, showing and reading the form do nothing.
 * Autosave, the snapshot count and the notes URL wait for read_form, whereas the radio buttons and
 * command buttons act at once. Restoring and cleaning run in two stages: the button's slot opens a
 * file or question box, and a second slot receives the answer.
 */
#include "omdbsettingsformqt.h"
#include "omcloudsettingsformqt.h"
#include "omdbfileimages.h"
#include "omdbmanagerqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <fstream>
#include <ostream>

namespace
{
// confirm_clean compares the answer with this whole text, suffix included, so the question and the
// check must keep using the same constant.
const char* const C_CleanOk = "Ok#Default";
const char* const C_CleanCancel = "Cancel#Escape";

// The file's place shown short when it lies in the application's data
// folder: compared on a folder boundary, so "/data/app2" is not in "/data/app".
std::string shown_name(const std::string& path)
{
    // The slash keeps the match on a folder boundary. compare() cuts its range to the length of
    // the path, so a path shorter than the folder is merely unequal and comes back in full.
    const std::string dir = omapplication().get_data_dir() + "/";
    if (path.compare(0, dir.size(), dir) == 0) {
        return om_filename(path);
    }
    return path;
}
} // namespace

// The page has no database yet when this returns: m_db stays null until initialise, and the slots
// that need it return early.
OmDBSettingsFormQt::OmDBSettingsFormQt(QWidget* parent) : OmSettingsFormQt(parent)
{
    om_dbfile_images();
    // Creates the widgets that the connections below refer to, so it has to come first.
    setup_ui();
    connect(cleanButton, &QPushButton::clicked, this, &OmDBSettingsFormQt::clean_pressed);
    // The two radio buttons exclude each other, so this one signal reports both choices: on when
    // the current files are to be kept, off when the other button is picked.
    connect(sessionRadio, &QRadioButton::toggled, this, &OmDBSettingsFormQt::save_session);
    connect(errorLogButton, &QPushButton::clicked, this, &OmDBSettingsFormQt::show_error_log);
    // These two slots are connected by hand although their names follow Qt's on_object_signal
    // pattern. Adding a connectSlotsByName call would connect them a second time and run each
    // command twice per press.
    connect(takeSnapshotButton, &QPushButton::pressed, this,
            &OmDBSettingsFormQt::on_takeSnapshotButton_pressed);
    connect(restoreSnapshotButton, &QPushButton::pressed, this,
            &OmDBSettingsFormQt::on_restoreSnapshotButton_pressed);
}

// Lays the page out as a grid with labels in column 0 and fields in column 1. It runs once, from
// the constructor, and parents the widgets to the page or to the session group, which then delete
// them.
void OmDBSettingsFormQt::setup_ui()
{
    setObjectName("OmDBSettingsFormQt");
    setWindowTitle("Form");
    resize(322, 430);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout_2");
    autosaveLabel = new QLabel("Auto Save", this);
    autosaveLabel->setObjectName("autosaveLabel");
    autosaveCheckbox = new QCheckBox("Save automatically", this);
    autosaveCheckbox->setObjectName("autosaveCheckbox");
    autosaveCheckbox->setToolTip(
        "Save the file automatically after making changes and when quitting.");
    grid->addWidget(autosaveLabel, 0, 0);
    grid->addWidget(autosaveCheckbox, 0, 1);

    backupsLabel = new QLabel("Snapshots to Keep", this);
    backupsLabel->setObjectName("backupsLabel");
    backupsField = new OmLineEditQt(this);
    backupsField->setObjectName("backupsField");
    backupsField->setToolTip("The system can automatically keep backups of this file.   How "
                             "many do you want to keep?");
    grid->addWidget(backupsLabel, 1, 0);
    grid->addWidget(backupsField, 1, 1);

    // Has no parent until addLayout places it in row 2 of the outer grid, which then owns it.
    auto* buttons = new QGridLayout();
    buttons->setObjectName("gridLayout");
    takeSnapshotButton = new QPushButton("Take Snapshot", this);
    takeSnapshotButton->setObjectName("takeSnapshotButton");
    takeSnapshotButton->setToolTip("Take a snapshot of the database right now.");
    restoreSnapshotButton = new QPushButton("Restore Snapshot", this);
    restoreSnapshotButton->setObjectName("restoreSnapshotButton");
    restoreSnapshotButton->setToolTip("Restore the database to a saved version.");
    cleanButton = new QPushButton("Clean File", this);
    cleanButton->setObjectName("cleanButton");
    errorLogButton = new QPushButton("Error Log", this);
    errorLogButton->setObjectName("errorLogButton");
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    buttons->addWidget(takeSnapshotButton, 0, 1);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    buttons->addWidget(restoreSnapshotButton, 1, 1);
    buttons->addWidget(cleanButton, 2, 1);
    buttons->addWidget(errorLogButton, 3, 1);
    grid->addLayout(buttons, 2, 1);

    filenameLabel = new QLabel("File Name", this);
    filenameLabel->setObjectName("filenameLabel");
    filenameField = new OmTextBrowserQt(this);
    filenameField->setObjectName("filenameField");
    filenameField->setReadOnly(true);
    filenameField->setToolTip("The name that the file is saved to.");
    grid->addWidget(filenameLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(filenameField, 3, 1);

    noteLabel = new QLabel("Notes URL", this);
    noteLabel->setObjectName("noteLabel");
    noteField = new OmLineEditQt(this);
    noteField->setObjectName("noteField");
    // The tooltip is HTML, so the placeholder is written with entities. What the user types is
    // $<Note>, the exact text that OmNotesToolbarQt::url_selected replaces.
    noteField->setToolTip(
        "<html><body><p>URL to send quick notes to.</p><p>The note text is in the variable "
        "$&lt;Note&gt;, for example:</p><p>mailto:me@example.com?subject=Reminder&amp;body=$&lt;"
        "Note&gt;</p></body></html>");
    grid->addWidget(noteLabel, 4, 0);
    grid->addWidget(noteField, 4, 1);

    sessionGroup = new QGroupBox("Open Files at Startup", this);
    sessionGroup->setObjectName("sessionGroup");
    auto* sessions = new QVBoxLayout(sessionGroup);
    // Radio buttons exclude one another among siblings, so both need the group box as their
    // parent.
    lastFilesRadio = new QRadioButton("Re-open last open files", sessionGroup);
    lastFilesRadio->setObjectName("lastFilesRadio");
    sessionRadio = new QRadioButton("Always re-open current files", sessionGroup);
    sessionRadio->setObjectName("sessionRadio");
    sessions->addWidget(lastFilesRadio);
    sessions->addWidget(sessionRadio);
    grid->addWidget(sessionGroup, 5, 0, 1, 2);
    // The stretching last row takes up spare height and keeps the rows above together at the top.
    grid->addItem(new QSpacerItem(20, 38, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 1);
}

// Adds the file page and, if asked, the cloud page after it. Each page is initialised before it is
// added, so the dialog never gets one without its database. The pages are children of the settings
// dialog, which still owns them when an error ends this early.
int OmDBSettingsFormQt::add_settings(OmSettingsQt& settings, OmDatabase& db, OmDBManagerQt& window,
                                     bool with_cloud)
{
    auto* page = new OmDBSettingsFormQt(&settings);
    OM_PROPAGATE(page->initialise(db));
    OM_PROPAGATE(settings.add_form(page, ":/LibGui/images/32/DB.png"));
    if (with_cloud) {
        auto* cloud = new OmCloudSettingsFormQt(&settings);
        OM_PROPAGATE(cloud->initialise(db, window));
        OM_PROPAGATE(settings.add_form(cloud, ":/LibGui/images/32/Cloud.png"));
    }
    return OmErrC_ok;
}

std::ostream& OmDBSettingsFormQt::dump(std::ostream& os, int indent) const
{
    return OmSettingsFormQt::dump(os, indent);
}

int OmDBSettingsFormQt::initialise(OmDatabase& db)
{
    // Kept as a plain pointer that the page does not own, so the database must outlive the page.
    m_db = &db;
    return OmErrC_ok;
}

// Copies the database's settings into the widgets. Edits not yet taken by read_form are
// overwritten.
int OmDBSettingsFormQt::update_display()
{
    if (m_db == nullptr) {
        return OmErrC_ok;
    }
    filenameField->setPlainText(QString::fromUtf8(shown_name(m_db->get_filename()).c_str()));
    backupsField->setText(QString::number(m_db->get_backup_count()));
    {
        const QSignalBlocker block(autosaveCheckbox);
        autosaveCheckbox->setChecked(m_db->get_autosave());
    }
    noteField->setText(QString::fromUtf8(m_db->get_noteurl().c_str()));
    // The stored session: the list read at start-up stays as it was when
    // the session is cleared in this run.
    const bool session =
        omparam() != nullptr && !omparam()->get_system_value(OmApplication::C_LastSession).empty();
    // Without the blocks, filling in the form would run save_session: showing a stored session
    // would replace it with the windows open now.
    const QSignalBlocker b1(sessionRadio);
    const QSignalBlocker b2(lastFilesRadio);
    sessionRadio->setChecked(session);
    // Needed as well as the line above: Qt ignores unchecking the checked button of an exclusive
    // group, so checking this one is what turns sessionRadio off.
    lastFilesRadio->setChecked(!session);
    return OmErrC_ok;
}

// Writes the form back to the database. The count is checked before anything is set, so a bad
// number leaves autosave and the URL unchanged too. The method is const for the page but does
// change the database.
int OmDBSettingsFormQt::read_form() const
{
    if (m_db == nullptr) {
        return OmErrC_ok;
    }
    bool ok = false;
    // Zero is accepted. " 5 " gives 5, while an empty field, "3.5", "-1" or a number too large for
    // an int ends in the warning.
    const int count = backupsField->text().trimmed().toInt(&ok, 10);
    if (!ok || count < 0) {
        // The number kept so far stays: a typing slip never drops backups.
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The number of snapshots to keep must be a whole number, not \"%s\".",
                          backupsField->text().toUtf8().constData());
    }
    // The settings go in one after another: if a later one fails, those before it stay set.
    OM_PROPAGATE(m_db->set_backup_count(count));
    OM_PROPAGATE(m_db->set_autosave(autosaveCheckbox->isChecked()));
    const std::string url = noteField->text().toUtf8().toStdString();
    if (url != m_db->get_noteurl()) {
        OM_PROPAGATE(m_db->set_noteurl(url));
    }
    return OmErrC_ok;
}

// Runs as soon as the choice changes and does not wait for read_form. Picking the last open files
// clears the stored session; picking the current files records the windows open at this moment.
void OmDBSettingsFormQt::save_session()
{
    OmApplication& app = omapplication();
    if (!sessionRadio->isChecked()) {
        app.clear_session();
        return;
    }
    if (!has_omapplicationqt()) {
        return;
    }
    const int n = omapplicationqt()->get_nwindows();
    // Goes from the last window to the first, so with three windows the order is 2, 1, 0 and
    // window 0 is added last. Windows of another type, or without a database name, add nothing,
    // and a failure is reported without ending the loop.
    for (int i = n - 1; i >= 0; --i) {
        auto* window = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_no(i));
        if (window != nullptr && !window->get_dbname().empty()) {
            omhandle_error(app.add_recent(window->get_dbname(), 0), 2);
        }
    }
    app.record_open_windows(n, true);
}

void OmDBSettingsFormQt::on_takeSnapshotButton_pressed()
{
    if (m_db == nullptr) {
        return;
    }
    // omhandle_error reports the result and returns a level; the confirmation appears just for
    // levels below 2.
    if (omhandle_error(m_db->save_snapshot(false), 2) < 2) {
        OmMessageBoxQt::information("Snapshot Taken",
                                    "Snapshot taken.   Next time you save your file, this "
                                    "snapshot will be in the snapshot list.",
                                    this);
    }
}

void OmDBSettingsFormQt::on_restoreSnapshotButton_pressed()
{
    if (m_db == nullptr) {
        return;
    }
    // Opens the file box in the folder of the database's scratch name. The pattern takes one
    // character after "bk", so "x.bk1" matches and "x.bk10" does not.
    const std::string folder = om_dirname(OmDatabase::get_scratch_name(m_db->get_filename()));
    // The slot is named by text: the leading 1 is what Qt's SLOT macro adds, and the rest must
    // match the declaration of restore_selected. A rename there still compiles but breaks the link
    // at run time.
    omhandle_error(OmFileSelectQt::get_open_file("Restore Snapshot", folder, "*.bk?", false, true,
                                                 OmSlotQt(this, "1restore_selected(string)"), this),
                   2);
}

// Receives the chosen file; an empty name means that there is nothing to restore. restore_snapshot
// fills saved with the place of the copy made beforehand, which the message passes on to the user.
void OmDBSettingsFormQt::restore_selected(string fileName)
{
    if (fileName.empty() || m_db == nullptr) {
        return;
    }
    std::string saved;
    int r = OmErrC_ok;
    // Qt does not support exceptions leaving a slot, so a thrown error is turned into a result and
    // handled like a returned one.
    try {
        r = m_db->restore_snapshot(fileName, saved);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    if (omhandle_error(r, 3) < 2) {
        OmMessageBoxQt::information(
            "Restore Complete",
            om_sprintf("Snapshot %s restored.\nA copy of the file from before the restore has "
                       "been saved at\n%s\nin the snapshots directory.",
                       fileName.c_str(), saved.c_str()),
            this);
    }
}

// Merely asks; the cleaning is done in confirm_clean, which gets the answer.
void OmDBSettingsFormQt::clean_pressed()
{
    OmMessageBoxQt::question(
        this, &OmDBSettingsFormQt::confirm_clean, "Clean Database",
        om_sprintf("You can save some space by cleaning up your application data.\nHowever... Do "
                   "not do this if you load this data in two different versions of %s\nPress "
                   "\"Ok\" if you want to proceed.",
                   omapplication().get_application().c_str()),
        C_CleanOk, C_CleanCancel, this);
}

// Saves the file once with purging switched on. Any answer other than the exact Ok text leaves the
// file alone.
void OmDBSettingsFormQt::confirm_clean(string option)
{
    if (option != C_CleanOk || m_db == nullptr) {
        return;
    }
    // Only this database, only this save: other open files keep the lines
    // they carry for other versions of the program.
    const bool before = m_db->get_purge_unhandled();
    m_db->set_purge_unhandled(true);
    int r = OmErrC_ok;
    // A thrown error is caught here so that the reset below still runs. Otherwise the purge
    // setting would stay on and later saves would drop those lines too.
    try {
        r = m_db->save(true, false, true);
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    // Puts back the earlier value, not simply false, in case purging was already on, and does so
    // before the error is shown.
    m_db->set_purge_unhandled(before);
    omhandle_error(r, 2);
}

// Loads the whole log into memory and shows it. If the log cannot be opened the loop never runs,
// and the box opens with empty text.
void OmDBSettingsFormQt::show_error_log()
{
    std::string text;
    std::ifstream in(omapplication().get_error_log());
    std::string line;
    while (in && std::getline(in, line)) {
        // Each line is cleaned on its own and the line break added afterwards, because getline has
        // removed it.
        text += om_clean_string(line, true, true, true, true);
        text += '\n';
    }
    omhandle_error(OmDetailsQt::start("Error Log", text, false, true, OmSlotQt(), this), 2);
}
