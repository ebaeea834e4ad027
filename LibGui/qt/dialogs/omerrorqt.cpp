#include "omerrorqt.h"

#include "ui_omerrorqt.h"

#include "LibGui/qt/framework/omwidgetmgrqt.h"

#include "LibComms/email/omemail.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibGui/base/omwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace
{

std::vector<std::string>& store()
{
    static std::vector<std::string> reports;
    return reports;
}

std::function<void()>& quit_hook()
{
    static std::function<void()> quit;
    return quit;
}

} // namespace

int OmErrorQt::start(const OmErrDetails& details, int severity, QWidget* parent)
{
    store().push_back(details.get_details(OmErrAsp_User) + "@" + std::to_string(severity));
    auto* dialog = new OmErrorQt(details, severity, parent);
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

OmErrorQt::OmErrorQt(const OmErrDetails& details, int severity, QWidget* parent)
    : OmDialogQt(parent), m_ui(std::make_unique<Ui_OmErrorQt>()), m_details(details),
      m_threshold(severity)
{
    m_ui->setupUi(this);
    // Closing it never ends the application by itself, even as the last
    // window: only OK or a delivered report do, by the threshold.
    setAttribute(Qt::WA_QuitOnClose, false);
    set_defaults(false);
}

OmErrorQt::~OmErrorQt() = default;

void OmErrorQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    connect(m_ui->okButton, &QPushButton::clicked, this, &OmErrorQt::ok_pressed);
    connect(m_ui->detailsButton, &QPushButton::clicked, this, &OmErrorQt::details_pressed);
    connect(m_ui->sendButton, &QPushButton::clicked, this, &OmErrorQt::send_pressed);
    connect(m_ui->reportCancelButton, &QPushButton::clicked, this, &OmErrorQt::cancel_pressed);
    connect(m_ui->copyButton, &QPushButton::clicked, this, &OmErrorQt::copy_pressed);
    if (m_details.get_severity() >= m_threshold) {
        // The report is only counted as delivered (and the application
        // ended) once the mail program took it: see send_pressed.
        connect(m_ui->okButton, &QPushButton::clicked, this, &OmErrorQt::queue_quit);
    }
    connect(m_ui->reportButton, &QPushButton::clicked, this, &OmErrorQt::report_pressed);
    m_ui->detailsField->hide();
    m_ui->okButton->setDefault(true);
}

int OmErrorQt::open_complete()
{
    OM_PROPAGATE(OmDialogQt::open_complete());
    // Report, first in the row, would take the first focus and with it Enter.
    m_ui->okButton->setFocus(Qt::OtherFocusReason);
    return OmErrC_ok;
}

