// The step-by-step wizard through which a database window gets its file:
// it finds the file, takes the window's lock, replays or discards a session
// journal left by an earlier run, recovers from a damaged file or creates a
// new file from a template, and reports one result to the window. Every
// question is a message box whose answer arrives in one of its slots; the
// page lies over the window while it works and closes itself at the end.
#pragma once

#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetqt.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class OmDatabase;
class OmDBManagerQt;
class QLineEdit;

class OmDBLoadQt : public OmWidgetQt
{
    Q_OBJECT
public:
    using string = std::string;

    static const string C_Find;
    static const string C_Create;
    static const string C_Previous;
    static const string C_OpenAnyway;
    static const string C_TryAgain;
    static const string C_AutoSaved;

    // Runs the data set-up screens for the window in a start mode (0 first
    // run, 1 iCloud, 2 Google Drive, 3 Cloud Share) and reports their end to
    // the slot (an int: ok, okCreate when they started a create or an import
    // of their own, anything else when cancelled). The application installs
    // them; without them a first run creates the default file from the
    // first template.
    using SetupHook = std::function<int(OmDBManagerQt& window, int mode, QWidget* parent,
                                        const OmSlotQt& finished)>;
    static void set_setup_hook(SetupHook hook);
    static const SetupHook& get_setup_hook();

    static int start_load(OmDatabase& db, const string& file, const string& reload_file,
                          bool create_missing, bool unload_first, OmDBManagerQt& window,
                          const OmSlotQt& complete, const OmSlotQt& failed,
                          const OmSlotQt& cancelled);
    static int start_create(OmDatabase& db, const string& file, const string& reload_file,
                            bool unload_first, OmDBManagerQt& window, const OmSlotQt& complete,
                            const OmSlotQt& failed, const OmSlotQt& cancelled);

    OmDBLoadQt(OmDatabase& db, OmDBManagerQt& window);
    ~OmDBLoadQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;

    const string& get_filename() const { return m_filename; }
    const string& get_base_filename() const { return m_base_filename; }

Q_SIGNALS:
    void load_complete(string loadFileName);
    void load_failed();
    void load_cancelled();

public Q_SLOTS:
    void load_step1();
    void load_step2(int result);
    void load_step3();
    void file_create_choice(string option);
    void find_base(bool useFirst);
    void load_base_selected(string fileName);
    void load_file_selected(string fileName);
    void load_step4();
    void lock_choice(string option);
    void load_step5();
    void handle_partial(string option);
    void handle_load_fail(string option);
    void unopened_choice(string option);
    void handle_delete_corrupt(string option);
    void create_step1();
    void create_choice(string option);
    void create_base_selected(string fileName);
    void create_step2();
    void create_step3();
    void complete();
    void cancelled();
    void failed();
    void reload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Step = void (OmDBLoadQt::*)();
    // The first step runs once the wizard has been painted (the user sees
    // "Loading..." before the load holds the window), or after a short
    // bound when no paint comes.
    void start_when_shown(Step step);
    void run_first_step();
    static OmDBLoadQt* make(OmDatabase& db, const string& file, const string& reload_file,
                            bool unload_first, OmDBManagerQt& window, const OmSlotQt& complete,
                            const OmSlotQt& failed, const OmSlotQt& cancelled);
    void setup_ui();
    // Shows a failed step; a severity of 2 or more ends the wizard as failed.
    bool stopped(int value);
    // Takes the window's lock again after an unload released it.
    bool relock();
    // The failed load's record, once the user has answered its question: it
    // goes to the handlers (the log) unshown and is cleared, so the window's
    // next update does not take it for a new error and end the program.
    static void settle_load_error();
    // The damaged file's question: what is damaged, the copy Auto-Saved
    // opens, and what the load found behind its Details button.
    void ask_corrupt();
    // The choice of a file that is missing (or was left unopened): find
    // another, create one, open a copy (Auto-Saved, for an unopened damaged
    // file that has one) or quit. Escape answers Quit.
    void ask_file_choice(bool unopened);
    void finish();

    OmDatabase& m_db;
    OmDBManagerQt& m_window;
    string m_filename;
    string m_reload_filename;
    string m_base_filename;
    std::vector<std::pair<string, string>> m_base_choices;
    bool m_create_mode = false;
    bool m_create_missing = false;
    bool m_create_file = false;
    bool m_unload_first = false;
    bool m_ended = false;
    bool m_found = false;
    QLineEdit* m_loadLabel = nullptr;
    Step m_firstStep = nullptr;
};
