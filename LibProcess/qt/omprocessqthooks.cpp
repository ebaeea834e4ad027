/*
 * Keeps one set of callbacks for the whole program, built with defaults at the first request.
 * Callers receive a reference to it, so a replaced member takes effect at the next use.
 */
#include "omprocessqthooks.h"

#include <QMessageBox>

#include <iostream>

namespace
{

OmProcessQtHooks default_hooks()
{
    OmProcessQtHooks hooks;
    hooks.information = [](const std::string& title, const std::string& text, QWidget*) {
        std::cerr << title << ": " << text << std::endl;
    };
    hooks.select = [](const std::string& title, const std::string& text,
                      const std::vector<std::string>&, QWidget*,
                      std::function<void(const std::string&)>) {
        std::cerr << title << ": " << text << " (no choice box is installed)" << std::endl;
    };
    hooks.restore_geometry = [](QWidget&) {};
    hooks.store_geometry = [](const QWidget&) {};
    return hooks;
}

} // namespace

OmProcessQtHooks& om_process_qt_hooks()
{
    static OmProcessQtHooks hooks = default_hooks();
    return hooks;
}

void om_reset_process_qt_hooks()
{
    // Assigns all members at once, so each installed hook is lost, not just the last one.
    om_process_qt_hooks() = default_hooks();
}

void om_process_plain_information(const std::string& title, const std::string& text,
                                  QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromStdString(title),
                                QString::fromStdString(text), QMessageBox::Ok, parent);
    box->setObjectName("OmProcessInformation");
    // Qt would otherwise guess the format, and output holding "<b>" could be drawn as bold text.
    box->setTextFormat(Qt::PlainText);
    // No pointer is kept here, so the box has to delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
