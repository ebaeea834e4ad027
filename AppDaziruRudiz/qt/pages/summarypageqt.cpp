/*
 * Shows a score badge and a status text above a task list. The constructor puts placeholder texts
 * in place, initialise stores the project and calendar and connects the list, and each
 * update_display fetches groups, score and status in one call and hands them to the widgets. An
 * update before initialise does nothing and reports success, so the placeholders stay until real
 * data arrives.
 */
#include "summarypageqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "tasklistqt.h"

#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/qt/omcalendarmgrqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace
{
// Gives the three frames of the page the same raised look. The parent owns the returned frame, so
// the caller must not delete it.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}
} // namespace

// The nesting runs from the page to statusArea, summaryFrame and percentFrame, each with its own
// layout. The yellow badge and the loading texts last until the first successful update_display.
SummaryPageQt::SummaryPageQt(QWidget* parent) : TaskListPageQt(parent)
{
    setObjectName(QStringLiteral("SummaryPageQt"));
    resize(712, 676);
    setWindowTitle(tr("Form"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    statusArea = panel(this, "statusArea");
    statusArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    statusArea->setMinimumHeight(40);
    statusArea->setStyleSheet(QStringLiteral("QFrame { Background\n: white };"));
    verticalLayout_2 = new QVBoxLayout(statusArea);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    summaryFrame = panel(statusArea, "summaryFrame");
    horizontalLayout_2 = new QHBoxLayout(summaryFrame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(5);
    horizontalLayout_2->setContentsMargins(5, 5, 5, 5);

    percentFrame = panel(summaryFrame, "percentFrame");
    percentFrame->setStyleSheet(QStringLiteral("QFrame { background-color: yellow };"));
    horizontalLayout_3 = new QHBoxLayout(percentFrame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(3, 3, 3, 3);
    percentLabel = new QLabel(percentFrame);
    percentLabel->setObjectName(QStringLiteral("percentLabel"));
    QFont big = percentLabel->font();
    big.setPointSize(15);
    big.setBold(true);
    percentLabel->setFont(big);
    percentLabel->setText(tr("Loading..."));
    horizontalLayout_3->addWidget(percentLabel);
    horizontalLayout_2->addWidget(percentFrame);

    statusLabel = new QLabel(summaryFrame);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    QFont status = statusLabel->font();
    status.setPointSize(14);
    statusLabel->setFont(status);
    statusLabel->setWordWrap(true);
    statusLabel->setText(tr("Loading the application data..."));
    // The stretch of 1 gives the status text the spare width, so the badge stays as narrow as its
    // number.
    horizontalLayout_2->addWidget(statusLabel, 1);
    verticalLayout_2->addWidget(summaryFrame);
    verticalLayout->addWidget(statusArea);

    todayTaskList = new TaskListQt(this);
    todayTaskList->setObjectName(QStringLiteral("todayTaskList"));
    todayTaskList->setMinimumSize(0, 0);
    verticalLayout->addWidget(todayTaskList, 1);
}

SummaryPageQt::~SummaryPageQt() = default;

std::ostream& SummaryPageQt::dump(std::ostream& os, int indent) const
{
    OmDump d("SummaryPageQt", os, indent);
    return os;
}

// Can be called again for another project, since the pointers are overwritten and pass_on makes
// each connection once.
int SummaryPageQt::initialise(Zizev& ririz, OmCalendarMgrQt& calendars)
{
    m_ririz = &ririz;
    m_calendarMgr = &calendars;
    todayTaskList->initialise("Zizev");
    pass_on(todayTaskList);
    return OmErrC_ok;
}

// Maps the score to a hue from 0 (red) to 120 (green): 50 gives 60, which is yellow, or #ffff00.
// The hue is clamped, so a score of 150 gives 180 and then 120, and a negative score stays red
// instead of yielding an invalid colour.
QString SummaryPageQt::badge_style(double score)
{
    const int hue = static_cast<int>(score / 100.0 * 120.0);
    const QColor colour = QColor::fromHsv(std::max(0, std::min(hue, 120)), 255, 255, 255);
    return QStringLiteral("QFrame { background-color: ") + colour.name() + QStringLiteral("; }");
}

// The list is filled before the badge and status are touched. If the query or the fill fails, the
// error is returned and both keep their earlier contents.
int SummaryPageQt::update_display(Zizev& ririz, RirizDisplay& display, const RirizQtData& data,
                                  const OmCalendar& calendar)
{
    if (m_ririz == nullptr || m_calendarMgr == nullptr) {
        return OmErrC_ok;
    }
    const int user = data.get_user();
    EntrySet groups;
    double score = 0.0;
    std::string status;
    const int r =
        OmDSummaryPage::get_due_today(ririz, display, user, calendar, groups, score, status, false);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    todayTaskList->initialise("Zizev");
    OM_PROPAGATE(todayTaskList->update(ririz, data, groups, OmDateSlot(), user, false));
    // Rounded to a whole number for display, so 66.7 reads 67%; the badge colour below uses the
    // unrounded score.
    percentLabel->setText(QString::asprintf("%.0f%%", score));
    statusLabel->setText(QString::fromStdString(status));
    percentFrame->setStyleSheet(badge_style(score));
    return OmErrC_ok;
}

void SummaryPageQt::set_selected(const OmIdList& ids)
{
    todayTaskList->set_selected(ids);
}
