/*
 * Signs in with OAuth and exchanges local files with the application's own folder on Google Drive.
 * start() gets a token from the store, by a refresh or through the browser; in the last two cases
 * authorised() saves it and calls start() again. A listing, fetched page by page, updates the
 * records in m_file, and pull and push decline to work until its last page is in. Requests are
 * asynchronous: the slot bound to a reply takes the next step, so pushing a new file runs through
 * create, upload and metadata replies in turn.
 */
#include "omgoogleservice.h"

#include "LibComms/cloud/omcfile.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "omtokenstore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <unordered_map>

// The two token tags are keys in the token store; the other tags name system settings.
const char* const OmGoogleService::C_AuthTokenTag = "GoogleAuthToken";
const char* const OmGoogleService::C_AuthExpiresTag = "GoogleAuthExpires";
const char* const OmGoogleService::C_RefreshTokenTag = "GoogleRefreshToken";
const char* const OmGoogleService::C_LastSyncTag = "LastSyncGDrive";
const char* const OmGoogleService::C_ClientIdTag = "GoogleClientId";
const char* const OmGoogleService::C_ClientSecretTag = "GoogleClientSecret";
const char* const OmGoogleService::C_AuthHostTag = "GoogleAuthHost";
const char* const OmGoogleService::C_TokenHostTag = "GoogleTokenHost";
const char* const OmGoogleService::C_RestHostTag = "GoogleRestHost";
const char* const OmGoogleService::C_DefaultAuthHost = "https://accounts.google.com";
const char* const OmGoogleService::C_DefaultTokenHost = "https://oauth2.googleapis.com";
const char* const OmGoogleService::C_DefaultRestHost = "https://www.googleapis.com";
// Paths begin with a slash because endpoint() strips trailing slashes from the host. The two that
// also end in one get the drive's file id appended; pull reads content through C_UpdateFile as
// well.
const char* const OmGoogleService::C_ListFiles = "/drive/v2/files?spaces=appDataFolder";
const char* const OmGoogleService::C_CreateFile = "/drive/v2/files";
const char* const OmGoogleService::C_UpdateFile = "/drive/v2/files/";
const char* const OmGoogleService::C_UploadFile = "/upload/drive/v2/files/";

namespace
{
// Kept outside the service object, so a browser function can be installed before instance() first
// builds the service. It stays empty until set_browser is called.
OmGoogleService::BrowserFn& browser()
{
    static OmGoogleService::BrowserFn fn;
    return fn;
}

} // namespace

// A moment kept in the settings as its seconds since 1970: a text of its
// wall-clock time read back names another moment where the clocks show it
// twice, or in another day format or century. Texts of older settings are
// still read.
std::string OmGoogleService::instant_text(const OmDate& date)
{
    return date.is_ok() ? date.to_string("%s") : std::string();
}

OmDate OmGoogleService::read_instant(const std::string& text)
{
    // Digits and minus signs alone are the seconds form, whole or not at all.
    const bool seconds =
        !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
    // Empty text gives the invalid date, which callers detect with is_ok().
    if (!seconds) {
        return text.empty() ? OmDateUtils::invalid_date()
                            : OmDateUtils::read_date(text, nullptr, nullptr);
    }
    // Any length or sign: a number past what a date holds names no moment.
    // The coarse bound keeps the day count in range; a date that would not
    // hold the moment exactly (one clamped to the first or last year) is
    // none either.
    constexpr std::int64_t C_Bound = 4000000000000LL;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // checked too: "12-3" passes the character test above but is read as 12 with "-3" left over,
    // and is refused. "-5" is read whole and means five seconds before 1970.
    if (read.ec != std::errc() || read.ptr != end || value < -C_Bound || value > C_Bound) {
        return OmDateUtils::invalid_date();
    }
    OmDate date;
    date.set_time_t(value, OmDate::C_DefaultTime);
    return date.is_ok() && date.get_time_t() == value ? date : OmDateUtils::invalid_date();
}

