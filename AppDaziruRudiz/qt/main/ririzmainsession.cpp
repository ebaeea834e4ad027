// The running work session on its button: the time since it started and
// the entry, brought up to date every second.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <cstdio>

RirizMainQt::string RirizMainQt::session_text(const OmDuration& span, const string& title)
{
    // Whole seconds: the fraction of a span measured to now means nothing here.
    const std::int64_t total = std::max<std::int64_t>(span.get_as_seconds(), 0);
    char text[64];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return " [" + string(text) + "] " + title + " ";
}

int RirizMainQt::display_session()
{
    if (m_sessionButton == nullptr) {
        m_sessionButton = new QPushButton(this);
        m_sessionButton->setObjectName("sessionButton");
        m_sessionButton->setFlat(false);
        m_sessionButton->setStyleSheet("QPushButton { background-color: #ccffcc; }");
        m_sessionButton->setToolTip("The running work session: press to stop it");
        connect(m_sessionButton, &QPushButton::clicked, this,
                [this] { dispatch(C_ActStopSession); });
        statusBar()->addPermanentWidget(m_sessionButton);
        m_sessionButton->hide();
    }
    const RirizEntry* running = m_ririz.get_current_session();
    if (running == nullptr) {
        m_sessionButton->hide();
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_ririz.update_session());
    running = m_ririz.get_current_session();
    if (running == nullptr) {
        m_sessionButton->hide();
        return OmErrC_ok;
    }
    const OmDateSlot& slot = running->get_spent().get_current_session().m_date;
    const string text = session_text(slot.m_end - slot.m_start, running->get_summary());
    if (auto* rowButton = qobject_cast<OmButtonQt*>(m_sessionButton)) {
        // Kept over the action's own text when the row updates.
        rowButton->set_text(text);
    } else {
        m_sessionButton->setText(QString::fromStdString(text));
    }
    m_sessionButton->show();
    return OmErrC_ok;
}

void RirizMainQt::session_tick()
{
    if (!m_opened) {
        return;
    }
    const int r = display_session();
    if (r == OmErrC_ok) {
        m_sessionFailed = false;
        return;
    }
    // Shown once, not every second, until a tick succeeds again.
    if (!m_sessionFailed) {
        m_sessionFailed = true;
        omhandle_error(r, 2);
    } else {
        get_omerror()->clear_all();
    }
}
