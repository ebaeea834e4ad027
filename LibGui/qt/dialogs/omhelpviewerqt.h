// The help viewer: a window on the HTML pages of the user manual with back,
// forward and home, and a search through the home page and every page it
// links to. Only local pages are shown in it; web and mail links go through
// the application's URL checks, and any other link is refused.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmButtonQt;
class OmLineEditQt;
class OmTextBrowserQt;
class QLabel;
class QUrl;

class OmHelpViewerQt : public OmDialogQt
{
    Q_OBJECT
public:
    explicit OmHelpViewerQt(QWidget* parent = nullptr);
    ~OmHelpViewerQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool all);
    int start(const std::string& page, const std::string& home);
    // Makes the manual open in this viewer (OmHelp and the help buttons).
    static void install();
    const std::vector<std::string>& get_search_list() const { return m_helpFiles; }

    QWidget* centralwidget = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* titleLabel = nullptr;
    OmTextBrowserQt* textBrowser = nullptr;
    OmButtonBoxQt* searchBox = nullptr;
    OmButtonQt* m_backButton = nullptr;
    OmButtonQt* m_forwardButton = nullptr;
    OmButtonQt* m_homeButton = nullptr;
    OmLineEditQt* m_searchField = nullptr;
    OmButtonQt* m_nextButton = nullptr;

public Q_SLOTS:
    void back_pressed();
    void forward_pressed();
    void home_pressed();
    void close_pressed();
    void search_pressed();
    void next_pressed();
    void search_enter_pressed();
    void search_closed();
    void on_textBrowser_historyChanged();
    void search_focused();
    void link_clicked(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setup_ui();
    void get_index_links();
    bool find_text(const QString& text);

    std::string m_url;
    std::string m_home;
    std::string m_homeFile;
    std::vector<std::string> m_helpFiles;
    int m_searchPos = -1;
};
