/*
 * Keeps one process-wide set of hooks in a function-local static, built on first use; a reset
 * assigns fresh defaults to that same object, so references taken earlier stay valid.
 */
#include "omemailhooks.h"

#include <QUrl>

#include <iostream>

namespace
{

OmEmailHooks default_hooks()
{
    OmEmailHooks hooks;
    hooks.open_url = [](const QUrl& url) {
        std::cerr << "No desktop handler is installed to open " << url.scheme().toStdString()
                  << " links." << std::endl;
        return false;
    };
    return hooks;
}

} // namespace

OmEmailHooks& om_email_hooks()
{
    static OmEmailHooks hooks = default_hooks();
    return hooks;
}

void om_reset_email_hooks()
{
    om_email_hooks() = default_hooks();
}
