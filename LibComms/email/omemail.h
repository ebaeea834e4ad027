// Sends e-mail through the desktop's mail program (a "mailto:" link) or the
// local mail agent ("sendmail", fed the message on its standard input), and
// takes stored messages apart. The error report, feedback and prayer e-mail
// dialogs send through it.
//
// Header values (sender, recipient, subject) holding a line break are
// refused, so no text can add headers or recipients. The agent gets the
// recipients as arguments, never from the message's headers.
#pragma once

#include <string>

class OmDate;
class QStringList;
class QUrl;

class OmEmail
{
public:
    OmEmail() = default;

    // Through the desktop when desktop is set, else through the agent.
    static int send(const std::string& subject, const std::string& to, const std::string& body,
                    const std::string& from, bool desktop);
    static int send_desktop(const std::string& subject, const std::string& to,
                            const std::string& body);
    static int send_agent(const std::string& subject, const std::string& to,
                          const std::string& body, const std::string& from);
    // The last message the agent took.
    static std::string get_last_email() { return m_lastEmail; }

    // The link handed to the desktop: each value percent-encoded on its own.
    static QUrl make_mailto(const std::string& subject, const std::string& to,
                            const std::string& body);
    // The message handed to the agent: headers, a blank line, the body; the
    // body is declared UTF-8 (HTML when it holds "<html").
    static std::string make_message(const std::string& subject, const std::string& to,
                                    const std::string& body, const std::string& from);
    // The agent's arguments: the sender after "-f", then the recipients'
    // addresses after "--".
    static QStringList make_agent_arguments(const std::string& to, const std::string& from);

    // The file's lines joined with nothing between them.
    static int read_email_file(const std::string& file_name, std::string& text);
    // "Given Names" Family <address>: the names and the address.
    static int split_address(const std::string& full, std::string& first, std::string& last,
                             std::string& address);
    // The headers To, From, Subject and Date and the plain-text body
    // (appended to body) of a message.
    static int parse(const std::string& text, std::string& to, std::string& from,
                     std::string& subject, OmDate& date, std::string& body);

    // How long the agent may take to start and to finish; tests shorten it.
    static void set_agent_timeout(int ms) { m_agentTimeoutMs = ms; }
    static const int C_AgentTimeoutMs = 30000;
    static const char* const C_Agent;

private:
    static std::string m_lastEmail;
    static int m_agentTimeoutMs;
};
