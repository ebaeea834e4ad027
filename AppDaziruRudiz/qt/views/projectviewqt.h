// The project tab of the planner: a page that reports on the project at a
// glance, every entry flagged for reporting with its due date, predicted
// finish and remaining work and, with several users, its baseline and each
// person's share. Entry names are links that ask for the entry's selection.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <vector>

class OmCalendar;
class OmMarkupPage;
class OmTextBrowserQt;
class QFrame;
class QUrl;
class QVBoxLayout;
class RirizDisplay;
class RirizEntry;
class Zizev;

class ProjectViewQt : public OmWidgetQt
{
    Q_OBJECT
public:
    explicit ProjectViewQt(QWidget* parent = nullptr);
    ~ProjectViewQt() override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    int initialise(Zizev& project, RirizDisplay& display, OmCalendar& calendar);
    int update_display() override;
    // The page update_display shows.
    int build_page(OmMarkupPage& page) const;
    OmTextBrowserQt* get_browser() const { return projectBrowser; }

private:
    int build_projects(OmMarkupPage& page, const std::vector<const RirizEntry*>& entries) const;
    // Each person's status for the day and the tasks to do next.
    int build_people(OmMarkupPage& page) const;

public:
Q_SIGNALS:
    void selectId(OmId id);

public Q_SLOTS:
    void urlClicked(const QUrl& link);

private:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmTextBrowserQt* projectBrowser = nullptr;
    Zizev* m_project = nullptr;
    RirizDisplay* m_display = nullptr;
    OmCalendar* m_calendar = nullptr;
};

std::ostream& operator<<(std::ostream& os, const ProjectViewQt& view);
