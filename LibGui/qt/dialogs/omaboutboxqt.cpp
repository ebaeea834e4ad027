/*
 * Builds the box's widgets in code with placeholder texts, then fills them from the application
 * identity in update_display. The logo follows a path of its own: set_icon loads it again and fits
 * it to its label on show and on resize. Buttons and links meet in the same slots, which open the
 * identity's addresses through the desktop. The form has to exist before slots are connected by
 * name and before the bars get their buttons.
 */
#include "omaboutboxqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omfieldutil.h"
#include "LibGui/qt/widgets/omlabelqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <ostream>

namespace
{
// The maker's contact addresses.
const char* const C_MakerEmail = "contact@orvane.example";
// The two maker constants only give the labels their text and link targets; what the slots open
// comes from omapplication().
const char* const C_MakerWeb = "https://www.orvane.example";

// Both parts are escaped because they land inside HTML. The two-argument arg replaces %1 and %2 in
// one pass, so a percent sequence within the target is not mistaken for a placeholder.
QString link(const QString& target, const QString& text)
{
    return QString("<a href=\"%1\"><span style=\"text-decoration: underline; color:#0000ff;\">"
                   "%2</span></a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

// The style sheet has no selector, so the white background also reaches the labels and buttons
// placed inside the frame.
QFrame* white_frame(QWidget* parent, const char* name)
{
    QFrame* f = OmBarDialogQt::make_panel(parent, name);
    f->setStyleSheet("background-color: white");
    return f;
}
} // namespace

OmAboutBoxQt::OmAboutBoxQt(QWidget* parent) : OmBarDialogQt(parent)
{
    om_editors_resources();
    build_form();
    // Matches slots named on_object_signal to children by object name, so on_emailButton_pressed
    // needs a child called emailButton. Renaming an object in build_form without its slot leaves
    // that button or link dead, though the code still compiles.
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmAboutBoxQt::build_form()
{
    QVBoxLayout* v4 = begin_bars("OmAboutBoxQt", 346, 530);
    QFrame* mainFrame = make_panel(this, "mainFrame");
    // With stretch 1 the body takes the spare height and the button bars keep theirs.
    v4->addWidget(mainFrame, 1);
    // The bottom bar comes before the body's buttons in the focus order.
    end_bars(v4);

    auto* v2 = new QVBoxLayout(mainFrame);
    v2->setObjectName("verticalLayout_2");
    v2->setSpacing(5);
    v2->setContentsMargins(5, 5, 5, 5);

    QFrame* applicationFrame = white_frame(mainFrame, "applicationFrame");
    auto* v3 = new QVBoxLayout(applicationFrame);
    v3->setObjectName("verticalLayout_3");
    applicationLabel = new OmLabelQt(applicationFrame);
    applicationLabel->setObjectName("applicationLabel");
    QFont big = applicationLabel->font();
    big.setPointSize(20);
    applicationLabel->setFont(big);
    applicationLabel->setAlignment(Qt::AlignCenter);
    // A placeholder, like the other sample texts below, until update_display runs.
    applicationLabel->setText("Application-Version");
    descriptionLabel = new OmLabelQt(applicationFrame);
    descriptionLabel->setObjectName("descriptionLabel");
    descriptionLabel->setAlignment(Qt::AlignCenter);
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setText("Description of app");
    appIcon = new QLabel(applicationFrame);
    appIcon->setObjectName("appIcon");
    // An explicit minimum lets the label shrink below the pixmap it shows. Without it the current
    // logo would set the lower limit, and the box could grow but not shrink back.
    appIcon->setMinimumSize(10, 10);
    appIcon->setMaximumSize(1000, 1000);
    QFont f16 = appIcon->font();
    f16.setPointSize(16);
    appIcon->setFont(f16);
    appIcon->setPixmap(QPixmap(":/LibGui/images/128/Orvane.png"));
    appIcon->setScaledContents(false);
    appIcon->setAlignment(Qt::AlignCenter);
    v3->addWidget(applicationLabel);
    v3->addWidget(descriptionLabel);
    // The icon takes the spare height of its frame, so the area set_icon measures grows with the
    // window.
    v3->addWidget(appIcon, 1);

    QFrame* buildFrame = white_frame(mainFrame, "buildFrame");
    auto* v1 = new QVBoxLayout(buildFrame);
    v1->setObjectName("verticalLayout");
    v1->setSpacing(0);
    // Made without a parent; addLayout below hands it to the frame's layout, which then owns it.
    auto* grid = new QGridLayout();
    grid->setObjectName("gridLayout");
    buildLabel = new QLabel("Build", buildFrame);
    buildLabel->setObjectName("buildLabel");
    buildField = new OmLabelQt(buildFrame);
    buildField->setObjectName("buildField");
    buildField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buildField->setText("Somebuild-0-0-00-00");
    dateLabel = new QLabel("Date", buildFrame);
    dateLabel->setObjectName("dateLabel");
    dateField = new OmLabelQt(buildFrame);
    dateField->setObjectName("dateField");
    dateField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateField->setText("01-Jan-1970");
    grid->addWidget(buildLabel, 0, 0);
    grid->addWidget(buildField, 0, 1);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(dateField, 1, 1);
    grid->setColumnStretch(1, 1);
    copyrightField = new QLabel("Copyright statement", buildFrame);
    copyrightField->setObjectName("copyrightField");
    // Plain text keeps a statement containing angle brackets or ampersands from being read as
    // markup.
    copyrightField->setTextFormat(Qt::PlainText);
    v1->addLayout(grid);
    v1->addWidget(copyrightField);

    QFrame* orvaneFrame = white_frame(mainFrame, "orvaneFrame");
    auto* g2 = new QGridLayout(orvaneFrame);
    g2->setObjectName("gridLayout_2");
    orvaneIcon = new QLabel(orvaneFrame);
    orvaneIcon->setObjectName("orvaneIcon");
    orvaneIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    orvaneIcon->setFixedSize(64, 64);
    orvaneIcon->setPixmap(QPixmap(":/LibGui/images/64/Orvane.png"));
    QFont f12 = font();
    f12.setPointSize(12);
    qtLabel = new QLabel(orvaneFrame);
    qtLabel->setObjectName("qtLabel");
    qtLabel->setFont(f12);
    // The target only makes the text a link; activating it shows Qt's own about box through
    // aboutQt_pressed.
    qtLabel->setText("Created by Orvane, using " + link("https://www.qt.io", "Qt"));
    emailButton = new QPushButton(orvaneFrame);
    emailButton->setObjectName("emailButton");
    emailButton->setFixedSize(24, 24);
    emailButton->setIcon(QIcon(":/LibGui/images/16/Email.png"));
    emailButton->setToolTip("<html><head/><body><p>Send an email to Orvane.</p></body></html>");
    emailLabel = new QLabel(orvaneFrame);
    emailLabel->setObjectName("emailLabel");
    emailLabel->setFont(f12);
    emailLabel->setText(link(QString("mailto:") + C_MakerEmail, C_MakerEmail));
    webButton = new QPushButton(orvaneFrame);
    webButton->setObjectName("webButton");
    webButton->setFixedSize(24, 24);
    webButton->setIcon(QIcon(":/LibGui/images/16/Web.png"));
    webButton->setToolTip("<html><head/><body><p>Visit the Orvane website.</p></body></html>");
    webLabel = new QLabel(orvaneFrame);
    webLabel->setObjectName("webLabel");
    webLabel->setFont(f12);
    webLabel->setText(link(C_MakerWeb, C_MakerWeb));
    // QLabel emits linkActivated only while external opening is off, so the three linkActivated
    // slots depend on this loop.
    for (QLabel* l : {qtLabel, emailLabel, webLabel}) {
        l->setTextFormat(Qt::RichText);
        // The slots act on a link; its own target is never opened.
        l->setOpenExternalLinks(false);
    }
    // The icon spans all three rows and the Qt line spans both columns beside it; below that line
    // each button sits in column 1 with its link in column 2.
    g2->addWidget(orvaneIcon, 0, 0, 3, 1);
    g2->addWidget(qtLabel, 0, 1, 1, 2);
    g2->addWidget(emailButton, 1, 1);
    g2->addWidget(emailLabel, 1, 2);
    g2->addWidget(webButton, 2, 1);
    g2->addWidget(webLabel, 2, 2);

    v2->addWidget(applicationFrame);
    v2->addWidget(buildFrame);
    v2->addWidget(orvaneFrame);
}

int OmAboutBoxQt::start(QWidget* parent)
{
    auto* dialog = new OmAboutBoxQt(parent);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

std::ostream& OmAboutBoxQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmAboutBoxQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// The flag decides only whether the base class is reset; the bars are linked and Close is added
// with either value. Both bars must exist, so this cannot run before build_form.
void OmAboutBoxQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmAboutBoxQt::close_pressed, "Close the about box.", true);
}

// Reads the identity afresh on each call. The window icon is set here, but the large logo is left
// to set_icon because its size depends on the label's current area.
int OmAboutBoxQt::update_display()
{
    const OmApplication& app = omapplication();
    setWindowTitle(om_qs(app.get_application()));
    setWindowIcon(QIcon(om_qs(app.get_logo())));
    buildField->set_text(app.get_tag());
    dateField->set_text(app.get_date());
    applicationLabel->set_text(app.get_release_tag());
    descriptionLabel->set_text(app.get_description());
    copyrightField->setText(om_qs(app.get_copyright()));
    return OmErrC_ok;
}

// An area of 300 by 180 gives 180, 900 by 600 is cut to 256, and 40 by 5 is raised to 10. The
// lower bound also keeps a label without a size from asking for an empty pixmap.
int OmAboutBoxQt::icon_size(int width, int height)
{
    return std::min(256, std::max(10, std::min(width, height)));
}

void OmAboutBoxQt::set_icon()
{
    const int size = icon_size(appIcon->width(), appIcon->height());
    const QPixmap logo(om_qs(omapplication().get_logo()));
    // A path that is empty or cannot be loaded gives a null pixmap. Clearing the label then also
    // removes the picture build_form put there.
    if (logo.isNull()) {
        appIcon->clear();
        return;
    }
    // Scaling starts from the loaded file, not from the pixmap on show, so repeated resizing does
    // not blur the logo step by step. The result is a square of size pixels, to which a logo of
    // another shape is stretched.
    appIcon->setPixmap(logo.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void OmAboutBoxQt::resizeEvent(QResizeEvent* event)
{
    OmDialogQt::resizeEvent(event);
    set_icon();
}

// Fits the logo on show as well, so the placeholder picture is replaced even if no resize event
// follows.
void OmAboutBoxQt::showEvent(QShowEvent* event)
{
    OmDialogQt::showEvent(event);
    set_icon();
}

// The subject is fixed, and an identity without an e-mail address gives mailto:?subject=Query, a
// message with no recipient.
QString OmAboutBoxQt::mail_address()
{
    return "mailto:" + om_qs(omapplication().get_email()) + "?subject=Query";
}

void OmAboutBoxQt::aboutQt_pressed()
{
    QApplication::aboutQt();
}

void OmAboutBoxQt::on_emailButton_pressed()
{
    // Tolerant parsing lets QUrl repair small slips in the configured address, such as an
    // unescaped space.
    QDesktopServices::openUrl(QUrl(mail_address(), QUrl::TolerantMode));
}

void OmAboutBoxQt::on_webButton_pressed()
{
    QDesktopServices::openUrl(QUrl(om_qs(omapplication().get_web()), QUrl::TolerantMode));
}

void OmAboutBoxQt::close_pressed()
{
    dialog_done(OmErrC_ok, false);
}

// The activated target is ignored here and in the two slots below, so a link does exactly what its
// button or named action does.
void OmAboutBoxQt::on_qtLabel_linkActivated(const QString&)
{
    aboutQt_pressed();
}

void OmAboutBoxQt::on_emailLabel_linkActivated(const QString&)
{
    on_emailButton_pressed();
}

void OmAboutBoxQt::on_webLabel_linkActivated(const QString&)
{
    on_webButton_pressed();
}
