// The web synchronisation of the cloud drive's mirror folder with the drive's
// application-data space, and the OAuth 2.0 sign-in it needs.
#pragma once

#include "LibDate/date/omdate.h"
#include "omwebservice.h"

#include <QNetworkAccessManager>
#include <QOAuth2AuthorizationCodeFlow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class OmTokenStore;
class QNetworkReply;
class QOAuthHttpServerReplyHandler;
class QUrl;

class OmGoogleService : public OmWebService
{
    Q_OBJECT
public:
    explicit OmGoogleService(QObject* parent = nullptr);
    ~OmGoogleService() override;

    static OmGoogleService* instance();

    void set_defaults(bool all);

    int initialise(const std::string& folder, const std::string& client_id,
                   const std::string& client_secret);
    bool is_available() const;
    bool is_authorised() const { return !m_token.empty(); }
    bool is_connected() const;
    bool download_in_progress() const;
    bool upload_in_progress() const;

    int start() override;
    int sign_in();
    int authorise(bool on);

    // The first page of the listing; list_complete asks for the next ones.
    int list_drive(const std::string& page_token = std::string());
    int upload(OmWebFile& file);
    int update_metadata(OmWebFile& file);

    // Where the tokens are kept (the desktop's secret store by default).
    void set_token_store(std::unique_ptr<OmTokenStore> store);
    // Opens the authorisation page; the desktop layer sets the browser. An
    // empty function restores the default, which opens nothing and logs it.
    using BrowserFn = std::function<void(const QUrl&)>;
    static void set_browser(BrowserFn fn);
    static bool has_browser();
    // Hands the page to the browser that was set (logged when there is none).
    static void open_in_browser(const QUrl& url);
    // The loopback port the browser's redirect comes back to.
    void set_redirect_port(int port) { m_redirectPort = port; }
    const OmDate& get_listed_at() const { return m_listedAt; }
    // Successful listings received in this run (reports and measurements).
    int get_listing_count() const { return m_listingCount; }

    // An endpoint setting's value when it is https (or http to this
    // machine's loopback address), else its default.
    static std::string endpoint(const char* tag, const char* default_value);
    // A moment as the settings keep it (seconds since 1970), and read back:
    // seconds, or an older setting's date text. A text that names no moment
    // a date can hold (out of range, torn, empty) gives an invalid date,
    // never an exception.
    static std::string instant_text(const OmDate& date);
    static OmDate read_instant(const std::string& text);

    std::ostream& dump(std::ostream& os, int indent) const override;

    static const char* const C_AuthTokenTag;
    static const char* const C_AuthExpiresTag;
    static const char* const C_RefreshTokenTag;
    static const char* const C_LastSyncTag;
    static const char* const C_ClientIdTag;
    static const char* const C_ClientSecretTag;
    static const char* const C_AuthHostTag;
    static const char* const C_TokenHostTag;
    static const char* const C_RestHostTag;
    static const char* const C_DefaultAuthHost;
    static const char* const C_DefaultTokenHost;
    static const char* const C_DefaultRestHost;
    static const char* const C_ListFiles;
    static const char* const C_CreateFile;
    static const char* const C_UpdateFile;
    static const char* const C_UploadFile;
    static constexpr int C_RedirectPort = 8080;

signals:
    void service_approved();
    void state_changed();

public slots:
    void check_sign_in();
    void authorised();
    void list_complete();
    void create_complete(QNetworkReply* reply);
    void upload_complete(QNetworkReply* reply);
    void update_complete(QNetworkReply* reply);
    void download_complete(QNetworkReply* reply);

protected:
    int push(OmWebFile& file) override;
    int pull(OmWebFile& file) override;
    int remote_start() override;

private:
    QNetworkRequest make_request(const std::string& address) const;
    QNetworkReply* send_request(const char* verb, const std::string& address,
                                const QByteArray& body, const char* content_type,
                                void (OmGoogleService::*done)(QNetworkReply*));
    void store_tokens();
    void step_named_files(QNetworkReply* reply,
                          int (OmGoogleService::*step)(OmWebFile&, const std::string&));
    int upload_step(OmWebFile& file, const std::string& id);
    int metadata_step(OmWebFile& file, const std::string& id);
    static std::string rest_url(const char* path);

    std::string m_clientId;
    std::string m_clientSecret;
    std::string m_token;
    std::string m_refreshToken;
    bool m_refreshTried = false;
    OmDate m_listedAt;
    QNetworkAccessManager m_network;
    QOAuth2AuthorizationCodeFlow m_oauth;
    std::unique_ptr<QOAuthHttpServerReplyHandler> m_replyHandler;
    QPointer<QNetworkReply> m_listReply;
    std::unique_ptr<OmTokenStore> m_tokens;
    std::string m_codeVerifier;
    int m_redirectPort = C_RedirectPort;
    int m_listingCount = 0;
};
