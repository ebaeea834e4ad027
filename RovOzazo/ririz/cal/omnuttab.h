// The food-composition table: a ririz of its own held beside the user's,
// filled on a loader thread with foods and their nutrient amounts from the
// two NUTTAB text files of the resources folder, or from a CSV food file
// named by the "ExtDB" setting. The GUI thread reads the foods only once
// nuttab_loaded() says the load has ended; the loaded flag is the one
// member both threads touch, always under the mutex.
#pragma once

#include "LibComms/thread/ommutex.h"
#include "LibComms/thread/omthread.h"
#include "RovOzazo/ririz/zazorad.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmNuttab : public ZaZorad
{
public:
    explicit OmNuttab(const std::string& name);
    OmNuttab(const OmNuttab& other);
    OmNuttab& operator=(const OmNuttab& other);
    // Waits for a running load before anything it uses goes.
    ~OmNuttab() override;

    bool operator==(const OmNuttab& other) const;
    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Copies the source's targets and starts a load of external (a CSV file)
    // or, when it is empty, of the NUTTAB files. Ignored while a load runs.
    int read_nuttab(const ZaZorad& source, const std::string& external);
    // OmErrC_ok once the last load ended, OmErrC_okNotFinished while it runs
    // or before any; the error of a failed load, reported once.
    int nuttab_loaded();
    // Whether a load was ever started: only then is there one to wait for.
    bool load_started() const;
    bool is_loading() const { return m_thread.is_running(); }
    // Waits for a running load to finish its work (no time limit).
    void wait_load();
    // Asks a running load to stop and waits for it: for shut-down, when
    // what it would still read is not wanted.
    void stop_load();

    static int nuttab_load(OmObject* object);
    int read_food();
    int read_values();
    // The readers on open text; path names the file in messages.
    int read_food(std::istream& in, const std::string& path);
    int read_values(std::istream& in, const std::string& path);
    static void split_fields(const std::string& line, std::vector<std::string>& fields);
    std::string get_cat_by_code(const std::string& code) const;

    // The folder of the two NUTTAB files; empty means the application's
    // resources folder.
    void set_resources_dir(const std::string& dir) { m_resourcesDir = dir; }
    std::string get_resources_dir() const;

    static const std::string C_ExternalBookmark;
    static const std::string C_FoodFile;
    static const std::string C_ValuesFile;

private:
    void set_loaded(bool loaded);
    // Opens the file of that name in the resources folder for the reader.
    int read_file(const std::string& name,
                  int (OmNuttab::*read)(std::istream&, const std::string&));

    OmThread m_thread;
    bool m_loaded = false;
    bool m_started = false;
    mutable OmMutex m_mutex;
    std::string m_resourcesDir;
};

std::ostream& operator<<(std::ostream& os, const OmNuttab& table);
