// The planner window's warnings: eight notification schemes beside the two
// of the database window, the project's notifications handed to the base,
// and what a click on one does.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"

#include <QVBoxLayout>

namespace
{

struct Scheme {
    int id;
    const char* name;
    int response;
    int image; // 0 alert, 1 warning, 2 due
    const OmColour* colour;
};

} // namespace

void RirizMainQt::build_notify_bar()
{
    // The bar shows itself when there is something to show, which is known
    // only once a plan is in, a while after the first paint. It sits under
    // the views: above them it pushed every row down under the pointer, so
    // a click meant for one row landed on the next or on the bar.
    QWidget* views = takeCentralWidget();
    auto* centre = new QWidget(this);
    centre->setObjectName("centralWidget");
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (views != nullptr) {
        layout->addWidget(views, 1);
    }
    m_notifyBar = new OmNotifyBarQt(centre);
    m_notifyBar->setObjectName("notifyBar");
    m_notifyBar->hide();
    layout->addWidget(m_notifyBar);
    setCentralWidget(centre);
}

int RirizMainQt::setup_notifications()
{
    if (m_notifySetUp) {
        return OmErrC_ok;
    }
    m_notifyBar->hide();
    const bool project = Zizev::is_project();
    const std::string images[] = {
        project ? ":images/32/ProjectAlert.png" : ":images/32/RirizAlert.png",
        project ? ":images/32/ProjectWarning.png" : ":images/32/RirizWarning.png",
        project ? ":images/32/ProjectDue.png" : ":images/32/RirizDue.png",
    };
    const int r = initialise_notify(*m_notifyBar, "", images[0]);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    const Scheme schemes[] = {
        {Zizev::C_NotifyOverdue, "Item overdue", 100, 0, &RirizDisplay::C_ColourOverdue},
        {Zizev::C_NotifyClash, "Clashing plans", 100, 0, &RirizDisplay::C_ColourOverdue},
        {Zizev::C_NotifyUrgent, "Item urgent", 100, 1, &RirizDisplay::C_ColourUrgent},
        {Zizev::C_NotifyDelayed, "Item delayed", 40, 2, &RirizDisplay::C_ColourLate},
        {Zizev::C_NotifyReminder, "Reminder", 100, 1, &RirizDisplay::C_ColourUrgent},
        {Zizev::C_NotifyShouldStart, "Should start now", 80, 2, &RirizDisplay::C_ColourLate},
        {Zizev::C_NotifyOverSpend, "Over-spent time", 80, 1, &RirizDisplay::C_ColourUrgent},
        {Zizev::C_NotifyMayOverSpend, "May over-spend", 40, 2, &RirizDisplay::C_ColourLate},
    };
    for (const Scheme& s : schemes) {
        edit_notify().add_scheme(
            new OmNotifyScheme(s.id, s.name, s.response, images[s.image], true, *s.colour));
    }
    // Registered once for the window, whatever file it shows later.
    m_notifySetUp = true;
    return OmErrC_ok;
}

int RirizMainQt::generate_notify(OmNotifyList& list)
{
    const int r = m_ririzDisplay.generate_notify(list, RirizQtData::instance().get_user());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

long RirizMainQt::get_notices_stamp() const
{
    return m_ririzDisplay.notices_stamp();
}

bool RirizMainQt::refresh_notify(OmNotifyList& list, long since)
{
    return m_ririzDisplay.refresh_notify(list, since);
}

int RirizMainQt::select_notify(const OmIdList& ids)
{
    selected_ids(ids);
    // The page on show was not where the pick was made: it shows it now.
    const int r = update_display();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int RirizMainQt::activate_notify(int id)
{
    if (id < 0) {
        return OmErrC_ok;
    }
    selected_id(OmId(id, -1, -1));
    m_pendingEdit.add(OmId(id, -1, -1));
    const int editors = m_editorsOpened;
    int r = do_edits(false);
    // An editor that opened ends in edit_completed, which takes the change
    // in; only a notification that opened none is followed here.
    if (!isomwarn(r) && m_editorsOpened == editors) {
        r = on_db_changed();
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int RirizMainQt::context_notify(const QPoint& point, const OmId& id)
{
    if (id.m_id >= 0) {
        OmIdList selected;
        selected.add(OmId(id.m_id, -1, -1));
        id_context_date(selected[0], point, OmDate(), m_notifyBar);
    }
    return OmErrC_ok;
}
