/*
 * Builds a message page from plain widgets and turns a button press into signals. The constructor
 * hands the option keys to OmMessageBoxQt::setup_button, which labels or hides the buttons and
 * leaves the escape answer in m_result. A press goes through button_pressed: the details button
 * just opens or closes the details text, while another option becomes the result, is emitted and
 * closes the page. The page deletes itself on closing, so it has to be created with new.
 */
#include "ommessageboxmqt.h"
#include "ommessageboxqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

#include <ostream>

OmMessageBoxMQt::OmMessageBoxMQt(const OmIdList& ids, const string& key, const string& message,
                                 const string& details, const string& option1,
                                 const string& option2, const string& option3,
                                 const string& option4, const QIcon& icon, QWidget* parent)
    : QWidget(parent), m_option{option1, option2, option3, option4}, m_ids(ids), m_key(key)
{
    setObjectName("OmMessageBoxMQt");
    resize(432, 397);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* border = new QFrame(this);
    border->setObjectName("borderFrame");
    border->setFrameShape(QFrame::StyledPanel);
    border->setFrameShadow(QFrame::Raised);
    border->setStyleSheet("QFrame\n{\n  background: rgba(255,255,255,150)\n}");
    outer->addWidget(border);
    auto* v2 = new QVBoxLayout(border);
    v2->setSpacing(0);
    v2->setContentsMargins(0, 0, 0, 0);
    v2->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* h3 = new QHBoxLayout();
    h3->setSpacing(0);
    h3->addItem(new QSpacerItem(34, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* mainFrame = new QFrame(border);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    mainFrame->setLineWidth(2);
    mainFrame->setStyleSheet("QFrame#mainFrame\n{\n    background: rgba(255,255,255,255);\n    "
                             "border: 2px solid green;\n    border-radius: 20px;\n}");
    h3->addWidget(mainFrame);
    h3->addItem(new QSpacerItem(33, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    v2->addLayout(h3);
    v2->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* v = new QVBoxLayout(mainFrame);
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    auto* h2 = new QHBoxLayout();
    h2->setSpacing(10);
    h2->setContentsMargins(10, 10, 10, 10);
    m_iconLabel = new QLabel(mainFrame);
    m_iconLabel->setObjectName("iconLabel");
    m_iconLabel->setMinimumSize(60, 60);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_messageField = new QLabel(mainFrame);
    m_messageField->setObjectName("messageField");
    m_messageField->setStyleSheet("QLabel { background: white }");
    m_messageField->setWordWrap(true);
    m_messageField->setTextFormat(Qt::PlainText);
    // The form's placeholders; the page's own texts replace them below.
    m_messageField->setText("Details of the message.");
    h2->addWidget(m_iconLabel);
    h2->addWidget(m_messageField, 1);
    v->addLayout(h2);
    m_detailsField = new QTextBrowser(mainFrame);
    m_detailsField->setObjectName("detailsField");
    m_detailsField->setOpenLinks(false);
    v->addWidget(m_detailsField);
    auto* bl = new QVBoxLayout();
    bl->setObjectName("buttonLayout");
    bl->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        m_button[i] = new QPushButton(mainFrame);
        m_button[i]->setObjectName(QString("button%1").arg(i + 1));
        m_button[i]->setFlat(true);
        m_button[i]->setMinimumHeight(40);
        // An option left empty keeps this placeholder text on its hidden button, so test whether
        // the button is hidden, not its text, to learn if it is in use.
        m_button[i]->setText(i == 3 ? QString("Button 4") : QString("Button%1").arg(i + 1));
        bl->addWidget(m_button[i]);
    }
    v->addLayout(bl);

    // Has to come before the setup_button loop, which takes m_result by reference and replaces it
    // when an option is marked as the escape answer. With no such mark, option 1 stays the answer.
    m_result = m_option[0];
    setAttribute(Qt::WA_DeleteOnClose);
    m_messageField->setText(QString::fromUtf8(message.c_str()));
    m_detailsField->setPlainText(QString::fromUtf8(details.c_str()));
    m_detailsField->hide();
    for (int i = 0; i < 4; ++i) {
        // There is no group widget around the buttons here, so nullptr makes setup_button hide the
        // button itself for an empty option.
        OmMessageBoxQt::setup_button(m_button[i], nullptr, m_option[i], m_result);
    }
    connect(m_button[0], &QPushButton::clicked, this, &OmMessageBoxMQt::button1_pressed);
    connect(m_button[1], &QPushButton::clicked, this, &OmMessageBoxMQt::button2_pressed);
    connect(m_button[2], &QPushButton::clicked, this, &OmMessageBoxMQt::button3_pressed);
    connect(m_button[3], &QPushButton::clicked, this, &OmMessageBoxMQt::button4_pressed);
    m_iconLabel->setPixmap(icon.pixmap(m_iconLabel->size() - QSize(10, 10)));
}

std::ostream& OmMessageBoxMQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMessageBoxMQt", os, indent);
    return d.write();
}

int OmMessageBoxMQt::update_display()
{
    m_button[0]->setFocus();
    return OmErrC_ok;
}

// Buttons are numbered from 1 to 4 for callers; another number gives a null pointer.
QPushButton* OmMessageBoxMQt::get_button(int n) const
{
    return n >= 1 && n <= 4 ? m_button[n - 1] : nullptr;
}

std::string OmMessageBoxMQt::start(const string& message, const string& details,
                                   const string& option1, const string& option2,
                                   const string& option3, const string& option4, const QIcon& icon,
                                   QWidget* parent)
{
    // An open on-screen keyboard is told to hide, then given 200 ms and a round of event handling
    // before the page appears. The sleep blocks the calling thread.
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        im->hide();
    }
    QThread::msleep(200);
    QCoreApplication::processEvents();
    auto* page = new OmMessageBoxMQt(OmIdList(), string(), message, details, option1, option2,
                                     option3, option4, icon, parent);
    page->show();
    // No events are handled between show and this line, so m_result still holds the answer set by
    // the constructor. It is copied because the member goes away with the page.
    const string result = page->m_result;
    delete page;
    return result;
}

// Recognises the details button by its label, not its number, so any of the four options can be
// it. isHidden tells whether the text itself was hidden, even while the page is not on screen.
bool OmMessageBoxMQt::handle_details(QAbstractButton* button)
{
    if (button == nullptr || button->text() != QString(OmMessageBoxQt::C_Details)) {
        return false;
    }
    m_detailsField->setVisible(m_detailsField->isHidden());
    return true;
}

// The id signal is sent for exactly one id, the other two regardless of the count: one id gives
// three signals, none or three ids give two.
void OmMessageBoxMQt::do_emit()
{
    if (m_ids.size() == 1) {
        Q_EMIT sig_complete_id(m_result, m_ids[0]);
    }
    Q_EMIT sig_complete_idlist(m_result, m_ids);
    Q_EMIT sig_complete_key(m_result, m_key);
}

// n runs from 1 to 4 and is not checked. The signals go out before close, so receivers run while
// the page is still open.
void OmMessageBoxMQt::button_pressed(int n)
{
    m_result = m_option[n - 1];
    if (handle_details(m_button[n - 1])) {
        return;
    }
    do_emit();
    close();
}

void OmMessageBoxMQt::button1_pressed()
{
    button_pressed(1);
}

void OmMessageBoxMQt::button2_pressed()
{
    button_pressed(2);
}

void OmMessageBoxMQt::button3_pressed()
{
    button_pressed(3);
}

void OmMessageBoxMQt::button4_pressed()
{
    button_pressed(4);
}
