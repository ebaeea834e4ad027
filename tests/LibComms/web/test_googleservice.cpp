// The cloud-drive service against a loopback drive: sign-in with a proof key
// and the state check, token refresh, listing, downloads and uploads with
// their exact requests, refused and broken replies.
#include "LibComms/web/omgoogleservice.h"
#include "LibComms/web/omtokenstore.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/omfile.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "common/omtestsettings.h"
#include "omfakedrive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>

namespace
{
// The socket closes on return, so the port is free again but not reserved.
int free_port()
{
    QTcpServer s;
    s.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return s.serverPort();
}

std::string read_text(const std::string& path)
{
    // Binary mode keeps the line ends as written, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts one service between a loopback drive and a memory token store, with a fresh mirror folder
// for each test. The test itself plays the browser: the address the service wants opened lands in
// m_authUrl, and m_browser follows the redirect. Client and server share one event loop, so
// nothing moves on unless the test runs it.
class GoogleService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The mirror sits one level down so that a title escaping it would
        // land in this test's own folder, not in a shared one.
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("mirror"));
        // Sign-in, token and drive requests all go to the same fake, which tells them apart by
        // path.
        for (const char* tag : {OmGoogleService::C_AuthHostTag, OmGoogleService::C_TokenHostTag,
                                OmGoogleService::C_RestHostTag}) {
            omparam()->set_system_value(tag, m_drive.base().toStdString());
        }
        // Emptied before initialise, which reads the last sync time, so that no value from an
        // earlier test takes effect.
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, "");
        omparam()->set_system_value(OmGoogleService::C_LastSyncTag, "");
        auto store = std::make_unique<OmMemoryTokenStore>();
        // The pointer has to be taken before the move, which leaves store empty. The service owns
        // the object from then on.
        m_tokens = store.get();
        m_service.set_token_store(std::move(store));
        m_service.set_redirect_port(m_port);
        m_service.initialise(mirror(), "client-1", "secret-1");
        // The handler is static and captures this fixture, so it must not outlive it; TearDown
        // puts an empty one in its place.
        OmGoogleService::set_browser([this](const QUrl& url) { m_authUrl = url; });
    }

    // The port was free when it was chosen; a test running beside this one
    // may have taken it since, so a sign-in that cannot listen picks another.
    int sign_in_on_free_port()
    {
        // OmErrC_ok means signed in at once, and OmErrC_okNotFinished means that an answer is
        // still awaited. Anything else is taken for a busy port and tried again on a new one, at
        // most five times.
        int r = m_service.sign_in();
        for (int tries = 0; tries < 5 && r != OmErrC_ok && r != OmErrC_okNotFinished; ++tries) {
            m_port = free_port();
            m_service.set_redirect_port(m_port);
            r = m_service.sign_in();
        }
        return r;
    }
    void TearDown() override
    {
        OmGoogleService::set_browser([](const QUrl&) {});
    }

    // Signed in with a token that is still valid.
    void sign_in_directly()
    {
        // A stored token with an expiry still ahead is enough for sign_in to return OmErrC_ok at
        // once, with neither browser nor token request. Later requests carry tok-0, which tells it
        // from the tok-1 the fake hands out.
        m_tokens->write(OmGoogleService::C_AuthTokenTag, "tok-0");
        const OmDate later = OmDateUtils::now() + OmDuration(3600);
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, later.to_string("%D %T"));
        ASSERT_EQ(m_service.sign_in(), OmErrC_ok);
    }
    std::string mirror() const { return m_dir.filePath("mirror").toStdString(); }
    std::string path(const char* name) const { return mirror() + "/" + name; }

    // Members are built in this order and destroyed in reverse, so the service goes before the
    // drive it talks to, and the settings outlive both.
    TestSettings m_settings;
    QTemporaryDir m_dir;
    FakeDrive m_drive;
    int m_port = free_port();
    OmGoogleService m_service;
    // Not owned: it points into the store held by m_service and is valid only while the service
    // keeps that store.
    OmMemoryTokenStore* m_tokens = nullptr;
    QUrl m_authUrl;
    QNetworkAccessManager m_browser;
};
} // namespace

