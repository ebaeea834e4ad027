#include "omemail.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "omemailhooks.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <fstream>

std::string OmEmail::m_lastEmail;
int OmEmail::m_agentTimeoutMs = OmEmail::C_AgentTimeoutMs;
const char* const OmEmail::C_Agent = "sendmail";

namespace
{

// A header value with a line break would end its header line and start others.
int om_check_header(const char* what, const std::string& value)
{
    if (value.find_first_of("\r\n") != std::string::npos) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "The %s of the mail holds a line break; the mail was not sent.", what);
    }
    return OmErrC_ok;
}

bool om_is_ascii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// A subject with non-ASCII characters as encoded words, each within the line
// limit and never splitting a character.
std::string om_encode_subject(const std::string& subject)
{
    if (om_is_ascii(subject)) {
        return subject;
    }
    std::string result;
    std::string piece;
    auto flush = [&] {
        if (piece.empty()) {
            return;
        }
        if (!result.empty()) {
            result += "\n ";
        }
        result +=
            "=?UTF-8?B?" +
            QByteArray(piece.data(), static_cast<int>(piece.size())).toBase64().toStdString() +
            "?=";
        piece.clear();
    };
    for (std::size_t i = 0; i < subject.size();) {
        std::size_t n = 1;
        while (i + n < subject.size() &&
               (static_cast<unsigned char>(subject[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        if (piece.size() + n > 45) {
            flush();
        }
        piece.append(subject, i, n);
        i += n;
    }
    flush();
    return result;
}

QByteArray om_encode(const std::string& value, const QByteArray& keep = QByteArray())
{
    return QUrl::toPercentEncoding(QString::fromStdString(value), keep);
}

// The recipients of a header value: split at commas outside quotes and angle
// brackets, each reduced to its address.
std::vector<std::string> om_recipients(const std::string& to)
{
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    bool angled = false;
    for (const char c : to) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '<' && !quoted) {
            angled = true;
        } else if (c == '>' && !quoted) {
            angled = false;
        }
        if (c == ',' && !quoted && !angled) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    std::vector<std::string> addresses;
    for (const std::string& p : pieces) {
        std::string first;
        std::string last;
        std::string address;
        OmEmail::split_address(p, first, last, address);
        om_elim_whitespace(address, false, false, true, true);
        if (!address.empty()) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

bool om_begins(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

int OmEmail::send(const std::string& subject, const std::string& to, const std::string& body,
                  const std::string& from, bool desktop)
{
    if (desktop) {
        OM_PROPAGATE(send_desktop(subject, to, body));
    } else {
        OM_PROPAGATE(send_agent(subject, to, body, from));
    }
    return OmErrC_ok;
}

QUrl OmEmail::make_mailto(const std::string& subject, const std::string& to,
                          const std::string& body)
{
    const QByteArray text = "mailto:" + om_encode(to, "@,+") + "?Subject=" + om_encode(subject) +
                            "&body=" + om_encode(body);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

int OmEmail::send_desktop(const std::string& subject, const std::string& to,
                          const std::string& body)
{
    OM_PROPAGATE(om_check_header("recipient", to));
    OM_PROPAGATE(om_check_header("subject", subject));
    const QUrl url = make_mailto(subject, to, body);
    const auto& open = om_email_hooks().open_url;
    if (!open || !open(url)) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "Could not hand the mail to the desktop's mail program.");
    }
    return OmErrC_ok;
}

std::string OmEmail::make_message(const std::string& subject, const std::string& to,
                                  const std::string& body, const std::string& from)
{
    const bool html = body.find("<html") != std::string::npos;
    std::string message = "From: " + from + "\n";
    message += "To: " + to + "\n";
    message += "Subject: " + om_encode_subject(subject) + "\n";
    message += "Mime-Version: 1.0\n";
    message += std::string("Content-type: ") + (html ? "text/html" : "text/plain") +
               "; charset=\"utf-8\"\n";
    message += "Content-Transfer-Encoding: 8bit\n";
    message += "\n";
    message += body;
    return message;
}

QStringList OmEmail::make_agent_arguments(const std::string& to, const std::string& from)
{
    // -i: a line holding only "." is part of the body, not its end.
    QStringList args{"-i"};
    if (!from.empty()) {
        args << "-f" << QString::fromStdString(from);
    }
    args << "--";
    for (const std::string& a : om_recipients(to)) {
        args << QString::fromStdString(a);
    }
    return args;
}

int OmEmail::send_agent(const std::string& subject, const std::string& to, const std::string& body,
                        const std::string& from)
{
    OM_PROPAGATE(om_check_header("sender", from));
    OM_PROPAGATE(om_check_header("recipient", to));
    OM_PROPAGATE(om_check_header("subject", subject));
    const QStringList args = make_agent_arguments(to, from);
    if (args.back() == "--") {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "The mail has no recipient.");
    }
    const std::string message = make_message(subject, to, body, from);
    QProcess agent;
    agent.start(C_Agent, args, QIODevice::ReadWrite);
    if (!agent.waitForStarted(m_agentTimeoutMs)) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "Could not run email agent.");
    }
    agent.write(message.c_str());
    agent.closeWriteChannel();
    if (!agent.waitForFinished(m_agentTimeoutMs)) {
        agent.kill();
        agent.waitForFinished(1000);
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "Could not run email agent.");
    }
    if (agent.exitStatus() != QProcess::NormalExit || agent.exitCode() != 0) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "The email agent did not take the mail (exit code %d).",
                             agent.exitCode());
    }
    m_lastEmail = message;
    return OmErrC_ok;
}

