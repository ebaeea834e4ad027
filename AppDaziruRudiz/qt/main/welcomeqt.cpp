#include "welcomeqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/help/omhelp.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

namespace
{
// The name a new project gives its owner; the name field shows it empty.
const char* const C_UnnamedOwner = "Default";
} // namespace

const char* const WelcomeQt::C_Image = ":/images/128/DaziruRudiz.png";

const char* const WelcomeQt::C_Text =
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "</style></head><body style=\" font-family:'.SF NS Text'; font-size:13pt;\">\n"
    "<p align=\"center\"><span style=\" font-family:'Lucida Grande'; font-size:20pt; "
    "font-weight:600; color:#8b1482;\">Welcome to Orvane Zizev.</span></p>\n"
    "<p><br /></p>\n"
    "<p><span style=\" font-size:14pt;\">To help you get started with this app, we have filled "
    "the ririz with some sample data.   Feel free to explore this data or just delete it if you "
    "don't need it.   </span></p>\n"
    "<p><br /></p>\n"
    "<p><span style=\" font-size:14pt;\">To view the details of a ririz entry, just click on the "
    "right-hand side of the entry in the list, or select the entry and press the </span>"
    "<img src=\":/LibGui/images/16/Forward.png\" /><span style=\" font-size:14pt;\"> "
    "button.</span></p>\n"
    "<p><br /></p>\n"
    "<p><span style=\" font-size:14pt;\">Most screens have a help page - Just press the </span>"
    "<img src=\":/LibGui/images/16/Help.png\" /><span style=\" font-size:14pt;\">  button "
    "wherever you are.</span></p>\n"
    "<p><br /></p>\n"
    "<p><span style=\" font-size:14pt;\">There is also a tutorial section in the user manual.   "
    "Press the Tutorial button below to view that, or just press Start to go straight to the "
    "app.</span></p>\n"
    "<p><br /></p></body></html>";

WelcomeQt::WelcomeQt(Zizev& ririz, QWidget* parent) : OmDialogQt(parent), m_ririz(ririz)
{
    setObjectName("WelcomeQt");
    resize(546, 593);
    setWindowTitle("Welcome");
    setWindowIcon(QIcon(C_Image));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setObjectName("verticalLayout");

    auto* iconRow = new QHBoxLayout;
    iconRow->setObjectName("horizontalLayout");
    iconRow->addStretch();
    iconLabel = new QLabel(mainFrame);
    iconLabel->setObjectName("iconLabel");
    iconLabel->setFixedSize(128, 128);
    iconRow->addWidget(iconLabel);
    iconRow->addStretch();
    inner->addLayout(iconRow);

    welcomeLabel = new QTextBrowser(mainFrame);
    welcomeLabel->setObjectName("welcomeLabel");
    welcomeLabel->setHtml(C_Text);
    inner->addWidget(welcomeLabel);

    auto* nameRow = new QHBoxLayout;
    nameRow->setObjectName("horizontalLayout_2");
    label_2 = new QLabel("Your Name", mainFrame);
    label_2->setObjectName("label_2");
    nameRow->addWidget(label_2);
    nameField = new QLineEdit(mainFrame);
    nameField->setObjectName("nameField");
    nameField->setToolTip("Enter your name here - This will mark you as the owner of this ririz.");
    label_2->setBuddy(nameField);
    nameRow->addWidget(nameField);
    inner->addLayout(nameRow);
    outer->addWidget(mainFrame);

    buttonBox = resourceform::button_row(this, "buttonBox");
    outer->addWidget(buttonBox);
    set_defaults(false);
}

void WelcomeQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->add_button("Start", "Start the application.", false, false, this,
                          &WelcomeQt::start_pressed, "");
    buttonBox->add_button("Tutorial", "Start the tutorial.", true, false, this,
                          &WelcomeQt::tutorial_pressed, "");
}

int WelcomeQt::start(Zizev& ririz, QWidget* parent)
{
    auto* dialog = new WelcomeQt(ririz, parent);
    omhandle_error(OmWidgetMgrQt::exec_dialog(*dialog), 2);
    return OmErrC_ok;
}

