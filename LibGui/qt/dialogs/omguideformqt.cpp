/*
 * Shows a help page as a guide inside a panel and remembers when the user is done with it.
 * initialise finds the page, asks is_shown whether a counted guide was closed, counts the showing
 * and loads the text. One system value per guide holds either a count or the closing word, and
 * m_shown caches the answer for the guide in m_guide. That name must be set before a count or a
 * close is stored, as the key is made from it.
 */
#include "omguideformqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/help/omhelp.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"

#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <cctype>

namespace
{

// Without a parameter store this reads as empty, the same as for a guide never counted.
std::string stored(const std::string& key)
{
    OmParam* param = omparam();
    return param != nullptr ? param->get_system_value(key) : std::string();
}

void store_setting(const std::string& key, const std::string& value)
{
    if (OmParam* param = omparam()) {
        param->set_system_value(key, value);
    }
}

} // namespace

const char* const OmGuideFormQt::C_ParamHeader = "Guide.";
const char* const OmGuideFormQt::C_ParamClose = "Close";

OmGuideFormQt::OmGuideFormQt(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName("OmGuideFormQt");
    }
    resize(400, 300);
    setWindowTitle("Form");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    guideText = new OmTextBrowserQt(this);
    guideText->setObjectName("guideText");
    guideText->setFocusPolicy(Qt::NoFocus);
    verticalLayout->addWidget(guideText);
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    buttonBox->setStyleSheet("background-color: rgb(255, 163, 167);");
    verticalLayout->addWidget(buttonBox);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmGuideFormQt::set_defaults(bool)
{
    m_guide.clear();
    m_shown = -1;
    m_url = omhelp()->get_home();
}

std::string OmGuideFormQt::param_name(const std::string& name)
{
    return C_ParamHeader + name;
}

// True means that the guide was closed, not that it is visible. m_shown is 1 for closed, 0 for
// open and -1 for not yet read. Once read, the store is not asked again until the guide changes or
// set_defaults resets the cache.
bool OmGuideFormQt::is_shown(const std::string& name)
{
    if (name == m_guide && (m_shown == 0 || m_shown == 1)) {
        return m_shown == 1;
    }
    if (name != m_guide) {
        m_guide = name;
        m_shown = -1;
    }
    const bool closed = stored(param_name(name)) == C_ParamClose;
    m_shown = closed ? 1 : 0;
    return closed;
}

void OmGuideFormQt::increment_count(bool counted)
{
    if (!counted) {
        return;
    }
    const std::string key = param_name(m_guide);
    const std::string value = stored(key);
    if (value.empty()) {
        store_setting(key, "1");
        return;
    }
    if (!std::isdigit(static_cast<unsigned char>(value[0]))) {
        return;
    }
    // Successive counted showings store 1, 2, 3, 4 and then Close. The closing word does not start
    // with a digit, so the test above leaves it alone.
    const int n = om_string_to_int(value, 0);
    store_setting(key, n > 3 ? std::string(C_ParamClose) : std::to_string(n + 1));
}

int OmGuideFormQt::initialise(const std::string& name, bool counted)
{
    // A guide whose page is missing was never shown: no band, no count.
    const QString page = QString::fromUtf8(omhelp()->expand_section(name).c_str());
    // Must be set before any show(), because setVisible refuses to show the form without it.
    m_hasPage = QFileInfo(page).isFile();
    if (!m_hasPage) {
        hide();
        buttonBox->clear();
        return OmErrC_ok;
    }
    bool button = true;
    if (counted && is_shown(name)) {
        hide();
        buttonBox->clear();
    } else {
        show();
        // The count belongs to this guide, whatever the panel asked before.
        if (name != m_guide) {
            m_guide = name;
            m_shown = -1;
        }
        increment_count(counted);
        buttonBox->clear();
        if (!counted) {
            buttonBox->hide();
            button = false;
        }
    }
    if (button) {
        buttonBox->show();
        buttonBox->add_button("Ok, Got It", "", "Close this guide.", false, true, SLOT(do_close()),
                              "", this);
    }
    m_guide = name;
    m_url = QUrl::fromLocalFile(page).toString().toUtf8().toStdString();
    guideText->setStyleSheet("background-color: rgb(255,240,240);");
    buttonBox->setStyleSheet("background-color: rgb(255,163,163);");
    guideText->setSource(QUrl(QString::fromUtf8(m_url.c_str()), QUrl::TolerantMode));
    return OmErrC_ok;
}

void OmGuideFormQt::setVisible(bool visible)
{
    // show() and hide() both come through here, so a form without a page stays hidden even when a
    // panel shows it.
    QWidget::setVisible(visible && m_hasPage);
}

void OmGuideFormQt::add_button(const std::string& label, const std::string& slot, QObject* receiver)
{
    show();
    buttonBox->show();
    OmButtonQt* b = buttonBox->add_button(label, "", "", false, true, SLOT(do_close()), "", this);
    if (!slot.empty() && receiver != nullptr) {
        // The slot text goes straight to connect, so the caller must make it with the SLOT macro.
        connect(b, SIGNAL(clicked()), receiver, slot.c_str());
    }
}

void OmGuideFormQt::do_close()
{
    // Set along with the stored value, so that is_shown reports this guide as closed even when
    // there is no store to keep it.
    m_shown = 1;
    store_setting(param_name(m_guide), C_ParamClose);
    hide();
    Q_EMIT guide_closed();
}

std::ostream& OmGuideFormQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGuideFormQt", os, indent);
    d.add("m_url", m_url);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmGuideFormQt& form)
{
    return form.dump(os, 0);
}