namespace
{
// Gives UTC text with milliseconds; finer digits are cut off. 5 seconds and 123456 microseconds
// become 5123 ms, written with the time 00:00:05.123.
QString to_json_date(const OmDate& date)
{
    const qint64 ms = date.get_time_t() * 1000 + date.get_microsecond() / 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

OmDate from_json_date(const QString& text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        return OmDateUtils::blank_date();
    }
    const qint64 ms = t.toMSecsSinceEpoch();
    qint64 secs = ms / 1000;
    qint64 rest = ms % 1000;
    // C++ division rounds toward zero, so moments before 1970 leave a negative remainder. For -1
    // ms, secs is 0 and rest is -1; the correction makes them -1 and 999, which is 999000
    // microseconds after second -1.
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    return OmDate::from_time_t(secs, static_cast<int>(rest * 1000));
}

OmDate from_qdatetime(const QDateTime& t)
{
    return t.isValid() ? OmDate::from_time_t(t.toSecsSinceEpoch(), 0) : OmDateUtils::blank_date();
}

std::string setting(const char* tag)
{
    return omparam()->get_system_value(tag);
}

// Returns nothing: a failed write goes to omhandle_error, and the caller carries on.
void set_setting(const char* tag, const std::string& value)
{
    omhandle_error(omparam()->set_system_value(tag, value), 2);
}

// The URL-safe alphabet without padding is the form the PKCE standard prescribes for the code
// challenge, and it needs no escaping in a query.
QByteArray base64url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Reads what is left of a failed reply so that it is released cleanly.
void discard(QNetworkReply* reply)
{
    reply->readAll();
    reply->deleteLater();
}
} // namespace

OmGoogleService::OmGoogleService(QObject* parent)
    : OmWebService(parent), m_oauth(&m_network),
      m_tokens(std::make_unique<OmKeychainTokenStore>("RadaruDidizar"))
{
    set_defaults(false);
}

OmGoogleService::~OmGoogleService()
{
    if (m_listReply) {
        m_listReply->abort();
        delete m_listReply;
    }
}

OmGoogleService* OmGoogleService::instance()
{
    // Made once, by whichever thread asks first.
    static OmGoogleService* const service = new OmGoogleService();
    return service;
}

// The constructor passes false because the base class has already been constructed. A blank
// m_listedAt stands for "no listing completed yet", which is_connected and the two progress
// queries test. Tokens and client credentials are left as they are.
void OmGoogleService::set_defaults(bool all)
{
    if (all) {
        OmWebService::set_defaults(true);
    }
    m_refreshTried = false;
    m_listedAt.set_blank();
}

// Replaces the place tokens are read from and written to. Tokens already held in memory stay in
// use, so install a store before the first sign-in.
void OmGoogleService::set_token_store(std::unique_ptr<OmTokenStore> store)
{
    m_tokens = std::move(store);
}

void OmGoogleService::set_browser(BrowserFn fn)
{
    browser() = std::move(fn);
}

bool OmGoogleService::has_browser()
{
    return static_cast<bool>(browser());
}

void OmGoogleService::open_in_browser(const QUrl& url)
{
    if (browser()) {
        browser()(url);
    } else {
        omlog(OMLOC, "No browser is set up to open the sign-in page.");
    }
}

// Returns the host setting when it is usable, else the built-in default. Plain http is accepted
// for this machine alone, which allows a local test server; any other http address is logged and
// passed over.
std::string OmGoogleService::endpoint(const char* tag, const char* default_value)
{
    const std::string value = setting(tag);
    if (value.empty()) {
        return default_value;
    }
    const QUrl url(QString::fromStdString(value));
    const bool loopback = QHostAddress(url.host()).isLoopback() || url.host() == "localhost";
    if (url.isValid() && (url.scheme() == "https" || (url.scheme() == "http" && loopback)) &&
        !url.host().isEmpty()) {
        std::string clean = value;
        // Callers append paths that begin with a slash; a host ending in "//" loses both here, so
        // the joined address has no doubled slash.
        while (!clean.empty() && clean.back() == '/') {
            clean.pop_back();
        }
        return clean;
    }
    // Tokens must never travel in clear to another machine.
    omlog(OMLOC, "The setting %s is not an https address and is not used.", tag);
    return default_value;
}

