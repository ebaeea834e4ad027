/*
 * Asks the user for feedback by mail or through a store page, and decides when to ask unprompted.
 * check compares a due date kept as a system value with the present, moves it on, and only then
 * runs the dialog through start. The constructor builds the widgets first and then wires them, and
 * the three button slots all end the dialog with the same ok code. The logo is rescaled on showing
 * and on every resize.
 */
#include "omfeedbackqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include "LibComms/email/omemail.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The application's page on this platform's store: there is none here.
std::string app_store_link()
{
    return std::string();
}

// The name is copied into the label, so callers may pass the c_str() of a temporary, as section
// does.
QLabel* centred_label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// The stretches on both sides keep the button in the middle at its own width, at least 120 pixels.
// The row has no parent until the caller adds it to a layout, which then owns it.
QHBoxLayout* centred_button(QPushButton* button, const char* name)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(name);
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    button->setMinimumWidth(120);
    return row;
}

// A framed section of a centred text over a centred button; its widgets
// are named after the prefix ("emailFrame", "emailLabel", "emailButton").
QFrame* section(QWidget* parent, const std::string& prefix, const char* text,
                const char* button_text, QLabel*& label, QPushButton*& button)
{
    QFrame* frame = OmBarDialogQt::make_panel(parent, (prefix + "Frame").c_str());
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QString::fromStdString(prefix + "Layout"));
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    label = centred_label(frame, (prefix + "Label").c_str(), text);
    layout->addWidget(label);
    button = new QPushButton(button_text, frame);
    button->setObjectName(QString::fromStdString(prefix + "Button"));
    layout->addLayout(centred_button(button, (prefix + "ButtonLayout").c_str()));
    return frame;
}

// The stored format keeps day, month and year but no time, so five days from any hour of the 10th
// is stored as the 15th. Without a parameter store nothing is kept and the result is still ok.
int store_due(const char* expression)
{
    const OmDate due = OmDateUtils::read_date(expression, nullptr, nullptr);
    OmParam* param = omparam();
    if (param == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(param->set_system_value(OmFeedbackQt::C_FeedbackParam, due.to_string("%d-%b-%Y")));
    return OmErrC_ok;
}

} // namespace

// The key of the stored due date. With another text here the dates already stored would not be
// found, and check would begin again with the five days.
const char* const OmFeedbackQt::C_FeedbackParam = "FeedbackDate";

OmFeedbackQt::OmFeedbackQt(QWidget* parent) : OmBarDialogQt(parent)
{
    setup_ui();
    set_defaults(false);
}

void OmFeedbackQt::setup_ui()
{
    QVBoxLayout* outer = begin_bars("OmFeedbackQt", 344, 352, "Feedback");
    mainFrame = make_panel(this, "mainFrame");
    mainFrame->setStyleSheet("background: white;");
    outer->addWidget(mainFrame, 1);
    auto* main = new QVBoxLayout(mainFrame);
    main->setObjectName("verticalLayout_3");
    main->setSpacing(3);
    main->setContentsMargins(3, 3, 3, 3);
    auto* icons = new QHBoxLayout();
    icons->setObjectName("iconLayout");
    icons->addStretch();
    appIcon = new QLabel(mainFrame);
    appIcon->setObjectName("appIcon");
    appIcon->setMinimumSize(100, 100);
    appIcon->setPixmap(QPixmap(":/LibGui/images/64/Web.png"));
    appIcon->setAlignment(Qt::AlignCenter);
    appIcon->setMargin(2);
    icons->addWidget(appIcon);
    icons->addStretch();
    // Of the panel's items only this row has a stretch factor, so spare height goes to the icon
    // label, whose size set_icon reads.
    main->addLayout(icons, 1);
    main->addStretch();
    feedbackLabel = centred_label(mainFrame, "feedbackLabel", "We would love your feedback...");
    QFont big = feedbackLabel->font();
    big.setPointSize(22);
    big.setItalic(true);
    feedbackLabel->setFont(big);
    main->addWidget(feedbackLabel);
    main->addStretch();
    emailFrame = section(mainFrame, "email",
                         "If you need support, want to report a bug, or have a feature "
                         "request/suggestion, please email us.",
                         "Email", emailLabel, emailButton);
    main->addWidget(emailFrame);
    appStoreFrame = section(mainFrame, "appStore",
                            "Do you love using this app?   If you do, it would be awesome "
                            "if you could leave feedback on the App Store.",
                            "App Store", appStoreLabel, appStoreButton);
    main->addWidget(appStoreFrame);
    end_bars(outer);
}

void OmFeedbackQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    const QPixmap logo(QString::fromUtf8(omapplication().get_logo().c_str()));
    if (!logo.isNull()) {
        appIcon->setPixmap(logo);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmFeedbackQt::close_pressed, "Close this dialog.", true);
    // The unique connection keeps one click from running the slot twice if set_defaults is called
    // again. Qt supports it for member functions but not for lambdas.
    connect(emailButton, &QPushButton::clicked, this, &OmFeedbackQt::email_pressed,
            Qt::UniqueConnection);
    connect(appStoreButton, &QPushButton::clicked, this, &OmFeedbackQt::app_store_pressed,
            Qt::UniqueConnection);
}

int OmFeedbackQt::start(QWidget* parent)
{
    auto* dialog = new OmFeedbackQt(parent);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

// With no stored date this only starts the wait, and with setup_only a stored date is left as it
// is. Otherwise the dialog opens if the due date is strictly before now. Without a parameter store
// the date reads as empty, so the prompt never opens.
int OmFeedbackQt::check(QWidget* parent, bool setup_only)
{
    OmParam* param = omparam();
    const std::string stored = param != nullptr ? param->get_system_value(C_FeedbackParam) : "";
    if (stored.empty()) {
        OM_PROPAGATE(store_due("Now +5 Days"));
        return OmErrC_ok;
    }
    if (setup_only) {
        return OmErrC_ok;
    }
    const OmDate due = OmDateUtils::read_date(stored, nullptr, nullptr);
    if (!(due < OmDateUtils::now())) {
        return OmErrC_ok;
    }
    // Moved on before anything is shown: the user is not asked again for
    // eight months whatever happens to the dialog.
    OM_PROPAGATE(store_due("Now +8 Months"));
    OM_PROPAGATE(start(parent));
    return OmErrC_ok;
}

int OmFeedbackQt::update_display()
{
    if (app_store_link().empty()) {
        appStoreFrame->hide();
    }
    return OmErrC_ok;
}

void OmFeedbackQt::set_icon()
{
    // The shorter side of the label, held between 10 and 256: 300 by 120 gives 120, 400 by 300
    // gives 256, and a label with no height gives 10, so the logo is never scaled to an empty
    // size.
    const int side = std::max(10, std::min({appIcon->width(), appIcon->height(), 256}));
    const QPixmap logo(QString::fromUtf8(omapplication().get_logo().c_str()));
    if (!logo.isNull()) {
        // Scaling starts from the full logo each time, so repeated resizing does not blur it. A
        // logo that is not square is stretched into a square.
        appIcon->setPixmap(
            logo.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

void OmFeedbackQt::email_pressed()
{
    const OmApplication& app = omapplication();
    // The dialog closes whatever the mail program did with it.
    if (isomwarn(
            OmEmail::send(app.get_application() + " Feedback", app.get_email(), "", "", true))) {
        get_omerror()->clear_last_error();
    }
    dialog_done(OmErrC_ok, false);
}

void OmFeedbackQt::app_store_pressed()
{
    const std::string link = app_store_link();
    const OmScreenHooks& hooks = om_screen_hooks();
    // Without a link, or a hook to open it, the button just closes the dialog.
    if (!link.empty() && hooks.open_url) {
        hooks.open_url(link);
    }
    dialog_done(OmErrC_ok, false);
}

void OmFeedbackQt::close_pressed()
{
    dialog_done(OmErrC_ok, false);
}

void OmFeedbackQt::resizeEvent(QResizeEvent* event)
{
    OmDialogQt::resizeEvent(event);
    set_icon();
}

void OmFeedbackQt::showEvent(QShowEvent* event)
{
    OmDialogQt::showEvent(event);
    set_icon();
}

std::ostream& OmFeedbackQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFeedbackQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}
