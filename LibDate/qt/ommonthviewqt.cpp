/*
 * Lays out a grid of 42 day cells below a title and a row of weekday names, and fills it from a
 * query holding one subquery per day. Cell i shows subquery i, so position alone ties a day to its
 * place. One reference day decides the month; cells outside it are hidden, and weeks left without
 * a visible cell give up their height.
 */
#include "ommonthviewqt.h"

#include "omdayviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omduration.h"

#include <QGridLayout>
#include <QLabel>

#include <ostream>

namespace
{
// The title and the reference month come from the eleventh cell, which the
// controller's six-week block always puts inside the month.
constexpr int C_ReferenceCell = 10;
} // namespace

void Ui_OmMonthViewQt::setupUi(QWidget* view)
{
    if (view->objectName().isEmpty()) {
        view->setObjectName("OmMonthViewQt");
    }
    view->resize(879, 948);
    view->setWindowTitle("Form");
    gridLayout = new QGridLayout(view);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    monthLabel = new QLabel("Month", view);
    monthLabel->setObjectName("monthLabel");
    monthLabel->setAlignment(Qt::AlignCenter);
    QFont bold = monthLabel->font();
    bold.setBold(true);
    monthLabel->setFont(bold);
    gridLayout->addWidget(monthLabel, 0, 0, 1, 7);
    for (int c = 0; c < 7; ++c) {
        dayLabel[c] = new QLabel(QString("Day %1").arg(c + 1), view);
        dayLabel[c]->setObjectName(QString("day%1Label").arg(c + 1));
        dayLabel[c]->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(dayLabel[c], 1, c);
        gridLayout->setColumnStretch(c, 1);
    }
    // Cells run row by row below the two heading rows: k = 10 goes to layout row 2 + 10 / 7 = 3,
    // column 10 % 7 = 3. display depends on this order.
    for (int k = 0; k < 42; ++k) {
        browser[k] = new OmDayViewQt(view);
        browser[k]->setObjectName(QString("browser%1").arg(k + 1));
        browser[k]->setContextMenuPolicy(Qt::DefaultContextMenu);
        gridLayout->addWidget(browser[k], 2 + k / 7, k % 7);
    }
    for (int r = 2; r < 8; ++r) {
        gridLayout->setRowStretch(r, 1);
    }
}

OmMonthViewQt::OmMonthViewQt(QWidget* parent) : OmDayGridQt(parent)
{
    m_ui.setupUi(this);
    set_defaults(false);
}

std::ostream& OmMonthViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMonthViewQt", os, indent);
    return d.write();
}

// Needs the cells that setupUi creates. The vector keeps the order of the browser array, so its
// index is also the subquery number.
void OmMonthViewQt::set_defaults(bool)
{
    m_dayViews.clear();
    for (OmDayViewQt* cell : m_ui.browser) {
        m_dayViews.push_back(cell);
        relay_cell(cell);
    }
}

int OmMonthViewQt::display(const OmCalendarQuery& query, const OmCalendar& calendar, bool,
                           const OmDate& date)
{
    const OmCalendarQuery* reference = query.get_subquery_no(C_ReferenceCell);
    if (reference == nullptr) {
        // Too short a query to tell the month: the cells stay as they were.
        return omwarning(OmErrC_Assert, OMLOC, "A month needs at least %d days, not %d",
                         C_ReferenceCell + 1, query.get_nsubqueries());
    }
    const OmDate first = reference->get_range().m_start;
    m_ui.monthLabel->setText(QString::fromUtf8(first.to_string("%B-%Y").c_str()));
    const int month = OmDateDetails(first, OmDate::C_OriginalTime).m_month;
    for (int i = 0; i < query.get_nsubqueries(); ++i) {
        const OmCalendarQuery* day = query.get_subquery_no(i);
        // The first seven days name the columns even when their own cells end up hidden, so this
        // comes before the month test.
        if (i <= 6 && day != nullptr) {
            const OmDate named = day->get_range().m_start + OmDuration(7200);
            m_ui.dayLabel[i]->setText(QString::fromUtf8(named.to_string("%a").c_str()));
        }
        // Days beyond the last cell are ignored, and a missing day leaves its cell untouched.
        if (day == nullptr || i >= static_cast<int>(m_dayViews.size())) {
            continue;
        }
        OmDayViewQt* cell = m_dayViews[static_cast<std::size_t>(i)];
        // Comparing the month number without the year is enough, since six consecutive weeks
        // cannot reach the same month of another year.
        if (OmDateDetails(day->get_range().m_start, OmDate::C_OriginalTime).m_month == month) {
            cell->show();
            OM_PROPAGATE(cell->display(*day, calendar, false, OmDayViewQt::E_MonthCell, date));
        } else {
            cell->hide();
        }
    }
    // A week wholly outside the month takes no height from the others.
    for (int r = 0; r < 6; ++r) {
        bool shown = false;
        for (int c = 0; c < 7; ++c) {
            // isHidden tells whether the cell itself was hidden. isVisible would also be false
            // while the whole view is not yet on screen, and every week would then lose its
            // stretch.
            shown = shown || !m_ui.browser[r * 7 + c]->isHidden();
        }
        // Example: with cells 35 to 41 hidden, r = 5 gives layout row 7 a stretch of 0. The 1 must
        // be set again for shown weeks, as an earlier month may have left 0 there.
        m_ui.gridLayout->setRowStretch(2 + r, shown ? 1 : 0);
    }
    return OmErrC_ok;
}