std::string OmGoogleService::rest_url(const char* path)
{
    return endpoint(C_RestHostTag, C_DefaultRestHost) + path;
}

int OmGoogleService::initialise(const std::string& folder, const std::string& client_id,
                                const std::string& client_secret)
{
    const std::string last = setting(C_LastSyncTag);
    // The zero date stands for "never synced" and is used both when the setting is empty and when
    // it cannot be read.
    OmDate time = OmDateUtils::zero_date();
    if (!last.empty()) {
        time = read_instant(last);
        if (!time.is_ok()) {
            // The sync then starts as never done, and takes every change.
            omlog(OMLOC, "The setting %s holds no moment (\"%s\") and is not used.", C_LastSyncTag,
                  last.c_str());
            time = OmDateUtils::zero_date();
        }
    }
    OM_PROPAGATE(OmWebService::initialise(folder, time));
    // The built-in client is a "System" setting with the application's values
    // as defaults.
    const std::string id = setting(C_ClientIdTag);
    const std::string secret = setting(C_ClientSecretTag);
    // The id and the secret are chosen separately: a setting that is filled in wins over the
    // argument, so overriding the client takes both settings.
    m_clientId = id.empty() ? client_id : id;
    m_clientSecret = secret.empty() ? client_secret : secret;
    return OmErrC_ok;
}

bool OmGoogleService::is_available() const
{
    return !m_clientId.empty() && !m_clientSecret.empty();
}

bool OmGoogleService::is_connected() const
{
    return is_available() && is_authorised() && m_listedAt.is_ok();
}

bool OmGoogleService::download_in_progress() const
{
    // Until a first listing has completed, the transfer state is unknown and counts as in
    // progress. This test comes before the one for credentials, so a service without them also
    // answers true until then. upload_in_progress follows the same order.
    if (!m_listedAt.is_ok()) {
        return true;
    }
    if (!is_available()) {
        return false;
    }
    for (const OmWebFile* f : m_file) {
        if (f->is_downloading()) {
            return true;
        }
    }
    return false;
}

bool OmGoogleService::upload_in_progress() const
{
    if (!m_listedAt.is_ok()) {
        return true;
    }
    if (!is_available()) {
        return false;
    }
    for (const OmWebFile* f : m_file) {
        if (f->is_uploading()) {
            return true;
        }
    }
    return false;
}

int OmGoogleService::start()
{
    if (m_started) {
        return OmErrC_ok;
    }
    const int r = sign_in();
    OM_PROPAGATE(r);
    // okNotFinished means a refresh or a browser sign-in is under way. That is no failure, so
    // start() reports ok here; authorised() calls it again once the token arrives, and that call
    // goes on to the base class's start.
    if (r != OmErrC_ok) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(OmWebService::start());
    return OmErrC_ok;
}

int OmGoogleService::sign_in()
{
    // A token in memory is used without looking at the stored expiry. Otherwise both tokens are
    // loaded, and a missing token, an unreadable expiry or one already past leads to authorise,
    // which can use the refresh token just loaded.
    if (m_token.empty()) {
        m_token = m_tokens->read(C_AuthTokenTag);
        m_refreshToken = m_tokens->read(C_RefreshTokenTag);
        const std::string expires = setting(C_AuthExpiresTag);
        const OmDate expiry = expires.empty() ? OmDateUtils::blank_date() : read_instant(expires);
        if (m_token.empty() || !expiry.is_ok() || expiry < OmDateUtils::now()) {
            OM_PROPAGATE(authorise(true));
            return OmErrC_okNotFinished;
        }
    }
    m_oauth.setToken(QString::fromStdString(m_token));
    return OmErrC_ok;
}

