#include "omdbloadqt.h"
#include "omdbmanagerqt.h"
#include "omdbunloadqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/omdirectory.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <ostream>
#include <vector>

const std::string OmDBLoadQt::C_Find = "Find It";
const std::string OmDBLoadQt::C_Create = "Create New";
const std::string OmDBLoadQt::C_Previous = "Previous";
const std::string OmDBLoadQt::C_OpenAnyway = "Open Anyway";
const std::string OmDBLoadQt::C_TryAgain = "Try Again";
const std::string OmDBLoadQt::C_AutoSaved = "Auto-Saved";

namespace
{
const std::string C_Delete = OmMessageBox::C_Delete;
const std::string C_Quit = OmMessageBox::C_Quit;

OmDBLoadQt::SetupHook& setup_hook()
{
    static OmDBLoadQt::SetupHook hook;
    return hook;
}

// The file is open whatever happens here: a failure only leaves out what a
// new file starts with, and the user is told.
void fill_new(OmDBManagerQt& window)
{
    const OmDBNativeHooks& natives = om_dbnative_hooks();
    if (natives.trust_new && window.get_database() != nullptr) {
        natives.trust_new(*window.get_database());
    }
    try {
        omhandle_error(window.fill_new_file(), 2);
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
}

// A message-box answer names its option by the whole key or by its label.
bool is_option(const std::string& answer, const std::string& key)
{
    return answer == key || answer == key.substr(0, key.find('#'));
}
} // namespace

void OmDBLoadQt::set_setup_hook(SetupHook hook)
{
    setup_hook() = std::move(hook);
}

const OmDBLoadQt::SetupHook& OmDBLoadQt::get_setup_hook()
{
    return setup_hook();
}

OmDBLoadQt::OmDBLoadQt(OmDatabase& db, OmDBManagerQt& window)
    : OmWidgetQt(&window), m_db(db), m_window(window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setup_ui();
}

OmDBLoadQt::~OmDBLoadQt() = default;

void OmDBLoadQt::setup_ui()
{
    setObjectName("OmDBLoadQt");
    setWindowTitle("Form");
    resize(585, 463);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#OmDBLoadQt { background: rgba(255, 255, 255, 55); }");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->addItem(new QSpacerItem(20, 184, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_loadLabel = new QLineEdit(this);
    m_loadLabel->setObjectName("loadLabel");
    m_loadLabel->setText("Loading...");
    m_loadLabel->setReadOnly(true);
    m_loadLabel->setFocusPolicy(Qt::NoFocus);
    m_loadLabel->setAlignment(Qt::AlignCenter);
    m_loadLabel->setMinimumHeight(40);
    m_loadLabel->setStyleSheet(
        "border: 1px solid black; border-radius: 5px; padding: 0 8px; background: white;");
    row->addWidget(m_loadLabel);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(0, 1);
    row->setStretch(2, 1);
    outer->addLayout(row);
    outer->addItem(new QSpacerItem(20, 183, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

std::ostream& OmDBLoadQt::dump(std::ostream& os, int indent) const
{
    return OmWidgetQt::dump(os, indent);
}

OmDBLoadQt* OmDBLoadQt::make(OmDatabase& db, const string& file, const string& reload_file,
                             bool unload_first, OmDBManagerQt& window, const OmSlotQt& complete,
                             const OmSlotQt& failed, const OmSlotQt& cancelled)
{
    auto* wizard = new OmDBLoadQt(db, window);
    wizard->m_filename = file;
    wizard->m_reload_filename = reload_file;
    wizard->m_unload_first = unload_first;
    // A connection that fails leaves its warning pending; the load goes on.
    complete.connect(wizard, "2load_complete(string)");
    failed.connect(wizard, "2load_failed()");
    cancelled.connect(wizard, "2load_cancelled()");
    wizard->show();
    wizard->setGeometry(0, 0, window.width(), window.height());
    wizard->raise();
    return wizard;
}

int OmDBLoadQt::start_load(OmDatabase& db, const string& file, const string& reload_file,
                           bool create_missing, bool unload_first, OmDBManagerQt& window,
                           const OmSlotQt& complete, const OmSlotQt& failed,
                           const OmSlotQt& cancelled)
{
    OmDBLoadQt* wizard =
        make(db, file, reload_file, unload_first, window, complete, failed, cancelled);
    wizard->m_create_missing = create_missing;
    wizard->start_when_shown(&OmDBLoadQt::load_step1);
    return OmErrC_ok;
}

int OmDBLoadQt::start_create(OmDatabase& db, const string& file, const string& reload_file,
                             bool unload_first, OmDBManagerQt& window, const OmSlotQt& complete,
                             const OmSlotQt& failed, const OmSlotQt& cancelled)
{
    OmDBLoadQt* wizard =
        make(db, file, reload_file, unload_first, window, complete, failed, cancelled);
    wizard->m_create_mode = true;
    wizard->m_create_missing = true;
    wizard->start_when_shown(&OmDBLoadQt::create_step1);
    return OmErrC_ok;
}

void OmDBLoadQt::start_when_shown(Step step)
{
    m_firstStep = step;
    // A window that is hidden or never exposed paints nothing: the load
    // does not wait for it longer than this.
    constexpr int C_PaintWaitMs = 200;
    QTimer::singleShot(C_PaintWaitMs, this, &OmDBLoadQt::run_first_step);
}

void OmDBLoadQt::run_first_step()
{
    const Step step = m_firstStep;
    m_firstStep = nullptr;
    if (step != nullptr) {
        (this->*step)();
    }
}

void OmDBLoadQt::paintEvent(QPaintEvent* event)
{
    OmWidgetQt::paintEvent(event);
    if (m_firstStep != nullptr) {
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &OmDBLoadQt::run_first_step);
    }
}

bool OmDBLoadQt::stopped(int value)
{
    if (omhandle_error(value, 2) < 2) {
        return false;
    }
    // The chain ends here: the window is told, so it never waits behind the
    // page for a result that cannot come.
    failed();
    return true;
}

bool OmDBLoadQt::relock()
{
    if (m_window.lock(m_filename, false) == OmErrC_ok) {
        return true;
    }
    OmMessageBoxQt::information("Load File", m_filename + " is locked by another user.", &m_window);
    failed();
    return false;
}

void OmDBLoadQt::settle_load_error()
{
    get_omerror()->handle_error(true, true);
    get_omerror()->clear_all();
}

void OmDBLoadQt::finish()
{
    m_ended = true;
    // Ended: the window's next load or import is never taken for this one,
    // which goes at the next turn of the event loop.
    setObjectName(QString());
    close();
}

// --- Load mode -----------------------------------------------------------------------

void OmDBLoadQt::load_step1()
{
    try {
        OmApplication& app = omapplication();
        if (!app.get_recent_files().empty()) {
            load_step2(OmErrC_ok);
            return;
        }
        const string def = OmDBManager::get_default_filename(app.get_application());
        if (!m_filename.empty() && m_filename != def) {
            // A file the user named (on the command line, by opening it from
            // the desktop) is what this start is for: no set-up questions.
            load_step2(OmErrC_ok);
            return;
        }
        if (om_file_exists(def)) {
            if (stopped(app.add_recent(def, 0))) {
                return;
            }
            load_step2(OmErrC_ok);
            return;
        }
        if (!setup_hook()) {
            // No set-up screens: the default file is created from a template.
            load_step2(OmErrC_ok);
            return;
        }
        const int r = setup_hook()(m_window, 0, &m_window, OmSlotQt(this, "1load_step2(int)"));
        if (omhandle_error(r, 2) > 1) {
            failed();
        }
    } catch (const OmErrDetails&) {
        stopped(omerrorvalue());
    }
}

void OmDBLoadQt::load_step2(int result)
{
    if (m_ended) {
        return;
    }
    if (result == OmErrC_okCreate) {
        // The set-up started a create or an import of its own.
        finish();
        return;
    }
    if (result != OmErrC_ok) {
        failed();
        return;
    }
    if (m_filename.empty()) {
        complete();
        return;
    }
    if (m_db.is_loaded()) {
        if (m_db.get_filename() == m_filename || !m_unload_first) {
            // A loaded database is never loaded over.
            complete();
            return;
        }
        auto* unload = new OmDBUnloadQt(m_db, m_window, true);
        connect(unload, &OmDBUnloadQt::unload_cancelled, this, &OmDBLoadQt::cancelled,
                Qt::QueuedConnection);
        connect(unload, &OmDBUnloadQt::unload_failed, this, &OmDBLoadQt::failed,
                Qt::QueuedConnection);
        connect(unload, &OmDBUnloadQt::unload_complete, this, &OmDBLoadQt::load_step3,
                Qt::QueuedConnection);
        unload->step1();
        return;
    }
    load_step3();
}

void OmDBLoadQt::load_step3()
{
    if (m_ended) {
        return;
    }
    if (om_file_exists(m_filename)) {
        load_step4();
        return;
    }
    if (m_create_missing) {
        m_create_file = true;
        find_base(true);
        return;
    }
    ask_file_choice(false);
}

void OmDBLoadQt::ask_file_choice(bool unopened)
{
    const auto& recent = omapplication().get_recent_files();
    string third = recent.size() >= 2 ? C_Previous : string();
    string text = "Could not find or access " + m_filename + ". Do you want to:";
    if (unopened) {
        text = om_filename(m_filename) + " was left unopened. Do you want to:";
        // The damaged file's own copy comes before another recent file.
        if (!OmDatabase::auto_saved_copies(m_filename).empty()) {
            third = C_AutoSaved;
        }
    }
    // Escape is Quit: a box closed without an answer would leave the window
    // waiting behind "Loading..." for good.
    const string quit = OmMessageBoxQt::construct_key("Quit", false, true, "", "q");
    if (unopened) {
        OmMessageBoxQt::start(OmId(-1, -1, -1), this, &OmDBLoadQt::unopened_choice, "Load File",
                              text, "", C_Find, C_Create, third, quit,
                              OmMessageBoxQt::question_icon(), &m_window);
    } else {
        OmMessageBoxQt::start(OmId(-1, -1, -1), this, &OmDBLoadQt::file_create_choice, "Load File",
                              text, "", C_Find, C_Create, third, quit,
                              OmMessageBoxQt::question_icon(), &m_window);
    }
}

void OmDBLoadQt::unopened_choice(string option)
{
    if (option == C_Create) {
        // A new file in the damaged one's place: it is put aside as ".bak"
        // once the user confirms, as Delete does.
        handle_load_fail(C_Delete);
    } else if (option == C_AutoSaved) {
        handle_load_fail(C_AutoSaved);
    } else {
        // Another file, or none: the damaged one is not held for it.
        settle_load_error();
        m_window.unlock();
        file_create_choice(option);
    }
}

void OmDBLoadQt::file_create_choice(string option)
{
    if (option == C_Find) {
        const OmApplication& app = omapplication();
        const int r = OmFileSelectQt::get_open_file(
            "Load File", app.get_data_dir(), "*" + app.get_extension(), false, false,
            OmSlotQt(this, "1load_file_selected(string)"), &m_window);
        if (stopped(r)) {
            return;
        }
        if (!m_ended && !m_found) {
            // The chooser closed without a name: the wizard ends.
            failed();
        }
    } else if (option == C_Create) {
        m_create_file = true;
        find_base(false);
    } else if (option == C_Previous) {
        // The first recent file other than the missing one: a name from the
        // command line need not be in the list at all.
        for (const string& file : omapplication().get_recent_files()) {
            if (file != m_filename) {
                m_filename = file;
                break;
            }
        }
        load_step4();
    } else {
        failed();
    }
}

void OmDBLoadQt::load_file_selected(string fileName)
{
    if (m_ended) {
        return;
    }
    if (fileName.empty()) {
        failed();
        return;
    }
    m_found = true;
    m_filename = fileName;
    load_step4();
}

void OmDBLoadQt::find_base(bool useFirst)
{
    try {
        m_base_filename.clear();
        OmDirectory dir(omapplication().get_resources_dir());
        const int r = dir.load("*." + m_db.get_app_type(), false);
        if (omhandle_error(r, 2) > 1) {
            failed();
            return;
        }
        std::vector<string> files;
        for (int i = 0; i < dir.get_nfiles(); ++i) {
            files.push_back(dir.get_file_by_index(i)->get_pathname());
        }
        if (files.size() <= 1 || useFirst) {
            if (!files.empty()) {
                m_base_filename = files.front();
            }
            if (m_create_mode) {
                create_step3();
            } else {
                load_step4();
            }
            return;
        }
        m_base_choices.clear();
        std::vector<string> labels;
        for (const string& path : files) {
            std::unique_ptr<OmObject> object(m_db.clone_class());
            auto* scratch = dynamic_cast<OmDatabase*>(object.get());
            if (scratch == nullptr) {
                continue;
            }
            if (omhandle_error(scratch->read(path, true, true), 2) > 1) {
                failed();
                return;
            }
            const string label = om_basename(om_filename(path)) + " - " + scratch->get_comment();
            m_base_choices.emplace_back(label, path);
            labels.push_back(label);
        }
        if (m_create_mode) {
            stopped(OmSelectBoxQt::start(this, &OmDBLoadQt::create_base_selected, "Create",
                                         "Select a template to use", labels, false, &m_window));
        } else {
            stopped(OmSelectBoxQt::start(this, &OmDBLoadQt::load_base_selected, "Load",
                                         "Select a template to use", labels, false, &m_window));
        }
    } catch (const OmErrDetails&) {
        stopped(omerrorvalue());
    }
}

void OmDBLoadQt::load_base_selected(string fileName)
{
    for (const auto& choice : m_base_choices) {
        if (!fileName.empty() && choice.first == fileName) {
            m_base_filename = choice.second;
        }
    }
    load_step4();
}

void OmDBLoadQt::load_step4()
{
    if (m_ended) {
        return;
    }
    const int r = m_window.lock(m_filename, false);
    // A lock file the disk will not take is told as it is: nobody holds the
    // file, and taking it over would fail the same way.
    if (omhandle_error(r, 2) > 0) {
        failed();
        return;
    }
    if (r == OmErrC_ok) {
        load_step5();
        return;
    }
    OmMessageBoxQt::question(this, &OmDBLoadQt::lock_choice, "Load File",
                             m_filename + " is locked by another user.  Do you want to:", "Quit",
                             C_OpenAnyway, C_TryAgain, &m_window);
}

void OmDBLoadQt::lock_choice(string option)
{
    if (option == "Quit" || is_option(option, C_Quit)) {
        failed();
    } else if (option == C_OpenAnyway) {
        if (stopped(m_window.lock(m_filename, true))) {
            return;
        }
        load_step5();
    } else {
        load_step4();
    }
}

void OmDBLoadQt::load_step5()
{
    if (m_ended) {
        return;
    }
    if (m_db.is_loaded()) {
        complete();
        return;
    }
    int r = OmErrC_ok;
    const string ownType = m_db.get_app_type();
    try {
        const bool journal = m_db.has_partial(m_filename);
        const bool created = m_create_file && !om_file_exists(m_filename);
        r = m_db.load(m_filename, m_create_file, m_base_filename, true, journal, false);
        // A file the load restored from what a stopped save had written whole
        // is the user's, not a new one: nothing is poured into it.
        if (!isomwarn(r) && created && m_base_filename.empty() &&
            m_db.get_restored_from().empty()) {
            fill_new(m_window);
        }
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    if (!isomwarn(r)) {
        complete();
        return;
    }
    const string name = om_filename(m_filename);
    const int code = get_omerror()->get_code();
    if (code == OmDatabase::OmErrC_CorruptPartial && m_db.is_loaded()) {
        // The file opened; the session file that would not replay was kept
        // aside, and the library's warning names the copy that holds it.
        const string told = omuserinfo_get();
        settle_load_error();
        OmMessageBoxQt::information("Partial Save", told, &m_window);
        complete();
    } else if (code == OmDatabase::OmErrC_CorruptPartial) {
        OmMessageBoxQt::question(this, &OmDBLoadQt::handle_partial, "Partial Save",
                                 "A partially saved version of " + name +
                                     " has been located, but is corrupt.\n"
                                     "The application may not have been shut down cleanly last "
                                     "time is was run.  You can delete the file, or just quit.",
                                 C_Delete, C_Quit, &m_window);
    } else if (code == OmDatabase::OmErrC_Intermediate) {
        OmMessageBoxQt::question(this, &OmDBLoadQt::handle_partial, "Temp Files",
                                 "Some temporary files from " + name +
                                     " have been located.\n"
                                     "The application may not have been shut down cleanly last "
                                     "time is was run.  You can delete these files, or just quit.",
                                 C_Delete, C_Quit, &m_window);
    } else if (code == OmDatabase::OmErrC_WrongAppType) {
        // The file reads: it belongs to the sibling program and is never
        // offered for deletion.
        const string fileType = m_db.get_app_type();
        get_omerror()->clear_all();
        // Read only up to its kind: the window holds none of it.
        if (stopped(m_window.do_unload())) {
            return;
        }
        OmMessageBoxQt::information("Other Kind of File",
                                    name + " is a " + fileType + " data file, not a " + ownType +
                                        " data file.\nOpen it with the " + fileType +
                                        " program. The file has not been changed.",
                                    &m_window);
        failed();
    } else if (OmDBFileIO::is_io_failure(code)) {
        // The disk failed, not the file: nothing is offered for deletion, and
        // the user reads what failed, on which file, in the system's words.
        const string detail = omuserinfo_get();
        settle_load_error();
        OmMessageBoxQt::information("Load File",
                                    "Could not open " + name + ":\n" + detail +
                                        "\nThe file was not found damaged; check the disk and "
                                        "open it again.",
                                    &m_window);
        failed();
    } else {
        ask_corrupt();
    }
}

void OmDBLoadQt::ask_corrupt()
{
    // The details were once shown by Ok, which then ended the load: a user
    // who read them had to start again to choose. They are in the box now,
    // behind Details, which leaves the choice open, and the question itself
    // names the damage and the copy that Auto-Saved opens.
    string text = "There was a problem opening " + om_filename(m_filename) + ".";
    const string& damage = m_db.get_damage();
    if (!damage.empty()) {
        text += " " + damage;
    }
    text += "\nIf the file is corrupt, then you can delete it, and restore from a backup or ";
    const std::vector<string> copies = OmDatabase::auto_saved_copies(m_filename);
    if (copies.empty()) {
        text += "open the Auto-Saved file, but there is none.";
    } else {
        text += "open the Auto-Saved file, saved " +
                om_file_modified(copies.front()).to_string("%C") + ".";
    }
    text += "\nDetails tells what was found; Ok leaves the file unopened.";
    string details = omuserinfo_get();
    const string found = omsysinfo_get();
    if (!found.empty() && found != details) {
        details += "\n\nWhat the program found:\n" + found;
    }
    // Escape answers as Ok does; a copy that does not exist is not offered.
    const string ok = OmMessageBoxQt::construct_key("Ok", true, true, "", "");
    OmMessageBoxQt::start(OmId(-1, -1, -1), this, &OmDBLoadQt::handle_load_fail, "Corrupt File",
                          text, details, ok, C_Delete, copies.empty() ? string() : C_AutoSaved,
                          OmMessageBox::C_Details, OmMessageBoxQt::question_icon(), &m_window);
}

void OmDBLoadQt::handle_partial(string option)
{
    settle_load_error();
    if (!is_option(option, C_Delete)) {
        failed();
        return;
    }
    try {
        if (stopped(m_window.do_unload()) || stopped(m_db.remove_partial(m_filename)) ||
            !relock() ||
            stopped(m_db.load(m_filename, m_create_file, m_base_filename, true, false, true))) {
            return;
        }
        complete();
    } catch (const OmErrDetails&) {
        stopped(omerrorvalue());
    }
}

void OmDBLoadQt::handle_load_fail(string option)
{
    try {
        if (is_option(option, C_Delete)) {
            OmMessageBoxQt::question(this, &OmDBLoadQt::handle_delete_corrupt, "Corrupt File",
                                     "Are you sure you want to delete " + m_filename,
                                     OmMessageBox::C_Ok, OmMessageBox::C_Cancel, &m_window);
            return;
        }
        if (option == C_AutoSaved) {
            settle_load_error();
            if (stopped(m_window.do_unload())) {
                return;
            }
            // The newest copy, the one the load's message names first.
            const std::vector<string> copies = OmDatabase::auto_saved_copies(m_filename);
            if (copies.empty()) {
                // Gone since the question was asked: the choice stays open.
                omwarnuser(OmErrC_FileNotExist, OMLOC, "There is no auto-saved copy of %s to open.",
                           m_filename.c_str());
                if (!stopped(omerrorvalue())) {
                    settle_load_error();
                    ask_file_choice(true);
                }
                return;
            }
            if (stopped(m_db.remove_partial(m_filename)) ||
                stopped(om_rename_file(m_filename, m_filename + ".bak", true, true)) ||
                stopped(om_copy_file(copies.front(), m_filename, true, true)) || !relock() ||
                stopped(
                    m_db.load(m_filename, m_create_file, m_base_filename, true, false, false))) {
                return;
            }
            complete();
            return;
        }
        // "Ok": the user read the question and its details in the box. The
        // file stays unopened and the program open, at the file's choice.
        settle_load_error();
        ask_file_choice(true);
    } catch (const OmErrDetails&) {
        stopped(omerrorvalue());
    }
}

void OmDBLoadQt::handle_delete_corrupt(string option)
{
    settle_load_error();
    if (!is_option(option, OmMessageBox::C_Ok)) {
        // Nothing deleted: the damaged file stays unopened, and its choice open.
        ask_file_choice(true);
        return;
    }
    try {
        if (stopped(m_window.do_unload()) ||
            stopped(om_rename_file(m_filename, m_filename + ".bak", true, true))) {
            return;
        }
        // The damaged file is gone: the load that follows creates a new one
        // from the template instead of failing on the missing file again.
        m_create_file = true;
        create_step1();
    } catch (const OmErrDetails&) {
        stopped(omerrorvalue());
    }
}

// --- Create mode ---------------------------------------------------------------------

void OmDBLoadQt::create_step1()
{
    if (m_ended) {
        return;
    }
    if (m_db.is_loaded() || m_filename.empty()) {
        complete();
        return;
    }
    if (!om_file_exists(m_filename)) {
        create_step2();
        return;
    }
    // A file held by another window or program is never deleted under it.
    if (m_window.lock(m_filename, false) != OmErrC_ok) {
        OmMessageBoxQt::information("Create", m_filename + " is locked by another user.",
                                    &m_window);
        failed();
        return;
    }
    OmMessageBoxQt::question(this, &OmDBLoadQt::create_choice, "Overrwrite File",
                             "The file " + m_filename +
                                 " already exists.\nDo you want to overwrite it?\nNOTE: All data "
                                 "in " +
                                 m_filename + " will be lost.",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, C_Quit, &m_window);
}

void OmDBLoadQt::create_choice(string option)
{
    if (is_option(option, OmMessageBox::C_Yes)) {
        try {
            if (stopped(m_db.remove_partial(m_filename)) ||
                stopped(om_delete_file(m_filename, false))) {
                return;
            }
        } catch (const OmErrDetails&) {
            stopped(omerrorvalue());
            return;
        }
        create_step2();
    } else if (is_option(option, C_Quit)) {
        failed();
    } else {
        // Nothing was created or loaded: the window is not told of a file.
        m_window.unlock();
        cancelled();
    }
}

void OmDBLoadQt::create_base_selected(string fileName)
{
    for (const auto& choice : m_base_choices) {
        if (!fileName.empty() && choice.first == fileName) {
            m_base_filename = choice.second;
        }
    }
    create_step3();
}

void OmDBLoadQt::create_step2()
{
    const int r = m_window.lock(m_filename, false);
    if (omhandle_error(r, 2) > 1) {
        failed();
        return;
    }
    if (r != OmErrC_ok) {
        OmMessageBoxQt::information("Create", m_filename + " is locked by another user.",
                                    &m_window);
        failed();
        return;
    }
    const bool useFirst = om_basename(om_filename(m_filename)) == omapplication().get_application();
    if (m_db.is_loaded()) {
        complete();
        return;
    }
    find_base(useFirst);
}

void OmDBLoadQt::create_step3()
{
    int r = OmErrC_ok;
    try {
        r = m_db.load(m_filename, true, m_base_filename, false, false, false);
        if (!isomwarn(r) && m_base_filename.empty()) {
            fill_new(m_window);
        }
    } catch (const OmErrDetails&) {
        r = omerrorvalue();
    }
    if (isomwarn(r) && !m_db.is_loaded()) {
        m_window.unlock();
    }
    if (stopped(r)) {
        return;
    }
    complete();
}

// --- Ending ----------------------------------------------------------------------------

void OmDBLoadQt::complete()
{
    if (m_ended) {
        return;
    }
    if (!m_db.get_load_note().empty()) {
        OmMessageBoxQt::information("Temp Files", m_db.get_load_note(), &m_window);
    }
    finish();
    emit load_complete(m_filename);
}

void OmDBLoadQt::cancelled()
{
    if (m_ended) {
        return;
    }
    if (!m_reload_filename.empty()) {
        reload();
        return;
    }
    finish();
    emit load_cancelled();
}

void OmDBLoadQt::failed()
{
    if (m_ended) {
        return;
    }
    if (!m_db.is_loaded()) {
        m_window.unlock();
    }
    if (!m_reload_filename.empty()) {
        reload();
        return;
    }
    finish();
    emit load_failed();
}

void OmDBLoadQt::reload()
{
    m_filename = m_reload_filename;
    m_reload_filename.clear();
    m_create_file = false;
    load_step4();
}
