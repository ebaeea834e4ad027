// The one screen service e-mail needs: handing a "mailto:" link to the
// desktop, which opens the user's mail program with the message filled in.
// The toolkit application installs QDesktopServices::openUrl here at start-up
// (it needs Qt Gui, which this library does not link); tests install a
// recorder. The default opens nothing, says so on standard error and answers
// false.
#pragma once

#include <functional>

class QUrl;

struct OmEmailHooks {
    // Opens the link; false when it could not be handed on.
    std::function<bool(const QUrl& url)> open_url;
};

// The installed hooks; replace members to install, reset to restore.
OmEmailHooks& om_email_hooks();
void om_reset_email_hooks();
