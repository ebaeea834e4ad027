// The toolkit side of the application singleton: runs the start-up steps
// from a timer once the event loop runs, installs the screen hooks of the
// lower layers, keeps the list of database main windows, forwards status
// changes to their panels and receives the program's URL scheme.
#pragma once

#include "LibCore/application/omapplication.h"
#include "LibCore/ptrarray/omptrarray.h"

#include <QObject>
#include <QUrl>

#include <map>
#include <string>

class OmDatabase;
class OmDBWindowQt;
class OmQtApp;
class OmTagValue;

class OmApplicationQt : public QObject, public OmApplication
{
    Q_OBJECT
public:
    OmApplicationQt(int argc, char** argv, OmQtApp& qtapp, const std::string& application,
                    const std::string& title, const std::string& extension,
                    const std::string& release, const std::string& tag, const std::string& date,
                    const std::string& description, const std::string& company,
                    const std::string& domain, const std::string& copyright,
                    const std::string& authors, const std::string& logo, const std::string& email,
                    const std::string& web, const std::string& website);
    ~OmApplicationQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int setup_error() override;
    int start() override;
    virtual int load_file(const std::string& file) = 0;
    void push_status(const std::string& text, double percentage, bool foreground,
                     int delay) override;
    void pop_status(const std::string& text, bool foreground) override;

    void set_defaults(bool all);

    // Replaces the display-free defaults of the lower layers' screen hooks
    // that the window framework can serve: error report, active window,
    // question box, URL and mail opening, tray, help, form choosers. A
    // program overrides it to install the rest of its hooks after these, so
    // that all are in one list, and calls it once from its own constructor
    // (here it would not reach the override). The destructor restores these
    // defaults.
    virtual void install_hooks();
    // Form items browse for dates and locations with the editors' dialogs.
    static void install_form_choosers();

    int add_window(OmDBWindowQt* w);
    int remove_window(OmDBWindowQt* w);
    OmDBWindowQt* primary_window() const;
    int get_nwindows() const { return m_windows.size(); }
    OmDBWindowQt* get_window_no(int i) const;
    OmDBWindowQt* get_window_id(int id) const;
    OmDBWindowQt* get_window_db(const OmDatabase& db) const;
    int display_badge_count() { return 0; }

    // URL scheme commands.
    int setup_url_handler(const std::string& scheme);
    int check_file_url(std::string& file);
    int handle_pending_url();
    const std::string& get_pending_url() const { return m_pendingUrl; }
    // A URL that arrived from outside the program (desktop or command line).
    void url_external(const QUrl& url);
    // A link clicked inside shown text (a note, a report, a file from
    // elsewhere): the text is data, not the program's own controls, so its
    // destructive commands are confirmed as those from outside are.
    void url_in_text(const QUrl& url);
    // Whether the URL is of the program's own scheme.
    bool is_own_url(const QUrl& url) const;
    // Command words the program answers; a destructive one is confirmed by
    // the user when the URL came from outside. Words compare without case.
    void add_url_command(const std::string& word, bool destructive);
    // Splits a decoded URL text into command and argument; false when it has
    // no "://" or no separator after the command.
    static bool split_url(const std::string& text, std::string& command, std::string& argument);

    OmQtApp& m_qtapp;

public Q_SLOTS:
    void app_started();
    // URLs the program itself asked to open (links in its views, commands).
    void url_scheme(const QUrl& url);

private:
    // Every window shows the changed status line.
    void show_status();
    // Where a URL came from: what a destructive command asks depends on it.
    enum E_UrlOrigin { E_UrlOwn, E_UrlOutside, E_UrlText };
    void handle_url(const QUrl& url, E_UrlOrigin origin);
    bool check_url(const QUrl& url, const std::string& command, E_UrlOrigin origin) const;

    OmPtrArray<OmDBWindowQt> m_windows{false};
    std::string m_pendingUrl;
    E_UrlOrigin m_pendingOrigin = E_UrlOwn;
    std::string m_urlScheme;
    std::map<std::string, bool> m_urlCommands;
};

// The application object as the toolkit application; raises "Missing
// OmApplicationQt" when there is none.
OmApplicationQt* omapplicationqt();
bool has_omapplicationqt();