void OmGoogleService::check_sign_in()
{
    if (m_token.empty()) {
        omhandle_error(sign_in(), 2);
    }
}

// With on false, forgets both tokens in memory and in the store. With on true, sets up the OAuth
// flow from scratch and starts a refresh or a browser sign-in; ok then means that the flow has
// begun, and its success is reported through authorised().
int OmGoogleService::authorise(bool on)
{
    if (!on) {
        m_token.clear();
        m_refreshToken.clear();
        // The expiry setting can stay behind: sign_in tests for an empty token first.
        m_tokens->write(C_AuthTokenTag, std::string());
        m_tokens->write(C_RefreshTokenTag, std::string());
        return OmErrC_ok;
    }
    // The scope is built from the REST host, so overriding that setting changes the scope asked
    // for as well.
    const std::string rest = endpoint(C_RestHostTag, C_DefaultRestHost);
    m_oauth.setScope(QString::fromStdString(rest + "/auth/drive.appdata"));
    m_oauth.setAuthorizationUrl(QUrl(
        QString::fromStdString(endpoint(C_AuthHostTag, C_DefaultAuthHost) + "/o/oauth2/auth")));
    m_oauth.setAccessTokenUrl(
        QUrl(QString::fromStdString(endpoint(C_TokenHostTag, C_DefaultTokenHost) + "/token")));
    m_oauth.setClientIdentifier(QString::fromStdString(m_clientId));
    m_oauth.setClientIdentifierSharedKey(QString::fromStdString(m_clientSecret));

    // Proof key for the code exchange: only this program, which knows the
    // verifier, can turn an intercepted code into tokens.
    m_codeVerifier = base64url(QByteArray::number(QRandomGenerator::system()->generate64()) +
                               QByteArray::number(QRandomGenerator::system()->generate64()) +
                               QByteArray::number(QRandomGenerator::system()->generate64()))
                         .toStdString();
    // The hash is taken over the encoded verifier text, exactly as it is later sent, not over the
    // digits beneath it. The server repeats this calculation to compare the two.
    const QByteArray challenge = base64url(QCryptographicHash::hash(
        QByteArray::fromStdString(m_codeVerifier), QCryptographicHash::Sha256));
    const QString verifier = QString::fromStdString(m_codeVerifier);
    const QString client_id = QString::fromStdString(m_clientId);
    const QString client_secret = QString::fromStdString(m_clientSecret);
    // The function runs at later stages of the flow, long after this method has returned, so it
    // captures copies rather than references to the locals.
    m_oauth.setModifyParametersFunction([challenge, verifier, client_id, client_secret](
                                            QAbstractOAuth::Stage stage, QVariantMap* params) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            // Google issues a refresh token for offline access, and asking for consent again makes
            // it issue one on repeated sign-ins too.
            params->insert("prompt", "consent");
            params->insert("access_type", "offline");
            params->insert("code_challenge", QString::fromLatin1(challenge));
            params->insert("code_challenge_method", "S256");
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            params->insert("code_verifier", verifier);
        } else if (stage == QAbstractOAuth::Stage::RefreshingAccessToken) {
            params->insert("client_id", client_id);
            params->insert("client_secret", client_secret);
        }
    });
    // authorise can run many times on the same m_oauth. Without dropping the earlier connection,
    // each run would add another, and one sign-in would open several browser pages.
    disconnect(&m_oauth, &QAbstractOAuth::authorizeWithBrowser, nullptr, nullptr);
    connect(&m_oauth, &QAbstractOAuth::authorizeWithBrowser, this,
            &OmGoogleService::open_in_browser);

    // The redirect listener answers this machine only, and a busy port is
    // reported instead of silently failing.
    m_oauth.setReplyHandler(nullptr);
    m_replyHandler.reset();
    m_replyHandler = std::make_unique<QOAuthHttpServerReplyHandler>(
        QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(m_redirectPort), nullptr);
    m_replyHandler->setCallbackPath("cb");
    if (!m_replyHandler->isListening()) {
        m_replyHandler.reset();
        return omreport_user(OmErrC_FileOpen, OmErrSev_Warning, OMLOC,
                             "The sign-in could not listen on port %d: it is in use.",
                             m_redirectPort);
    }
    m_oauth.setReplyHandler(m_replyHandler.get());
    // Removes the connection of an earlier run, so that one grant calls authorised() once.
    disconnect(&m_oauth, &QAbstractOAuth::granted, this, &OmGoogleService::authorised);
    connect(&m_oauth, &QAbstractOAuth::granted, this, &OmGoogleService::authorised);

    // A refresh token gets one attempt. If authorise runs again with m_refreshTried still set, it
    // falls through to the browser sign-in instead of repeating a refresh that brought no token.
    if (!m_refreshToken.empty() && !m_refreshTried) {
        // While the token is empty, remote_start sends no listing.
        m_token.clear();
        m_oauth.setRefreshToken(QString::fromStdString(m_refreshToken));
        m_oauth.refreshAccessToken();
        m_refreshTried = true;
        return OmErrC_ok;
    }
    m_token.clear();
    // The old refresh token must be cleared before the grant, because authorised() takes over a
    // new one just when m_refreshToken is empty.
    m_refreshToken.clear();
    m_tokens->write(C_AuthTokenTag, std::string());
    m_tokens->write(C_RefreshTokenTag, std::string());
    m_oauth.grant();
    return OmErrC_ok;
}

