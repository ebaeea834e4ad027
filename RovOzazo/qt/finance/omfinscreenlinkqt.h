// How the finance window and the account and budget panes reach the
// statement and transaction search screens without depending on them. An
// open statement registers itself here: while it is open the window's
// transaction actions are its own. The two starters open those screens for
// an account or budget; until they are set, the panes say the screen is not
// available.
#pragma once

#include <functional>
#include <string>

class QWidget;
class ZaZorad;

class OmFinScreenLinkQt
{
public:
    using PerformAction = std::function<int(int action)>;
    using StartStatement = std::function<int(ZaZorad& ririz, int id, QWidget* window)>;
    using StartSearch =
        std::function<int(ZaZorad& ririz, const std::string& filter, int id, QWidget* window)>;

    // The statement screen that is open, and what performs the window's
    // transaction actions on it; a null statement (or its destruction)
    // means none is open.
    static void set_statement(QWidget* statement, PerformAction perform);
    static bool statement_open();
    static int perform_statement_action(int action);

    static void set_starters(StartStatement statement, StartSearch search);
    static int start_statement(ZaZorad& ririz, int id, QWidget* window);
    static int start_search(ZaZorad& ririz, const std::string& filter, int id, QWidget* window);
};