int WelcomeQt::update_display()
{
    const Resource* owner = m_ririz.get_resource_by_index(0);
    if (owner != nullptr) {
        const std::string& name = owner->get_username();
        nameField->setText(name == C_UnnamedOwner ? QString() : QString::fromUtf8(name.c_str()));
    }
    QPixmap image;
    if (Zizev::is_project()) {
        welcomeLabel->setHtml(QString(C_Text).replace("Zizev", "Project"));
        image.load(":/images/128/RadaruDidizar.png");
        if (image.isNull()) {
            // The program's own logo, wherever it registered it.
            image.load(QString::fromUtf8(omapplication().get_logo().c_str()));
        }
    } else {
        image.load(C_Image);
    }
    // Without an image the empty square would only push the text down.
    iconLabel->setVisible(!image.isNull());
    if (!image.isNull()) {
        iconLabel->setPixmap(image.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return OmErrC_ok;
}

void WelcomeQt::store_name()
{
    Resource* owner = m_ririz.get_resource_by_index(0);
    if (owner == nullptr) {
        return;
    }
    // A name left empty keeps the owner's default name, as the field shows
    // it: a resource without one is an empty row in every list of them.
    const QString typed = nameField->text();
    owner->set_username(typed.trimmed().isEmpty() ? std::string(C_UnnamedOwner)
                                                  : typed.toUtf8().toStdString());
    // Stamped, so that a session whose only change is the name still saves it.
    owner->mark_changed(OMLOC, true);
}

void WelcomeQt::start_pressed()
{
    store_name();
    dialog_done(OmErrC_ok, false);
}

void WelcomeQt::tutorial_pressed()
{
    // The tutorial opens beside the greeting, which stays until Start: the
    // name is asked for, and kept, there. As a window of the greeting the
    // manual takes the user's input while the greeting is modal.
    if (QWidget* open = tutorial_window()) {
        open->raise();
        open->activateWindow();
        return;
    }
    omhandle_error(
        omhelp()->start(Zizev::is_project() ? "project_intro.html" : "ririz_intro.html", this), 2);
    if (QWidget* manual = tutorial_window()) {
        place_beside(*manual);
    }
}

void WelcomeQt::place_beside(QWidget& manual)
{
    // Side by side on the greeting's screen: the greeting at the right edge
    // and the manual in the room left of it, so that neither covers the
    // other. A screen too narrow for a readable manual there leaves both.
    constexpr int C_NarrowestManual = 480;
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return;
    }
    const QRect room = shown->availableGeometry();
    const QRect self = frameGeometry();
    const int frame_width = self.width() - width();
    const int frame_height = self.height() - height();
    const int width = std::min(manual.width(), room.width() - self.width() - frame_width);
    if (width < C_NarrowestManual) {
        return;
    }
    move(room.right() + 1 - self.width(), std::max(room.top(), self.top()));
    // The manual has only just been shown and has no frame yet: it is
    // placed by its inside, within a frame like the greeting's.
    const QPoint inside = geometry().topLeft() - frameGeometry().topLeft();
    manual.setGeometry(room.left() + inside.x(), room.top() + inside.y(), width,
                       std::min(manual.height(), room.height() - frame_height));
}

QWidget* WelcomeQt::tutorial_window() const
{
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w != nullptr && w->isWindow() && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

void WelcomeQt::hideEvent(QHideEvent* event)
{
    OmDialogQt::hideEvent(event);
    if (event->spontaneous()) {
        // Minimised: the greeting is still there.
        return;
    }
    // The greeting goes, however it was closed; the manual stays open where
    // it is, as a window of the window under the greeting.
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    while (QWidget* manual = tutorial_window()) {
        const QPoint at = manual->pos();
        const QSize size = manual->size();
        manual->setParent(owner, manual->windowFlags());
        manual->resize(size);
        manual->move(at);
        manual->show();
    }
}

std::ostream& WelcomeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("WelcomeQt", os, indent);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const WelcomeQt& dialog)
{
    return dialog.dump(os, 0);
}