void OmGoogleService::store_tokens()
{
    m_tokens->write(C_AuthTokenTag, m_token);
    m_tokens->write(C_RefreshTokenTag, m_refreshToken);
    // The expiry is no secret and goes to the ordinary settings; sign_in compares it with the
    // current time on a later start.
    set_setting(C_AuthExpiresTag, instant_text(from_qdatetime(m_oauth.expirationAt())));
}

void OmGoogleService::authorised()
{
    m_token = m_oauth.token().toStdString();
    // After a refresh the token that was used is kept; after a browser sign-in the field is empty
    // and takes the newly granted one.
    if (m_refreshToken.empty()) {
        m_refreshToken = m_oauth.refreshToken().toStdString();
    }
    store_tokens();
    // A later expiry may use the refresh token again.
    m_refreshTried = false;
    // start() finds m_token filled, so sign_in hands it to m_oauth without a new flow. The signals
    // are held back when the outcome is 2 or higher.
    if (omhandle_error(start(), 2) < 2) {
        emit state_changed();
        emit service_approved();
    }
}

QNetworkRequest OmGoogleService::make_request(const std::string& address) const
{
    QNetworkRequest request{QUrl(QString::fromStdString(address))};
    request.setRawHeader("Authorization",
                         QByteArray("Bearer ") + QByteArray::fromStdString(m_token));
    return request;
}

// Sends a request carrying the bearer token and returns without waiting. A null content_type sets
// no such header. With a null done the caller connects the reply itself, as list_drive does;
// otherwise done receives the reply and must release it.
QNetworkReply* OmGoogleService::send_request(const char* verb, const std::string& address,
                                             const QByteArray& body, const char* content_type,
                                             void (OmGoogleService::*done)(QNetworkReply*))
{
    QNetworkRequest request = make_request(address);
    if (content_type != nullptr) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, content_type);
    }
    QNetworkReply* reply = m_network.sendCustomRequest(request, verb, body);
    if (done != nullptr) {
        // Naming this as the context ends the connection when the service is destroyed, so the
        // captured pointer is not used afterwards.
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, done] { (this->*done)(reply); });
    }
    return reply;
}

