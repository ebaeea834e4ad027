// Screen services the process dialog uses that belong to the widget
// framework (message box, choice box, stored window geometry). The toolkit
// application installs the real ones; the defaults need nothing of it: the
// message goes to standard error, no choice is made (the command keeps
// waiting until it is cancelled), and geometry is neither restored nor stored.
// Tests install recorders.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

struct OmProcessQtHooks {
    // An information box. The text is plain text (it may be a child's
    // output): the box must not read it as markup.
    std::function<void(const std::string& title, const std::string& text, QWidget* parent)>
        information;
    // A choice among the options; the chosen one is handed to answer, now or
    // later, or never when the box is dismissed.
    std::function<void(const std::string& title, const std::string& text,
                       const std::vector<std::string>& options, QWidget* parent,
                       std::function<void(const std::string& choice)> answer)>
        select;
    std::function<void(QWidget& window)> restore_geometry;
    std::function<void(const QWidget& window)> store_geometry;
};

// The installed hooks; replace members to install, reset to restore.
OmProcessQtHooks& om_process_qt_hooks();
void om_reset_process_qt_hooks();

// An information box that shows its text as plain text, opened without
// blocking and deleted when closed; installable as the information hook.
void om_process_plain_information(const std::string& title, const std::string& text,
                                  QWidget* parent);