TEST_F(GoogleService, SignInUsesAProofKeyAndChecksTheState)
{
    ASSERT_EQ(sign_in_on_free_port(), OmErrC_okNotFinished);
    ASSERT_TRUE(m_authUrl.isValid());
    const QUrlQuery q(m_authUrl);
    EXPECT_EQ(m_authUrl.path(), "/o/oauth2/auth");
    EXPECT_EQ(q.queryItemValue("client_id"), "client-1");
    EXPECT_EQ(q.queryItemValue("prompt"), "consent");
    EXPECT_EQ(q.queryItemValue("access_type"), "offline");
    EXPECT_EQ(q.queryItemValue("code_challenge_method"), "S256");
    // The port is compared with m_port after signing in, because a retry may have changed it.
    // queryItemValue can leave characters percent-encoded, so the value is decoded first.
    EXPECT_EQ(QUrl::fromPercentEncoding(q.queryItemValue("redirect_uri").toUtf8()),
              QString("http://127.0.0.1:%1/cb").arg(m_port));
    const QString challenge = q.queryItemValue("code_challenge");
    const QString state = QUrl::fromPercentEncoding(q.queryItemValue("state").toUtf8());
    ASSERT_FALSE(challenge.isEmpty());
    ASSERT_FALSE(state.isEmpty());

    // A redirect with a foreign state is ignored: no token is asked for.
    QUrl wrong(QString("http://127.0.0.1:%1/cb").arg(m_port));
    wrong.setQuery("code=stolen&state=forged");
    QNetworkReply* r1 = m_browser.get(QNetworkRequest(wrong));
    run_until([&] { return r1->isFinished(); });
    // The extra 200 ms give a wrongly sent token request time to reach the drive before its
    // absence is checked.
    run_until([] { return false; }, 200);
    EXPECT_TRUE(m_drive.find("POST /token").empty());
    EXPECT_FALSE(m_service.is_authorised());

    QUrl good(QString("http://127.0.0.1:%1/cb").arg(m_port));
    QUrlQuery back;
    back.addQueryItem("code", "code-1");
    // Encoded again so that characters with a meaning in a query come back to the service
    // unchanged; the state has to match exactly.
    back.addQueryItem("state", QUrl::toPercentEncoding(state));
    good.setQuery(back);
    QNetworkReply* r2 = m_browser.get(QNetworkRequest(good));
    // This one wait covers the redirect, the token request that follows it and the reply that
    // brings the tokens.
    ASSERT_TRUE(run_until([&] { return m_service.is_authorised(); }));
    r2->deleteLater();
    r1->deleteLater();

    const std::vector<FakeRequest> token = m_drive.find("POST /token");
    // One request in all: the good redirect caused it and the forged one added nothing.
    ASSERT_EQ(token.size(), 1u);
    const QUrlQuery form(QString::fromUtf8(token[0].body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "authorization_code");
    const QByteArray verifier =
        QUrl::fromPercentEncoding(form.queryItemValue("code_verifier").toUtf8()).toUtf8();
    // With S256 the challenge is the SHA-256 of the verifier in URL-safe base64 without padding,
    // 43 characters for the 32 bytes. Computing it from the verifier in the token request proves
    // that both belong to the same sign-in.
    EXPECT_EQ(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
              challenge.toUtf8());
    // The tokens are in the secret store, never in the settings.
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_AuthTokenTag), "tok-1");
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_RefreshTokenTag), "ref-1");
    EXPECT_EQ(omparam()->get_system_value(OmGoogleService::C_AuthTokenTag), "");
    EXPECT_EQ(omparam()->get_system_value(OmGoogleService::C_RefreshTokenTag), "");
    EXPECT_EQ(m_settings.text().find("tok-1"), std::string::npos);
    EXPECT_EQ(m_settings.text().find("ref-1"), std::string::npos);
    EXPECT_TRUE(m_service.is_started());
    // The expiry is kept as the moment itself, its seconds since 1970.
    const std::string expires = omparam()->get_system_value(OmGoogleService::C_AuthExpiresTag);
    ASSERT_FALSE(expires.empty());
    EXPECT_EQ(expires.find_first_not_of("0123456789"), std::string::npos) << expires;
    // The fake grants 3600 seconds, so the stored moment must lie ahead of now.
    EXPECT_GT(std::stoll(expires), OmDateUtils::now().get_time_t());
}

