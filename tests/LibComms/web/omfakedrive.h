// A loopback HTTP server for the tests: a small drive with its listing,
// downloads, creation, uploads and metadata, and a token endpoint; any
// answer can be replaced by an error or a cut-off body.
#pragma once

#include "tests/common/omtestutil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeRequest {
    QByteArray method;
    QByteArray target;                    // path and query as sent
    // accept lower-cases the names, so look them up as "content-length", whatever case the client
    // sent.
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

struct FakeReply {
    int status = 200;
    QByteArray body;
    QByteArray type = "application/json";
    bool cut = false; // promise more than is sent, then close
};

struct FakeItem {
    QString id;
    QString title;
    QString modified;
    bool trashed = false;
    // When false, the listing leaves out the downloadUrl. The content can still be fetched by its
    // id.
    bool downloadable = true;
    QByteArray content;
};

// Lives on the event loop of the thread that made it, so it answers only while that loop runs, for
// instance inside run_until. A test fills items and override first, lets the client work, then
// looks through requests. Every complete request is recorded before it is answered, including
// those that override replaces.
class FakeDrive : public QObject
{
public:
    FakeDrive()
    {
        // Port 0 lets the system pick a free port, which base() then reports, so tests running
        // side by side do not collide.
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    QString base() const { return QString("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    std::vector<FakeRequest> requests;
    std::vector<FakeItem> items;
    // Path prefix (method + " " + path) -> replacement reply.
    std::map<std::string, FakeReply> override;
    QMap<QString, QByteArray> uploaded; // id -> content
    // Also numbers the ids handed out: the first created file is new-1.
    int created = 0;
    // Counts pages and not whole listings; a page answered from override is not counted.
    int listings = 0;
    int page_size = 0; // items per listing page; 0 lists all on one

    // Requests whose method and target start with the given text.
    std::vector<FakeRequest> find(const QByteArray& prefix) const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest& r : requests) {
            // A plain prefix test, so a short prefix catches more: "GET /drive/v2/files" finds
            // downloads as well as listings, while a "?" at its end leaves only listings.
            if ((r.method + " " + r.target).startsWith(prefix)) {
                out.push_back(r);
            }
        }
        return out;
    }

private:
    void accept()
    {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            // One buffer per connection. It has to outlive this call, since a request may arrive
            // in several pieces, and it is deleted together with the socket on disconnect.
            auto* buffer = new QByteArray;
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                buffer->append(s->readAll());
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0) {
                    return;
                }
                FakeRequest r;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                // Splitting at the newline leaves a carriage return that trimmed() removes.
                // value() gives an empty text for a missing part, so a malformed first line ends
                // as a 404 and not as an index out of range.
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                r.method = first.value(0);
                r.target = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    // Only the first colon separates, so a Host value keeps its port. Lines
                    // without a name before the colon are passed over.
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0) {
                        r.headers[lines[i].left(colon).trimmed().toLower()] =
                            lines[i].mid(colon + 1).trimmed();
                    }
                }
                const int length = r.headers.value("content-length", "0").toInt();
                // The 4 is the blank line that ends the head. With the head ending at 60 and a
                // length of 11, the request is complete at 75 bytes; until then the next readyRead
                // goes on from the same buffer. A missing length counts as 0.
                if (buffer->size() < end + 4 + length) {
                    return;
                }
                r.body = buffer->mid(end + 4, length);
                buffer->clear();
                requests.push_back(r);
                respond(s, answer(r));
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                delete buffer;
                s->deleteLater();
            });
        }
    }

    FakeReply answer(const FakeRequest& r)
    {
        const std::string key = (r.method + " " + r.target).toStdString();
        // The map is sorted and the first matching prefix wins, so a shorter key hides a longer
        // one that begins with it. rfind from position 0 is a starts-with test.
        for (const auto& o : override) {
            if (key.rfind(o.first, 0) == 0) {
                return o.second;
            }
        }
        const QString target = QString::fromUtf8(r.target);
        const QString path = target.section('?', 0, 0);
        FakeReply reply;
        if (r.method == "POST" && path == "/token") {
            const QUrlQuery form(QString::fromUtf8(r.body));
            QJsonObject o{
                {"access_token", "tok-1"}, {"expires_in", 3600}, {"token_type", "Bearer"}};
            // Only the exchange of a code yields a refresh token. A refresh gets none, so the
            // client has to keep the one it has.
            if (form.queryItemValue("grant_type") == "authorization_code") {
                o.insert("refresh_token", "ref-1");
            }
            reply.body = QJsonDocument(o).toJson();
        } else if (r.method == "GET" && path == "/drive/v2/files" &&
                   QUrlQuery(target.section('?', 1)).queryItemValue("spaces") == "appDataFolder") {
            ++listings;
            // Pages of page_size items; the token names the first item of the next.
            const QString token = QUrlQuery(target.section('?', 1)).queryItemValue("pageToken");
            // The token is a "p" and an index. With five items and a page size of 2, the pages
            // cover 0 to 1, 2 to 3 and 4; they hand out p2 and p4, and the last carries no token.
            const int from = token.isEmpty() ? 0 : token.mid(1).toInt();
            const int count = static_cast<int>(items.size());
            const int to = page_size > 0 ? std::min(count, from + page_size) : count;
            QJsonArray list;
            for (int n = from; n < to; ++n) {
                const FakeItem& i = items[static_cast<std::size_t>(n)];
                QJsonObject o{{"title", i.title}, {"id", i.id}, {"modifiedDate", i.modified}};
                if (i.trashed) {
                    o.insert("explicitlyTrashed", true);
                }
                if (i.downloadable) {
                    o.insert("downloadUrl", base() + "/download/" + i.id);
                }
                list.append(o);
            }
            QJsonObject page{{"items", list}};
            if (to < count) {
                page.insert("nextPageToken", QString("p%1").arg(to));
            }
            reply.body = QJsonDocument(page).toJson();
        } else if (r.method == "GET" && path.startsWith("/drive/v2/files/")) {
            const QString id = path.section('/', -1);
            // An id that is not among the items is answered with 200 and an empty body.
            for (const FakeItem& i : items) {
                if (i.id == id) {
                    reply.body = i.content;
                }
            }
            reply.type = "application/octet-stream";
        } else if (r.method == "POST" && path == "/drive/v2/files") {
            const QJsonObject in = QJsonDocument::fromJson(r.body).object();
            const QString id = QString("new-%1").arg(++created);
            // Created files are not added to items. Their title is kept here so that the reply to
            // the later upload can repeat it.
            m_titles[id] = in.value("title").toString();
            reply.body = QJsonDocument(QJsonObject{{"title", m_titles[id]}, {"id", id}}).toJson();
        } else if (r.method == "PUT" && path.startsWith("/upload/drive/v2/files/")) {
            const QString id = path.section('/', -1);
            // The bytes go to uploaded only; the item's own content stays, so a later download
            // still gives the old text.
            uploaded[id] = r.body;
            for (const FakeItem& i : items) {
                if (i.id == id) {
                    m_titles[id] = i.title;
                }
            }
            reply.body =
                QJsonDocument(QJsonObject{{"title", m_titles.value(id)}, {"id", id}}).toJson();
        } else if (r.method == "PUT" && path.startsWith("/drive/v2/files/")) {
            reply.body = "{}";
        } else {
            reply.status = 404;
        }
        return reply;
    }

    static void respond(QTcpSocket* s, const FakeReply& reply)
    {
        const char* reason = reply.status == 200   ? "OK"
                             : reply.status == 403 ? "Forbidden"
                             : reply.status == 404 ? "Not Found"
                                                   : "Internal Server Error";
        // With cut set, a body of 4 bytes is announced as 104. The close that follows then reaches
        // the client as a broken transfer.
        const int promised = reply.body.size() + (reply.cut ? 100 : 0);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reason +
                          "\r\nContent-Type: " + reply.type +
                          "\r\nContent-Length: " + QByteArray::number(promised) +
                          "\r\nConnection: close\r\n\r\n";
        s->write(head + reply.body);
        s->flush();
        // Closes only after the written bytes have gone out. Each connection serves one request,
        // as the Connection header says.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, QString> m_titles;
};

// Runs the event loop until the condition holds or the limit passes.
inline bool run_until(const std::function<bool()>& condition, int ms = omtest::C_EventWaitMs)
{
    QElapsedTimer t;
    t.start();
    // A condition that already holds returns at once without handling any event. One that is
    // always false makes this a fixed delay during which the loop keeps running.
    while (!condition() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
}