int OmEmail::read_email_file(const std::string& file_name, std::string& text)
{
    text.clear();
    std::ifstream in(file_name, std::ios::binary);
    if (!in) {
        return omreport_user(OmErrC_FileRead, OmErrSev_Warning, OMLOC, "Could not open %s to read",
                             file_name.c_str());
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        text += line;
    }
    return OmErrC_ok;
}

int OmEmail::split_address(const std::string& full, std::string& first, std::string& last,
                           std::string& address)
{
    first.clear();
    last.clear();
    address.clear();
    std::string name;
    bool inside = false;
    bool found = false;
    for (const char c : full) {
        if (c == '<') {
            inside = true;
            found = true;
        } else if (c == '>') {
            inside = false;
        } else if (inside) {
            address += c;
        } else if (c != '"') {
            name += c;
        }
    }
    if (!found) {
        address = name;
        return OmErrC_ok;
    }
    std::vector<std::string> words = om_tokenise(name, ' ');
    if (words.size() >= 2) {
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (!first.empty()) {
                first += ' ';
            }
            first += words[i];
        }
    }
    if (!words.empty()) {
        last = words.back();
    }
    return OmErrC_ok;
}

int OmEmail::parse(const std::string& text, std::string& to, std::string& from,
                   std::string& subject, OmDate& date, std::string& body)
{
    std::vector<std::string> lines = om_tokenise(text, '\n');
    if (lines.size() < 2) {
        lines = om_tokenise(text, '\r');
    }
    enum { E_Headers, E_Text, E_BetweenParts } phase = E_Headers;
    std::string boundary;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line;
        for (const char c : lines[i]) {
            if (c != '\r' && c != '\n') {
                line += c;
            }
        }
        const std::string next = i + 1 < lines.size() ? lines[i + 1] : std::string();
        switch (phase) {
        case E_Headers:
            if (om_begins(line, "Subject: ")) {
                subject = line.substr(9);
            } else if (om_begins(line, "From: ")) {
                from = line.substr(6);
            } else if (om_begins(line, "To: ")) {
                to = line.substr(4);
            } else if (om_begins(line, "Date: ")) {
                date = OmDateUtils::read_date(line.substr(6), nullptr, nullptr);
            } else if (om_begins(line, "Content-Type: multipart")) {
                const std::size_t at = next.find("boundary=\"");
                if (next.find("boundary=") != std::string::npos && at != std::string::npos) {
                    boundary = next.substr(at + 10);
                    if (!boundary.empty()) {
                        boundary.pop_back();
                    }
                }
            } else if (om_begins(line, "Content-Length")) {
                phase = boundary.empty() ? E_Text : E_BetweenParts;
            }
            break;
        case E_Text:
            if (!boundary.empty() && line.find(boundary) != std::string::npos) {
                phase = E_BetweenParts;
            } else {
                body += line + "\n";
            }
            break;
        case E_BetweenParts:
            if (line.find(boundary) != std::string::npos &&
                next.find("Content-Type: text/plain") != std::string::npos) {
                i += 2;
                phase = E_Text;
            }
            break;
        }
    }
    return OmErrC_ok;
}