TEST_F(GoogleService, StoredRefreshTokenIsUsedOnce)
{
    m_tokens->write(OmGoogleService::C_RefreshTokenTag, "ref-0");
    // Not finished, because the refresh is a network request whose answer comes only when the loop
    // runs.
    ASSERT_EQ(sign_in_on_free_port(), OmErrC_okNotFinished);
    ASSERT_TRUE(run_until([&] { return m_service.is_authorised(); }));
    const std::vector<FakeRequest> token = m_drive.find("POST /token");
    ASSERT_EQ(token.size(), 1u);
    const QUrlQuery form(QString::fromUtf8(token[0].body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "refresh_token");
    EXPECT_EQ(form.queryItemValue("refresh_token"), "ref-0");
    EXPECT_EQ(form.queryItemValue("client_id"), "client-1");
    EXPECT_EQ(form.queryItemValue("client_secret"), "secret-1");
    // Still unset, so the browser was never asked to open anything.
    EXPECT_FALSE(m_authUrl.isValid());
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_AuthTokenTag), "tok-1");
    // The reply to a refresh holds no new refresh token, so the old one has to survive.
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_RefreshTokenTag), "ref-0");
}

TEST_F(GoogleService, BusyRedirectPortIsReported)
{
    QTcpServer busy;
    // This socket listens until the test ends, so the port is certain to be taken when the service
    // tries it.
    ASSERT_TRUE(busy.listen(QHostAddress(QHostAddress::LocalHost), 0));
    m_service.set_redirect_port(busy.serverPort());
    EXPECT_TRUE(isomwarn(m_service.authorise(true)));
}

TEST_F(GoogleService, EndpointsAreHttpsOrLoopbackOnly)
{
    // Plain http to a host that is not loopback is refused, and the default given by the caller is
    // used in its place.
    omparam()->set_system_value("TestEndpoint", "http://drive.example.com");
    EXPECT_EQ(OmGoogleService::endpoint("TestEndpoint", "https://d"), "https://d");
    // An accepted https address loses its trailing slash, so a path can be appended without
    // doubling it.
    omparam()->set_system_value("TestEndpoint", "https://drive.example.com/");
    EXPECT_EQ(OmGoogleService::endpoint("TestEndpoint", "https://d"), "https://drive.example.com");
    // Loopback may use plain http, which is what lets the fixture's drive be reached at all.
    omparam()->set_system_value("TestEndpoint", "http://127.0.0.1:9");
    EXPECT_EQ(OmGoogleService::endpoint("TestEndpoint", "https://d"), "http://127.0.0.1:9");
}

