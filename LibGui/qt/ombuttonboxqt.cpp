/*
 * Lays out a row of buttons and routes their clicks. The stretch added first pushes later buttons
 * to the right, and the help button is put in front of it, which gives help, gap, OK, Cancel. OK
 * and Cancel call slots that the caller names as strings, while help goes through show_intro to
 * the application's help hook, for the window that add_help recorded last.
 */
#include "ombuttonboxqt.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibGui/base/omwindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

OmButtonBoxQt::OmButtonBoxQt(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(6);
    m_layout->addStretch(1);
}

OmButtonBoxQt::~OmButtonBoxQt() = default;

OmButtonBoxQt* OmButtonBoxQt::set_link(OmButtonBoxQt* other)
{
    m_link = other;
    // One of the two rows is hidden: the other on the desktop, this one on mobile. Passing null
    // clears the link but does not show a hidden row again.
    if (other != nullptr) {
        if (OmWindow::is_mobile()) {
            hide();
        } else {
            other->hide();
        }
    }
    return this;
}

QPushButton* OmButtonBoxQt::add_button(const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, this);
    b->setToolTip(tip);
    m_layout->addWidget(b);
    return b;
}

std::pair<QPushButton*, QPushButton*>
OmButtonBoxQt::add_okcancel(const char* ok_slot, const char* cancel_slot, QObject* receiver)
{
    m_ok = add_button(OmWindow::is_mobile() ? "Done" : "Ok",
                      "Save your changes and close this screen.");
    m_cancel = add_button("Cancel", "Throw away the changes and close this screen.");
    m_ok->setObjectName("okButton");
    m_cancel->setObjectName("cancelButton");
    if (!OmWindow::is_mobile()) {
        m_ok->setDefault(true);
        m_ok->setAutoDefault(true);
    }
    if (receiver != nullptr) {
        // The slot is looked up by its text at run time, so a misspelt name compiles and fails
        // only when connecting. A null or empty name leaves the button unconnected.
        if (ok_slot != nullptr && *ok_slot != '\0') {
            connect(m_ok, SIGNAL(clicked()), receiver, ok_slot);
        }
        if (cancel_slot != nullptr && *cancel_slot != '\0') {
            connect(m_cancel, SIGNAL(clicked()), receiver, cancel_slot);
        }
    }
    return {m_ok, m_cancel};
}

QPushButton* OmButtonBoxQt::add_help(OmWindow* window, const std::string& page,
                                     const std::string& summary)
{
    if (window != nullptr) {
        window->set_manual(page, summary);
    }
    // Replaced on each call, although the button is made once: show_intro reads it at the click,
    // so no new connection is needed.
    m_window = window;
    if (m_help == nullptr) {
        m_help = new QPushButton(this);
        m_help->setObjectName("helpButton");
        const QString image = ":/LibGui/images/32/Help.png";
        // Without the image resources linked in, the button says what it does.
        if (QFile::exists(image)) {
            m_help->setIcon(QIcon(image));
        } else {
            m_help->setText("Help");
        }
        m_help->setToolTip("Show help for this page.");
        m_help->setShortcut(QKeySequence("F1"));
        m_layout->insertWidget(0, m_help);
        connect(m_help, &QPushButton::clicked, this, &OmButtonBoxQt::show_intro);
    }
    return m_help;
}

void OmButtonBoxQt::show_intro()
{
    if (m_window != nullptr) {
        const OmScreenHooks& hooks = om_screen_hooks();
        if (hooks.show_help) {
            hooks.show_help(m_window->get_manual());
        }
    }
}
