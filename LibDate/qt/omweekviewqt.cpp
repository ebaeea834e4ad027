/*
 * Builds a strip of seven day views inside a scroll area and hands each one its day of a calendar
 * query. The constructor lays out the widgets before set_defaults() connects the days through
 * relay_cell(), because that step needs them to exist. display() redraws the days, and scrolls
 * only when the date differs from the one kept in m_date.
 */
#include "omweekviewqt.h"

#include "omdayviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <ostream>

void Ui_OmWeekViewQt::setupUi(QWidget* view)
{
    if (view->objectName().isEmpty()) {
        view->setObjectName("OmWeekViewQt");
    }
    view->resize(922, 655);
    view->setWindowTitle("Form");
    verticalLayout = new QVBoxLayout(view);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new OmScrollAreaQt(view);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(false);
    // The strip is sized to the area itself: a frame would make it a little
    // wider and taller than what shows, and put a scroll bar over its foot.
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget() below hands it to the scroll area, once its layout is
    // in place.
    scrollWidget = new QWidget();
    scrollWidget->setObjectName("scrollWidget");
    scrollWidget->setGeometry(0, 0, 915, 650);
    horizontalLayout = new QHBoxLayout(scrollWidget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(3);
    horizontalLayout->setContentsMargins(3, 3, 3, 3);
    for (int i = 0; i < 7; ++i) {
        dayDisplay[i] = new OmDayViewQt(scrollWidget);
        dayDisplay[i]->setObjectName(QString("dayDisplay%1").arg(i + 1));
        // With the spacing and margins, seven days need at least 7 * 100 + 6 * 3 + 2 * 3 = 724
        // pixels of width.
        dayDisplay[i]->setMinimumSize(100, 0);
        horizontalLayout->addWidget(dayDisplay[i]);
    }
    scrollArea->setWidget(scrollWidget);
    verticalLayout->addWidget(scrollArea);
}

OmWeekViewQt::OmWeekViewQt(QWidget* parent) : OmDayGridQt(parent)
{
    m_ui.setupUi(this);
    set_defaults(false);
}

std::ostream& OmWeekViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmWeekViewQt", os, indent);
    return d.write();
}

void OmWeekViewQt::set_defaults(bool)
{
    for (OmDayViewQt* day : m_ui.dayDisplay) {
        relay_cell(day);
    }
    m_ui.scrollArea->set_scrollmode(2, 1000, 0);
    m_date = OmDate::C_Blank;
}

int OmWeekViewQt::display(const OmCalendarQuery& query, const OmCalendar& calendar, bool group,
                          const OmDate& date)
{
    int target = -1;
    // Redrawing the same date leaves target at -1, so the user's scroll position is kept. The
    // first day whose range holds a new date becomes the target.
    if (date != m_date) {
        for (int i = 0; i < 7; ++i) {
            const OmCalendarQuery* day = query.get_subquery_no(i);
            if (day != nullptr && day->get_range().within(date)) {
                target = i;
                break;
            }
        }
    }
    m_date = date;
    for (int i = 0; i < 7; ++i) {
        const OmCalendarQuery* day = query.get_subquery_no(i);
        // A day without a subquery is skipped and its view keeps what it showed.
        if (day == nullptr) {
            continue;
        }
        OM_PROPAGATE(
            m_ui.dayDisplay[i]->display(*day, calendar, group, OmDayViewQt::E_WeekCell, date));
        if (i == target) {
            m_ui.scrollArea->ensureWidgetVisible(m_ui.dayDisplay[i], 50, 50);
        }
    }
    return OmErrC_ok;
}