TEST_F(GoogleService, ListDownloadCreateAndUpload)
{
    // Only r1 may end up in the mirror. The others are each held back for one reason: trashed,
    // without a download link, or a title that contains a path.
    m_drive.items = {
        {"r1", "remote.omp", "2026-03-01T10:00:00.000Z", false, true, "remote body\n"},
        {"r2", "trashed.omp", "2026-03-01T10:00:00.000Z", true, true, "x"},
        {"r3", "nolink.omp", "2026-03-01T10:00:00.000Z", false, false, "x"},
        {"r4", "../x", "2026-03-01T10:00:00.000Z", false, true, "hostile"},
        {"r5", "sub/x", "2026-03-01T10:00:00.000Z", false, true, "hostile"},
    };
    // The temporary stream closes at the end of this statement, so the times set next are not
    // changed by a late write. 1772359200 is 2026-03-01 10:00:00 UTC, the same moment as in the
    // listing.
    std::ofstream(path("local.omp")) << "local body\n";
    OmFile(path("local.omp"))
        .set_times(OmDate::from_time_t(1772359200, 0), OmDate::from_time_t(1772359200, 0));
    sign_in_directly();
    // True before any request went out: signed in but not yet listed already counts as
    // downloading.
    EXPECT_TRUE(m_service.download_in_progress());
    // The first pass lists; uploads wait for the listing.
    ASSERT_EQ(m_service.start(), OmErrC_ok);
    EXPECT_TRUE(m_drive.find("POST").empty());
    ASSERT_TRUE(run_until([&] { return om_file_exists(path("remote.omp")); }));
    // The first wait shows that the one good file has arrived, and this one that the service has
    // nothing more to fetch.
    ASSERT_TRUE(run_until([&] { return !m_service.download_in_progress(); }));

    const std::vector<FakeRequest> list = m_drive.find("GET /drive/v2/files?spaces=appDataFolder");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].headers.value("authorization"), "Bearer tok-0");
    ASSERT_EQ(m_drive.find("GET /drive/v2/files/r1?alt=media").size(), 1u);
    EXPECT_EQ(read_text(path("remote.omp")), "remote body\n");
    // The download takes over the drive's modification time and not the moment it was written.
    EXPECT_EQ(OmFile(path("remote.omp")).get_modified().get_time_t(), 1772359200);
    EXPECT_FALSE(om_file_exists(path("trashed.omp")));
    EXPECT_FALSE(om_file_exists(path("nolink.omp")));
    // Hostile titles are never written outside (or below) the mirror.
    EXPECT_FALSE(om_file_exists(mirror() + "/../x"));
    EXPECT_FALSE(om_file_exists(path("sub/x")));
    // The title "../x" must not be cut down to its last part and accepted as "x" either.
    EXPECT_EQ(m_service.find_file("x"), nullptr);
    EXPECT_TRUE(m_service.is_connected());

    // The next pass uploads the new local file: create, upload, metadata.
    ASSERT_EQ(m_service.update(), OmErrC_ok);
    // The metadata request is the last of the three, so once it is seen the create and upload
    // requests are recorded too. The prefix does not match the upload, whose path begins with
    // /upload.
    ASSERT_TRUE(run_until([&] { return m_drive.find("PUT /drive/v2/files/new-1").size() == 1; }));
    const std::vector<FakeRequest> create = m_drive.find("POST /drive/v2/files");
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].target, "/drive/v2/files");
    const QJsonObject c = QJsonDocument::fromJson(create[0].body).object();
    EXPECT_EQ(c.value("title").toString(), "local.omp");
    EXPECT_EQ(c.value("originalFilename").toString(), "local.omp");
    // The entry is created with a time one second before the file's own, and only the closing
    // metadata request sets 10:00:00. An entry whose content never arrived is therefore dated
    // older than the local file.
    EXPECT_EQ(c.value("modifiedDate").toString(), "2026-03-01T09:59:59.000Z");
    EXPECT_EQ(c.value("createdDate").toString(), "2026-03-01T10:00:00.000Z");
    EXPECT_EQ(c.value("parents").toArray().at(0).toObject().value("id").toString(),
              "appDataFolder");
    const std::vector<FakeRequest> up = m_drive.find("PUT /upload/drive/v2/files/new-1");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].target,
              "/upload/drive/v2/files/new-1?uploadType=media&modifiedDateBehavior=noChange");
    EXPECT_EQ(up[0].body, "local body\n");
    const QJsonObject m =
        QJsonDocument::fromJson(m_drive.find("PUT /drive/v2/files/new-1")[0].body).object();
    EXPECT_EQ(m.value("title").toString(), "local.omp");
    EXPECT_EQ(m.value("originalFilename").toString(), "local.omp");
    EXPECT_EQ(m.value("modifiedDate").toString(), "2026-03-01T10:00:00.000Z");
    EXPECT_EQ(m_service.find_file("local.omp")->get_state(), OmWebFile::E_InStep);
    EXPECT_FALSE(m_service.upload_in_progress());
}

