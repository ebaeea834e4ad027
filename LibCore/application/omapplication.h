// The process-wide application object: the product's identity, the standard
// folders every subsystem works in, recent files and sessions, the status
// stacks and the start-up steps. The toolkit application derives from it;
// reached through omapplication().
#pragma once

#include "omappstatusentry.h"

#include "LibCore/omsingleton.h"
#include "LibCore/ptrarray/omptrarray.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmParam;
class OmParamCmdLine;
class OmParamFile;

// The path separator of this platform.
extern const std::string C_FileSep;

class OmApplication : public OmSingleton<OmApplication>
{
public:
    OmApplication();
    OmApplication(int argc, char** argv, const std::string& application, const std::string& title,
                  const std::string& extension, const std::string& release, const std::string& tag,
                  const std::string& date, const std::string& description,
                  const std::string& company, const std::string& domain,
                  const std::string& copyright, const std::string& authors, const std::string& logo,
                  const std::string& email, const std::string& web, const std::string& website);
    // A copy is never the registered instance.
    OmApplication(const OmApplication& other);
    OmApplication& operator=(const OmApplication& other);
    ~OmApplication() override;

    bool operator==(const OmApplication& other) const;

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Start-up steps, run in this order by start().
    virtual int setup_error();
    virtual int setup_parameters();
    // Where a program adds its own options before the parse.
    virtual int parameters(OmParam& param, OmParamCmdLine& cmdline, OmParamFile& paramfile);
    virtual int start();
    virtual int run();

    // Status stacks; delay in microseconds.
    virtual void push_status(const std::string& text, double percentage, bool foreground,
                             int delay);
    virtual void pop_status(const std::string& text, bool foreground);
    std::string foreground_status() const;
    double status_percentage(const std::string& text, bool foreground) const;

    // Identity.
    int get_argc() const { return m_argc; }
    char** get_argv() const { return m_argv; }
    const std::string& get_executable() const { return m_executable; }
    const std::string& get_application() const { return m_application; }
    const std::string& get_title() const { return m_title; }
    const std::string& get_extension() const { return m_extension; }
    const std::string& get_release() const { return m_release; }
    const std::string& get_tag() const { return m_tag; }
    const std::string& get_date() const { return m_date; }
    const std::string& get_description() const { return m_description; }
    const std::string& get_company() const { return m_company; }
    const std::string& get_domain() const { return m_domain; }
    const std::string& get_copyright() const { return m_copyright; }
    const std::string& get_authors() const { return m_authors; }
    const std::string& get_attribution() const { return m_attribution; }
    const std::string& get_logo() const { return m_logo; }
    const std::string& get_email() const { return m_email; }
    const std::string& get_web() const { return m_web; }
    const std::string& get_website() const { return m_website; }
    void set_attribution(const std::string& text) { m_attribution = text; }

    std::string get_release_tag() const;
    std::string get_major_tag() const;
    static int release_to_int(const std::string& text);
    std::string get_hostname() const;
    // Tests play two machines in one process; empty restores the real name.
    void override_hostname(const std::string& host) { m_hostOverride = host; }

    // Folders; none of them is created here.
    std::string get_documents_dir() const;
    std::string get_cache_dir() const;
    std::string get_config_dir() const;
    std::string get_data_dir() const;
    std::string get_scratch_dir() const;
    std::string get_executable_dir() const;
    std::string get_resources_dir() const;
    std::string get_doc_dir() const;
    std::string get_error_log() const;
    std::string get_performance_log() const;

    // Recent files and the recorded session, kept as "System" settings.
    int add_recent(const std::string& file, int position);
    int save_recent();
    int load_recent();
    void record_open_windows(int count, bool record_session);
    void clear_session();
    std::string get_first_file() const;
    const std::vector<std::string>& get_recent_files() const { return m_recentFile; }
    const std::vector<std::string>& get_session() const { return m_session; }
    int get_recent_windows() const { return m_recentWindows; }

    static const std::string C_LastDBFile;
    static const std::string C_NumLastFiles;
    static const std::string C_LastSession;
    static const std::string C_RecentBookmark;
    static const int C_RecentStored = 10;

protected:
    OmPtrArray<OmAppStatusEntry>& stack(bool foreground)
    {
        return foreground ? m_foreground : m_background;
    }

private:
    int m_argc = 0;
    char** m_argv = nullptr;
    std::string m_executable;
    std::string m_application;
    std::string m_title;
    std::string m_extension;
    std::string m_release;
    std::string m_tag;
    std::string m_date;
    std::string m_description;
    std::string m_company;
    std::string m_domain;
    std::string m_copyright;
    std::string m_authors;
    std::string m_attribution;
    std::string m_logo;
    std::string m_email;
    std::string m_web;
    std::string m_website;
    std::string m_hostOverride;
    std::vector<std::string> m_recentFile;
    std::vector<std::string> m_session;
    int m_recentWindows = 0;
    OmPtrArray<OmAppStatusEntry> m_foreground{true};
    OmPtrArray<OmAppStatusEntry> m_background{true};
};

std::ostream& operator<<(std::ostream& os, const OmApplication& application);

// The registered application; a default one is made on first use.
OmApplication& omapplication();

// Name of the setting that holds a recent file's bookmark.
std::string recentTag(const std::string& file);

// The stored form of a file list: each name and a ";", with ";" and "\"
// inside a name escaped by a "\"; and the reverse, which reads lists
// written before names were escaped unchanged.
std::string om_recent_list_text(const std::vector<std::string>& files, int count);
std::vector<std::string> om_recent_list_split(const std::string& text);