int OmGoogleService::remote_start()
{
    if (!m_token.empty()) {
        OM_PROPAGATE(list_drive());
    }
    return OmErrC_ok;
}

// Requests one page of the listing; an empty page_token asks for the first. A new request replaces
// the one in m_listReply, so a restarted listing drops the page still on its way.
int OmGoogleService::list_drive(const std::string& page_token)
{
    std::string address = rest_url(C_ListFiles);
    if (!page_token.empty()) {
        // The token is opaque text and may hold characters such as "+" or "=", which would change
        // meaning in a query if left unescaped.
        address += "&pageToken=" +
                   QUrl::toPercentEncoding(QString::fromStdString(page_token)).toStdString();
    }
    QNetworkReply* reply = send_request("GET", address, QByteArray(), nullptr, nullptr);
    if (m_listReply) {
        // abort() makes a running reply emit finished, so it is disconnected first. While paging,
        // the old reply is the page list_complete is still handling inside that reply's own
        // signal, hence deleteLater instead of delete.
        m_listReply->disconnect(this);
        m_listReply->abort();
        m_listReply->deleteLater();
    }
    m_listReply = reply;
    connect(reply, &QNetworkReply::finished, this, &OmGoogleService::list_complete);
    return OmErrC_ok;
}

void OmGoogleService::list_complete()
{
    QNetworkReply* reply = m_listReply;
    // Ignores a finished signal from a reply that a newer listing has replaced.
    if (reply == nullptr || reply != sender()) {
        return;
    }
    // Stays false while pages are outstanding and after a failed one; pull and push return
    // okNotFinished meanwhile.
    m_listed = false;
    if (reply->error() == QNetworkReply::ContentAccessDenied) {
        // The token was refused: forget it, also the stored copy, so that the
        // next sign-in refreshes or asks the user instead of reusing it.
        m_token.clear();
        m_tokens->write(C_AuthTokenTag, std::string());
        set_setting(C_AuthExpiresTag, std::string());
        // Permits one more refresh, so sign_in, which now finds no stored token, tries the refresh
        // token before it asks the user.
        m_refreshTried = false;
        omhandle_error(sign_in(), 2);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        reply->readAll();
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    const QJsonArray items = doc.object().value("items").toArray();
    // The drive lists a page at a time: the pass runs once the last page
    // is in, so no file of a later page is taken as missing remotely.
    const std::string next = doc.object().value("nextPageToken").toString().toStdString();
    // One look-up table per listing keeps the pass linear in the number of files.
    std::unordered_map<std::string, OmWebFile*> by_name;
    for (OmWebFile* f : m_file) {
        by_name.emplace(f->get_filename(), f);
    }
    for (const QJsonValue& v : items) {
        if (!v.isObject()) {
            continue;
        }
        const QJsonObject item = v.toObject();
        const std::string title = item.value("title").toString().toStdString();
        const std::string id = item.value("id").toString().toStdString();
        const OmDate modified = from_json_date(item.value("modifiedDate").toString());
        const bool trashed = item.value("explicitlyTrashed").toBool(false);
        const std::string download = item.value("downloadUrl").toString().toStdString();
        if (trashed || download.empty()) {
            continue;
        }
        if (!OmCFile::is_plain_name(title)) {
            // A remote title becomes a local path: only plain names.
            omlog(OMLOC, "Skipped the remote file \"%s\": not a plain file name.", title.c_str());
            continue;
        }
        // Drive titles need not be unique: two items with the same title update the same record,
        // in listing order.
        const auto known = by_name.find(title);
        OmWebFile* record = known != by_name.end() ? known->second : nullptr;
        if (record == nullptr) {
            record = new OmWebFile(OmFile(m_dir + "/" + title));
            m_file.push_back(record);
            // Entered in the table as well, so a second item with this title on the same page
            // finds the record. For a further page the table is rebuilt from m_file.
            by_name.emplace(title, record);
        }
        record->update_remote(id, modified);
    }
    if (!next.empty()) {
        omhandle_error(list_drive(next), 2);
        return;
    }
    m_listed = true;
    m_listedAt = OmDateUtils::now();
    ++m_listingCount;
    // The sync time is saved just when the pass did not fail; initialise reads it at the next
    // start, so a failed pass leaves the earlier time in force.
    if (omhandle_error(remote_complete(), 2) < 2) {
        set_setting(C_LastSyncTag, instant_text(OmDateUtils::now()));
    }
}

// Asks for the file's content. The answer is handled later from the event loop, so start_pull has
// marked the record before download_complete looks at it.
int OmGoogleService::pull(OmWebFile& file)
{
    if (!m_listed) {
        return OmErrC_okNotFinished;
    }
    const std::string id =
        QUrl::toPercentEncoding(QString::fromStdString(file.get_id())).toStdString();
    send_request("GET", rest_url(C_UpdateFile) + id + "?alt=media", QByteArray(), nullptr,
                 &OmGoogleService::download_complete);
    file.start_pull();
    emit state_changed();
    return OmErrC_ok;
}

void OmGoogleService::download_complete(QNetworkReply* reply)
{
    if (reply == nullptr) {
        emit state_changed();
        return;
    }
    if (reply->error() == QNetworkReply::NoError) {
        // The reply holds bare content, so the file's id is recovered from the request: a path
        // ending in "/files/abc" gives "abc", and the "?alt=media" query is not part of the path.
        const QString path = reply->request().url().path();
        const std::string id =
            QUrl::fromPercentEncoding(path.section('/', -1).toUtf8()).toStdString();
        OmWebFile* record = find_id(id);
        if (record != nullptr) {
            const QByteArray body = reply->readAll();
            if (omhandle_error(record->complete_pull(body.toStdString()), 2) >= 2) {
                reply->deleteLater();
                return;
            }
        }
    } else {
        // A refused or cut-off download writes nothing; the record stays
        // downloading.
        reply->readAll();
    }
    // Runs after failed downloads and unknown ids too, not just after a stored file.
    if (omhandle_error(remote_complete(), 2) < 2) {
        reply->deleteLater();
        emit state_changed();
    }
}

// A file without a drive id is first created from its metadata, and create_complete then sends the
// content; one with an id goes straight to upload. A file already uploading is left alone, so one
// push cannot overlap another.
int OmGoogleService::push(OmWebFile& file)
{
    if (!m_listed || file.is_uploading()) {
        return OmErrC_okNotFinished;
    }
    if (file.get_id().empty()) {
        const QString name = QString::fromStdString(file.get_filename());
        QJsonObject parent;
        parent.insert("id", "appDataFolder");
        QJsonObject body;
        body.insert("title", name);
        body.insert("originalFilename", name);
        // The new entry has no content yet, so its date is set a little before the local file's.
        // Should the upload break off, the drive's entry still reads as the older one;
        // update_metadata sends the true date at the end.
        body.insert("modifiedDate", to_json_date(file.get_modified() - OmDuration(1)));
        body.insert("createdDate", to_json_date(file.get_modified()));
        body.insert("parents", QJsonArray{parent});
        send_request("POST", rest_url(C_CreateFile),
                     QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json",
                     &OmGoogleService::create_complete);
    } else {
        OM_PROPAGATE(upload(file));
    }
    // Reached once the request is out; if the local file could not be read, upload's failure
    // returns earlier and the record is not marked as uploading.
    file.start_push();
    emit state_changed();
    return OmErrC_ok;
}

void OmGoogleService::create_complete(QNetworkReply* reply)
{
    step_named_files(reply, &OmGoogleService::upload_step);
}

// Runs the next step of a push on every file the drive's answer names; a step
// that fails for good ends the walk. Empty and failed replies only report.
void OmGoogleService::step_named_files(QNetworkReply* reply,
                                       int (OmGoogleService::*step)(OmWebFile&, const std::string&))
{
    if (reply == nullptr) {
        emit state_changed();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        discard(reply);
        return;
    }
    const QJsonObject item = QJsonDocument::fromJson(reply->readAll()).object();
    const std::string title = item.value("title").toString().toStdString();
    const std::string id = item.value("id").toString().toStdString();
    for (OmWebFile* f : m_file) {
        // Matching goes by title because a newly created file's record has no id until upload_step
        // stores it.
        if (f->get_filename() != title) {
            continue;
        }
        if (omhandle_error((this->*step)(*f, id), 2) >= 2) {
            reply->deleteLater();
            return;
        }
    }
    reply->deleteLater();
    emit state_changed();
}

// A created file takes the drive's id before its content goes up.
int OmGoogleService::upload_step(OmWebFile& file, const std::string& id)
{
    file.set_id(id);
    return upload(file);
}

// Runs when the content has arrived. The record counts as pushed once the metadata request is
// sent; update_complete merely releases that request's reply.
int OmGoogleService::metadata_step(OmWebFile& file, const std::string&)
{
    OM_PROPAGATE(update_metadata(file));
    file.mark_pushed();
    return OmErrC_ok;
}

int OmGoogleService::upload(OmWebFile& file)
{
    QFile local(QString::fromStdString(file.get_pathname()));
    if (!local.open(QIODevice::ReadOnly)) {
        // Never an empty body in place of the drive's copy.
        return omreport_user(OmErrC_FileCreate, OmErrSev_Warning, OMLOC,
                             "Could not read the file %s", file.get_pathname().c_str());
    }
    const QByteArray bytes = local.readAll();
    // readAll returns whatever it got before an error, so without this test a truncated file could
    // overwrite the drive's copy.
    if (local.error() != QFileDevice::NoError) {
        return omreport_user(OmErrC_FileCreate, OmErrSev_Warning, OMLOC,
                             "Could not read the file %s", file.get_pathname().c_str());
    }
    const std::string id =
        QUrl::toPercentEncoding(QString::fromStdString(file.get_id())).toStdString();
    // noChange stops the upload from stamping the drive's copy with the current time;
    // update_metadata sets the date from the local file afterwards.
    send_request("PUT",
                 rest_url(C_UploadFile) + id + "?uploadType=media&modifiedDateBehavior=noChange",
                 bytes, "application/octet-stream", &OmGoogleService::upload_complete);
    return OmErrC_ok;
}

void OmGoogleService::upload_complete(QNetworkReply* reply)
{
    step_named_files(reply, &OmGoogleService::metadata_step);
}

// Gives the drive's copy the local file's name and modification time, cut to milliseconds by
// to_json_date, so later listings report the local date rather than the time of the upload.
int OmGoogleService::update_metadata(OmWebFile& file)
{
    const QString name = QString::fromStdString(file.get_filename());
    QJsonObject body;
    body.insert("title", name);
    body.insert("originalFilename", name);
    body.insert("modifiedDate", to_json_date(file.get_modified()));
    const std::string id =
        QUrl::toPercentEncoding(QString::fromStdString(file.get_id())).toStdString();
    send_request("PUT", rest_url(C_UpdateFile) + id,
                 QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json",
                 &OmGoogleService::update_complete);
    return OmErrC_ok;
}

void OmGoogleService::update_complete(QNetworkReply* reply)
{
    if (reply == nullptr) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        discard(reply);
        return;
    }
    reply->deleteLater();
}

std::ostream& OmGoogleService::dump(std::ostream& os, int indent) const
{
    // Tokens and the client secret never appear in a dump.
    OmDump d("OmGoogleService", os, indent);
    d.write_heading("Base Class");
    OmWebService::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}