TEST_F(GoogleService, ListingFollowsLaterPages)
{
    // Five items at two a page make three requests: the first without a token, then p2 and p4.
    m_drive.page_size = 2;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        m_drive.items.push_back(
            {"r" + n, "f" + n + ".omp", "2026-03-01T10:00:00.000Z", false, true, "body\n"});
    }
    sign_in_directly();
    ASSERT_EQ(m_service.start(), OmErrC_ok);
    // f4 stands alone on the last page, so its arrival shows that the listing was followed to the
    // end.
    ASSERT_TRUE(run_until([&] { return om_file_exists(path("f4.omp")); }));
    ASSERT_TRUE(run_until([&] { return !m_service.download_in_progress(); }));
    const std::vector<FakeRequest> list = m_drive.find("GET /drive/v2/files?spaces=appDataFolder");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].target, "/drive/v2/files?spaces=appDataFolder&pageToken=p2");
    EXPECT_EQ(list[2].target, "/drive/v2/files?spaces=appDataFolder&pageToken=p4");
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(om_file_exists(path(("f" + std::to_string(i) + ".omp").c_str()))) << i;
    }
    // Nothing listed on a later page is taken for a new local file.
    EXPECT_TRUE(m_drive.find("POST").empty());
}

TEST_F(GoogleService, RefusedListingClearsTheToken)
{
    sign_in_directly();
    // The "?" limits the replacement to listings; downloads have a "/" at that place in their
    // path.
    m_drive.override["GET /drive/v2/files?"] = FakeReply{403, "{}", "application/json", false};
    ASSERT_EQ(m_service.start(), OmErrC_ok);
    ASSERT_TRUE(run_until([&] { return !m_service.is_authorised(); }));
    // The refused token is not taken again from the store: the browser opens.
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_AuthTokenTag), "");
    ASSERT_TRUE(run_until([&] { return m_authUrl.isValid(); }));
}

TEST_F(GoogleService, FailedOrCutOffDownloadsWriteNothing)
{
    m_drive.items = {{"r1", "a.omp", "2026-03-01T10:00:00.000Z", false, true, "full body\n"}};
    // The first reply fails by its status. The second has status 200 but sends 4 of 104 promised
    // bytes, so the status alone must not decide that a download is good.
    for (const FakeReply& bad : {FakeReply{500, "oops", "text/plain", false},
                                 FakeReply{200, "full", "application/octet-stream", true}}) {
        m_drive.override["GET /drive/v2/files/r1"] = bad;
        // A new service for each reply, so that the state of a.omp does not carry over from the
        // round before.
        OmGoogleService s;
        s.set_token_store(std::make_unique<OmMemoryTokenStore>());
        s.initialise(mirror(), "client-1", "secret-1");
        s.set_redirect_port(m_port);
        OmMemoryTokenStore* tokens = nullptr;
        auto store = std::make_unique<OmMemoryTokenStore>();
        tokens = store.get();
        tokens->write(OmGoogleService::C_AuthTokenTag, "tok-0");
        // Replaces the empty store given before initialise with one that already holds a token, so
        // start needs no browser.
        s.set_token_store(std::move(store));
        const OmDate later = OmDateUtils::now() + OmDuration(3600);
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, later.to_string("%D %T"));
        ASSERT_EQ(s.start(), OmErrC_ok);
        // The drive still has the requests of the round before, so the wait is for the number to
        // grow and not for any match at all.
        const size_t before = m_drive.find("GET /drive/v2/files/r1").size();
        ASSERT_TRUE(
            run_until([&] { return m_drive.find("GET /drive/v2/files/r1").size() > before; }));
        // The request is recorded before its reply is handled; these 300 ms let the service deal
        // with the bad reply.
        run_until([] { return false; }, 300);
        EXPECT_FALSE(om_file_exists(path("a.omp")));
        ASSERT_NE(s.find_file("a.omp"), nullptr);
        // The file must not pass for in step when its content never came.
        EXPECT_EQ(s.find_file("a.omp")->get_state(), OmWebFile::E_Downloading);
    }
}

