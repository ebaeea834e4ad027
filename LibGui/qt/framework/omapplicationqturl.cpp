// URL scheme commands: a URL of the program's own scheme is split into a
// command word, an argument and tag values for the primary database window.
// Only the program's scheme and the command words the program registered are
// accepted; a destructive command that came from outside the program (the
// desktop or the command line) or from a link in shown text runs only when
// the user confirms it.
#include "omapplicationqt.h"
#include "omdbwindowqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omtagvalue.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

int OmApplicationQt::setup_url_handler(const std::string& scheme)
{
    m_urlScheme = scheme;
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme.c_str()), this, "url_scheme");
    return OmErrC_ok;
}

int OmApplicationQt::check_file_url(std::string& file)
{
    const QString prefix = QString::fromUtf8((get_application() + "://").c_str());
    const QString text = QString::fromUtf8(file.c_str());
    if (text.startsWith(prefix, Qt::CaseInsensitive)) {
        m_pendingUrl = file;
        m_pendingOrigin = E_UrlOutside;
        file.clear();
    } else if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // The desktop's launcher may hand a project file over as a link:
        // a file on this computer opens as its path.
        const QUrl url(text);
        if (url.isLocalFile() && (url.host().isEmpty() || url.host() == "localhost")) {
            file = url.path(QUrl::FullyDecoded).toUtf8().toStdString();
        }
    }
    return OmErrC_ok;
}

void OmApplicationQt::add_url_command(const std::string& word, bool destructive)
{
    m_urlCommands[QString::fromUtf8(word.c_str()).toLower().toUtf8().toStdString()] = destructive;
}

bool OmApplicationQt::split_url(const std::string& text, std::string& command,
                                std::string& argument)
{
    const auto mark = text.find("://");
    if (mark == std::string::npos) {
        return false;
    }
    const auto pos = mark + 3;
    auto sep = text.find('/', pos);
    if (sep == std::string::npos) {
        sep = text.find('?', pos);
    }
    if (sep == std::string::npos) {
        return false;
    }
    command = text.substr(pos, sep - pos);
    argument = text.substr(sep + 1);
    return true;
}

void OmApplicationQt::url_scheme(const QUrl& url)
{
    handle_url(url, E_UrlOwn);
}

void OmApplicationQt::url_external(const QUrl& url)
{
    handle_url(url, E_UrlOutside);
}

void OmApplicationQt::url_in_text(const QUrl& url)
{
    handle_url(url, E_UrlText);
}

bool OmApplicationQt::is_own_url(const QUrl& url) const
{
    return !m_urlScheme.empty() &&
           url.scheme().compare(QString::fromUtf8(m_urlScheme.c_str()), Qt::CaseInsensitive) == 0;
}

bool OmApplicationQt::check_url(const QUrl& url, const std::string& command,
                                E_UrlOrigin origin) const
{
    const std::string word = QString::fromUtf8(command.c_str()).toLower().toUtf8().toStdString();
    const auto known = m_urlCommands.find(word);
    if (known == m_urlCommands.end()) {
        omlog(OMLOC, "Refused the unknown link command \"%s\"", command.c_str());
        return false;
    }
    if (known->second && origin != E_UrlOwn) {
        const std::string who =
            origin == E_UrlText ? "A link in the shown text" : "Another program";
        const std::string text = who + " asks to run the command \"" + command +
                                 "\" on the open file:\n\n" +
                                 url.toString().toUtf8().toStdString() + "\n\nRun it?";
        const OmScreenHooks& hooks = om_screen_hooks();
        if (!hooks.question || !hooks.question("Confirm Link", text)) {
            omlog(OMLOC, "The link command \"%s\" was not confirmed", command.c_str());
            return false;
        }
    }
    return true;
}

void OmApplicationQt::handle_url(const QUrl& url, E_UrlOrigin origin)
{
    if (!is_own_url(url)) {
        omlog(OMLOC, "Refused a link of another scheme: %s", url.toString().toUtf8().constData());
        return;
    }
    OmDBWindowQt* primary = primary_window();
    if (primary == nullptr || !primary->is_db_loaded()) {
        m_pendingUrl = url.toString().toUtf8().toStdString();
        m_pendingOrigin = origin;
        return;
    }
    const std::string text =
        QUrl::fromPercentEncoding(url.toString().toUtf8()).toUtf8().toStdString();
    std::string command;
    std::string argument;
    if (!split_url(text, command, argument)) {
        return;
    }
    if (!check_url(url, command, origin)) {
        return;
    }
    OmTagValue tags;
    for (const auto& item : QUrlQuery(url).queryItems()) {
        tags.set(item.first.toUtf8().toStdString(), item.second.toUtf8().toStdString());
    }
    omhandle_error(primary->url_called(command, argument, tags), 2);
}

int OmApplicationQt::handle_pending_url()
{
    if (m_pendingUrl.empty()) {
        return OmErrC_ok;
    }
    // Held as UTF-8, so it is read back as UTF-8.
    const QUrl url(QString::fromUtf8(m_pendingUrl.c_str()), QUrl::TolerantMode);
    const E_UrlOrigin origin = m_pendingOrigin;
    handle_url(url, origin);
    m_pendingUrl.clear();
    m_pendingOrigin = E_UrlOwn;
    return OmErrC_ok;
}