int OmErrorQt::update_display()
{
    m_ui->errorField->set_text(m_details.get_details(OmErrAsp_User));
    m_ui->detailsField->set_text("\n\nDetails: " + m_details.get_details(OmErrAsp_System) +
                                 "\n\nLocation: " + m_details.get_location());
    std::string title = "Warning";
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxWarning;
    if (m_details.get_severity() == 3) {
        title = "Error";
        icon = QStyle::SP_MessageBoxCritical;
    } else if (m_details.get_severity() == 4) {
        title = "Fatal Error";
        icon = QStyle::SP_MessageBoxCritical;
    }
    setWindowTitle(QString::fromUtf8(title.c_str()));
    m_ui->iconLabel->setPixmap(style()->standardIcon(icon).pixmap(m_ui->iconLabel->minimumSize(),
                                                                  QIcon::Normal, QIcon::Off));
    const OmApplication& app = omapplication();
    const QString logo = QString::fromUtf8(app.get_logo().c_str());
    QPixmap pixmap;
    if (!logo.isEmpty() && QFile::exists(logo) && pixmap.load(logo)) {
        m_ui->appIcon->setPixmap(
            pixmap.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_ui->appLabel->setText(QString::fromUtf8(app.get_application().c_str()));
    return OmErrC_ok;
}

std::string OmErrorQt::report_subject() const
{
    return omapplication().get_release_tag() + " Error Report";
}

std::string OmErrorQt::report_body() const
{
    const OmApplication& app = omapplication();
    std::string body = "Tag " + app.get_tag() + " W" + "\n";
    body += "OS: " + OmWindow::platform_name() + "\n";
    body += "-- Reported Details\n" + m_details.get_details(OmErrAsp_User);
    body += "\n-- System Details\n" + m_details.get_details(OmErrAsp_System);
    body += "\n-- Location\n" + m_details.get_location() + "\n";
    body += m_details.get_extra() + "\n";
    const std::string note = m_ui->reportField->get_text();
    if (!note.empty()) {
        body += "--Information\n" + note;
    }
    return body;
}

void OmErrorQt::ok_pressed()
{
    dialog_done(OmErrC_ok, false);
}

namespace
{
// Lays the box out again at once, from the details pane up: each layout
// otherwise waits for a turn of its own, and the box's size would follow
// the last one's old sizes.
void errorqt_relayout(QWidget* pane, QWidget* box)
{
    for (QWidget* w = pane->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->layout() != nullptr) {
            w->layout()->activate();
        }
        if (w == box) {
            break;
        }
    }
}
} // namespace

void OmErrorQt::details_pressed()
{
    OmTextBrowserQt* field = m_ui->detailsField;
    if (!field->isHidden()) {
        field->hide();
        errorqt_relayout(field, this);
        resize(width(), m_heightWithoutDetails);
        return;
    }
    // The pane shared the box's height with the message and showed a few
    // lines of it, the blank ones its text begins with first: the box grows
    // to show the details whole, up to half the screen, and stays on it.
    // The text is measured beside a scroll bar, which a pane an instant too
    // small shows and then keeps, its lines the narrower for it.
    m_heightWithoutDetails = height();
    const QRect room = screen()->availableGeometry();
    const int frame = 2 * field->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, field);
    // A copy: the pane's own document keeps its layout until the pane's.
    const std::unique_ptr<QTextDocument> text(field->document()->clone());
    text->setDefaultFont(field->font());
    OmLabelQt* message = m_ui->errorField;
    text->setTextWidth(message->width() - frame - bar);
    constexpr int C_MinDetailsHeight = 60;
    const int wanted =
        std::max(C_MinDetailsHeight, static_cast<int>(text->size().height()) + frame);
    field->show();
    // Minimums for one pass grow the box (the window's own minimum counts a
    // wrapped message as one line); they go again, so that the user can
    // still make the box smaller.
    message->setMinimumHeight(message->heightForWidth(message->width()));
    field->setMinimumHeight(std::min(wanted, room.height() / 2));
    errorqt_relayout(field, this);
    message->setMinimumHeight(0);
    field->setMinimumHeight(0);
    errorqt_relayout(field, this);
    const QRect outer = frameGeometry();
    if (outer.bottom() > room.bottom()) {
        move(x(), std::max(room.top(), y() - (outer.bottom() - room.bottom())));
    }
}

void OmErrorQt::report_pressed()
{
    m_ui->stack->setCurrentWidget(m_ui->reportPage);
}

void OmErrorQt::cancel_pressed()
{
    m_ui->stack->setCurrentWidget(m_ui->mainPage);
}

void OmErrorQt::send_pressed()
{
    const int v =
        OmEmail::send(report_subject(), omapplication().get_email(), report_body(), "", true);
    if (isomwarn(v)) {
        // The mail program did not take it: the report stays here, to copy.
        get_omerror()->clear_last_error();
        m_ui->reportLabel->setText(
            "The report could not be handed to your mail program. "
            "Press Copy to copy it, then paste it into an e-mail to " +
            QString::fromUtf8(omapplication().get_email().c_str()).toHtmlEscaped() + ".");
        m_ui->copyButton->show();
        return;
    }
    if (m_details.get_severity() >= m_threshold) {
        queue_quit();
    }
    dialog_done(OmErrC_ok, false);
}

void OmErrorQt::copy_pressed()
{
    const std::string text = "To: " + omapplication().get_email() +
                             "\nSubject: " + report_subject() + "\n\n" + report_body();
    QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
    if (m_details.get_severity() >= m_threshold) {
        queue_quit();
    }
    dialog_done(OmErrC_ok, false);
}

void OmErrorQt::queue_quit()
{
    // Queued on the application, so the dialog has ended first.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (quit_hook()) {
                quit_hook()();
            } else {
                QCoreApplication::quit();
            }
        },
        Qt::QueuedConnection);
}

void OmErrorQt::set_quit_hook(std::function<void()> quit)
{
    quit_hook() = std::move(quit);
}

std::ostream& OmErrorQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmErrorQt", os, indent);
    d.write();
    return OmDialogQt::dump(os, indent + 1);
}

const std::vector<std::string>& OmErrorQt::reports()
{
    return store();
}

void OmErrorQt::clear_reports()
{
    store().clear();
}