TEST_F(GoogleService, UnreadableLocalFileIsNeverUploadedEmpty)
{
    sign_in_directly();
    // No such file was ever written to the mirror, so reading it has to fail.
    OmWebFile gone{OmFile(path("gone.omp"))};
    gone.set_id("g1");
    // The warning has to come before any PUT goes out, because an empty body would replace the
    // content on the drive.
    EXPECT_TRUE(isomwarn(m_service.upload(gone)));
    run_until([] { return false; }, 100);
    EXPECT_TRUE(m_drive.find("PUT").empty());
}

TEST_F(GoogleService, LastSyncTimeIsReadBack)
{
    const OmDate now = OmDateUtils::now();
    // A date text with its zone, a different form from the plain seconds used further down; both
    // have to read back as the same moment.
    omparam()->set_system_value(OmGoogleService::C_LastSyncTag, now.to_string("%D %T %Z"));
    OmGoogleService s;
    s.set_token_store(std::make_unique<OmMemoryTokenStore>());
    ASSERT_EQ(s.initialise(mirror(), "id", "secret"), OmErrC_ok);
    EXPECT_EQ(s.get_last_sync().get_time_t(), now.get_time_t());
    EXPECT_TRUE(s.is_available());

    // The service keeps the moment as its seconds since 1970, which name it
    // exactly: 02:30 summer time on the morning Berlin's clocks go back.
    {
        omdatetest::TzScope berlin("Europe/Berlin");
        // 00:30 UTC is 02:30 summer time, and an hour later the clocks show 02:30 again in winter
        // time. A local time text could not tell the two apart, but the seconds can.
        const std::int64_t summer = omdatetest::calendar_utc(2027, 10, 31, 0, 30);
        omparam()->set_system_value(OmGoogleService::C_LastSyncTag, std::to_string(summer));
        OmGoogleService b;
        b.set_token_store(std::make_unique<OmMemoryTokenStore>());
        ASSERT_EQ(b.initialise(mirror(), "id", "secret"), OmErrC_ok);
        EXPECT_EQ(b.get_last_sync().get_time_t(), summer);
    }

    // Without a stored time every file counts as changed since the zero date.
    omparam()->set_system_value(OmGoogleService::C_LastSyncTag, "");
    OmGoogleService t;
    t.set_token_store(std::make_unique<OmMemoryTokenStore>());
    // An empty client id is no error for initialise; it only makes the service unavailable.
    ASSERT_EQ(t.initialise(mirror(), "", "secret"), OmErrC_ok);
    EXPECT_TRUE(t.get_last_sync().is_zero());
    EXPECT_FALSE(t.is_available());
}

