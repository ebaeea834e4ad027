/*
 * Keeps one set of links for the whole process in a function-local static and forwards calls
 * through the callbacks that are set. The QPointer turns null by itself when the statement widget
 * is destroyed, so a closing screen need not sign off. The starters stay until set_starters
 * replaces them.
 */
#include "omfinscreenlinkqt.h"

#include "LibCore/error/omerror.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <QPointer>
#include <QWidget>

namespace
{
struct Links {
    QPointer<QWidget> statement;
    OmFinScreenLinkQt::PerformAction perform;
    OmFinScreenLinkQt::StartStatement startStatement;
    OmFinScreenLinkQt::StartSearch startSearch;
};

Links& links()
{
    static Links l;
    return l;
}

int not_available(const std::string& what, QWidget* window)
{
    OmMessageBoxQt::information("Not Available",
                                "The " + what + " is not available in this version.", window);
    return OmErrC_ok;
}
} // namespace

void OmFinScreenLinkQt::set_statement(QWidget* statement, PerformAction perform)
{
    links().statement = statement;
    // A null statement drops the callback too, so nothing it captured is kept alive.
    links().perform = statement != nullptr ? std::move(perform) : PerformAction();
}

bool OmFinScreenLinkQt::statement_open()
{
    return !links().statement.isNull();
}

int OmFinScreenLinkQt::perform_statement_action(int action)
{
    // A destroyed statement leaves its callback behind, so the widget is checked before the
    // callback runs.
    if (!statement_open() || !links().perform) {
        return OmErrC_ok;
    }
    return links().perform(action);
}

void OmFinScreenLinkQt::set_starters(StartStatement statement, StartSearch search)
{
    links().startStatement = std::move(statement);
    links().startSearch = std::move(search);
}

int OmFinScreenLinkQt::start_statement(ZaZorad& ririz, int id, QWidget* window)
{
    if (!links().startStatement) {
        return not_available("statement assistant", window);
    }
    return links().startStatement(ririz, id, window);
}

int OmFinScreenLinkQt::start_search(ZaZorad& ririz, const std::string& filter, int id,
                                    QWidget* window)
{
    if (!links().startSearch) {
        return not_available("transaction search", window);
    }
    return links().startSearch(ririz, filter, id, window);
}