// A stored moment of any text reads as a moment a date holds, or as none,
// and never throws: a setting is the user's file to edit. Each moment read
// is written back as the same seconds.
TEST_F(GoogleService, StoredMomentsOfAnyTextReadBackOrNot)
{
    // The first and last second a date holds (years -9999 to 99999), by the
    // proleptic Gregorian day count.
    auto days_from_civil = [](std::int64_t y, int m, int d) {
        // Counts years from March, so that January and February belong to the year before and a
        // leap day comes last in its year.
        y -= m <= 2;
        // Rounds down for negative years as well: -1 gives (-1 - 399) / 400 = -1, where plain
        // division would give 0. yoe then stays within 0 to 399.
        const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
        const std::int64_t yoe = y - era * 400;
        // Days since 1 March: that day itself gives 0, and 1 January gives (153 * 10 + 2) / 5 =
        // 306.
        const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // Moves day 0 to 1970-01-01. That date has era 4, yoe 369 and doy 306, so 584388 + 135080
        // - 719468 = 0.
        return era * 146097 + doe - 719468;
    };
    const std::int64_t first = days_from_civil(OmDate::C_MinYear, 1, 1) * 86400;
    // 86399 leads to the last second of the final day, so both limits are themselves valid.
    const std::int64_t last = days_from_civil(OmDate::C_MaxYear, 12, 31) * 86400 + 86399;
    // The rows test three separate limits: the range of a date, the range of 64 bits, and the form
    // of a number. first - 1 and last + 1 fit 64 bits easily and still name no moment. The seconds
    // count only where ok is true.
    const struct {
        std::string text;
        bool ok;
        std::int64_t seconds;
    } cases[] = {
        {"1799053200", true, 1799053200LL},
        {"0", true, 0},
        {"-1", true, -1},
        {std::to_string(first), true, first},
        {std::to_string(last), true, last},
        {std::to_string(first - 1), false, 0},
        {std::to_string(last + 1), false, 0},
        {"99999999999999999999", false, 0},
        {"-99999999999999999999", false, 0},
        {"9223372036854775807", false, 0},
        {"-9223372036854775808", false, 0},
        {"-", false, 0},
        {"--5", false, 0},
        {"5-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OmDate read;
        // Assigned inside the macro so that the result can be used below; a throw ends the test
        // with the text shown by the trace.
        ASSERT_NO_THROW(read = OmGoogleService::read_instant(c.text));
        ASSERT_EQ(read.is_ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(read.get_time_t(), c.seconds);
            EXPECT_EQ(OmGoogleService::instant_text(read), std::to_string(c.seconds));
        }
    }
    // Seconds across the whole range a date holds, and beyond it: the
    // oracle is the number itself.
    std::mt19937_64 random(117);
    // Reaches an eighth of the span past either end, so about a fifth of the draws lie outside and
    // both outcomes are met often. The sums stay far from the 64-bit limits, since the span is
    // only some 3.5 million million seconds.
    std::uniform_int_distribution<std::int64_t> any(first - (last - first) / 8,
                                                    last + (last - first) / 8);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t n = any(random);
        const bool inside = n >= first && n <= last;
        const OmDate read = OmGoogleService::read_instant(std::to_string(n));
        // Both directions count: a moment inside must be read, and one outside must be refused and
        // not moved to the nearest limit.
        ASSERT_EQ(read.is_ok(), inside) << n;
        if (inside) {
            ASSERT_EQ(OmGoogleService::instant_text(read), std::to_string(n));
        }
    }
    // A date text of an older setting is written back as its seconds, which
    // read as the same moment, even past the years of four digits.
    for (const char* older : {"17990(3199", "04/01/2027 09:00:00"}) {
        SCOPED_TRACE(older);
        const OmDate read = OmGoogleService::read_instant(older);
        // A text that names no moment is accepted here as well. One that does must reach a form
        // that no longer changes: written, read and written again, it stays the same.
        if (read.is_ok()) {
            const std::string text = OmGoogleService::instant_text(read);
            EXPECT_EQ(OmGoogleService::instant_text(OmGoogleService::read_instant(text)), text);
        }
    }
}

// A stored sync time that names no moment is not used: the service starts
// as never synced. A sign-in whose stored expiry names none signs in again.
TEST_F(GoogleService, ABadStoredMomentIsNotUsed)
{
    // Too large, without a digit, and too small.
    for (const char* bad : {"99999999999999999999", "-", "-99999999999999999999"}) {
        SCOPED_TRACE(bad);
        omparam()->set_system_value(OmGoogleService::C_LastSyncTag, bad);
        OmGoogleService s;
        s.set_token_store(std::make_unique<OmMemoryTokenStore>());
        ASSERT_NO_THROW(EXPECT_EQ(s.initialise(mirror(), "id", "secret"), OmErrC_ok));
        EXPECT_TRUE(s.get_last_sync().is_zero());

        // The token itself is present in every round, so only the unusable expiry can make the
        // service sign in again.
        m_tokens->write(OmGoogleService::C_AuthTokenTag, "tok-0");
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, bad);
        // Cleared so that the address of the round before cannot satisfy the check below.
        m_authUrl.clear();
        int r = OmErrC_ok;
        ASSERT_NO_THROW(r = sign_in_on_free_port());
        EXPECT_EQ(r, OmErrC_okNotFinished) << "signs in again";
        EXPECT_FALSE(m_authUrl.isEmpty());
        // Calls off the sign-in still waiting for its redirect, so that the next round does not
        // begin with one already open.
        m_service.authorise(false);
    }
}
