/*
 * Builds a read-only report page from a project and shows it in a text browser. update_display has
 * build_page assemble a fresh markup page, a table of reporting entries followed, with several
 * users, by a table of people, and then hands the result to the browser. Both tables are filled
 * through a running row number, so each block must leave that number on the next free row. Entry
 * names carry links made by link_of; a click comes back through urlClicked, which emits selectId
 * and rebuilds the page. The project, display and calendar given to initialise are kept as plain
 * pointers and must stay alive while the view uses them.
 */
#include "projectviewqt.h"

#include "latereport.h"

#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"

#include <QFrame>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Entries flagged for reporting, in byte order of their summaries.
std::vector<const RirizEntry*> reporting_entries(const Zizev& project)
{
    std::vector<const RirizEntry*> out;
    for (int i = 0; i < project.get_nobjects(); ++i) {
        // The cast gives null for an empty slot or an object of another type, so both are passed
        // over.
        const auto* entry = dynamic_cast<const RirizEntry*>(project.get_object_by_index(i));
        if (entry != nullptr && entry->get_obj_state() != OmDBObject::E_StateDeleted &&
            entry->get_props().get_report()) {
            out.push_back(entry);
        }
    }
    // Stable, so entries with equal summaries keep their index order and the page does not
    // reshuffle between refreshes.
    std::stable_sort(out.begin(), out.end(), [](const RirizEntry* a, const RirizEntry* b) {
        return a->get_summary() < b->get_summary();
    });
    return out;
}

// urlClicked splits this text at the first '=' and reads the rest as a decimal id, so id 42
// travels as the tag followed by "=42". Change the two together.
std::string link_of(int id)
{
    return RirizDisplay::C_IdTag + "=" + std::to_string(id);
}

void heading(OmMarkupPage& page, const std::string& text)
{
    page.append(new OmMarkupParagraph(text, 2, 0));
}

// Writes a labelled value on the row; the caller moves to the next row.
OmMarkupTableCell* labelled(OmMarkupTable& table, int label_column, int row,
                            const std::string& label, const std::string& value)
{
    // The value goes one column right of its label, and its cell is returned so that a caller can
    // colour it.
    table.set_cell(label, label_column, row);
    return table.set_cell(value, label_column + 1, row);
}
} // namespace

ProjectViewQt::ProjectViewQt(QWidget* parent) : OmWidgetQt(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ProjectViewQt"));
    }
    resize(400, 300);
    setWindowTitle(tr("Form"));
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName(QStringLiteral("mainFrame"));
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(mainFrame);
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    projectBrowser = new OmTextBrowserQt(mainFrame);
    projectBrowser->setObjectName(QStringLiteral("projectBrowser"));
    // A report is read, not edited: selectable, links by mouse and keyboard.
    projectBrowser->setTextInteractionFlags(Qt::TextBrowserInteraction |
                                            Qt::TextSelectableByKeyboard);
    verticalLayout->addWidget(projectBrowser);
    // The page's links are entry links; none goes to the desktop.
    disconnect(projectBrowser, &QTextBrowser::anchorClicked, projectBrowser, nullptr);
    connect(projectBrowser, &QTextBrowser::anchorClicked, this, &ProjectViewQt::urlClicked);
}

// The frame, layouts and browser belong to the Qt object tree and go with this widget. The
// project, display and calendar are borrowed and are not deleted here.
ProjectViewQt::~ProjectViewQt() = default;

std::ostream& ProjectViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ProjectViewQt", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const ProjectViewQt& view)
{
    return view.dump(os, 0);
}

// Only stores the addresses; nothing is drawn until update_display runs.
int ProjectViewQt::initialise(Zizev& project, RirizDisplay& display, OmCalendar& calendar)
{
    m_project = &project;
    m_display = &display;
    m_calendar = &calendar;
    return OmErrC_ok;
}

int ProjectViewQt::update_display()
{
    // Before initialise this is a quiet success that leaves the browser as it was. The calendar is
    // not checked, because build_people puts an empty one in its place.
    if (m_project == nullptr || m_display == nullptr) {
        return OmErrC_ok;
    }
    OmMarkupPage page(false);
    OM_PROPAGATE(build_page(page));
    projectBrowser->set_html(page);
    return OmErrC_ok;
}

int ProjectViewQt::build_page(OmMarkupPage& page) const
{
    if (m_project == nullptr) {
        return OmErrC_ok;
    }
    const Zizev& project = *m_project;
    const bool multi = project.get_settings().has_multi_user();
    const std::vector<const RirizEntry*> entries = reporting_entries(project);
    // With no entries to report, a single-user project gives an empty page, while a multi-user one
    // gets a notice and still lists its people.
    if (entries.empty()) {
        if (multi) {
            heading(page, "No projects to report on...");
        }
    } else {
        OM_PROPAGATE(build_projects(page, entries));
    }
    if (multi) {
        OM_PROPAGATE(build_people(page));
    }
    return OmErrC_ok;
}

int ProjectViewQt::build_projects(OmMarkupPage& page,
                                  const std::vector<const RirizEntry*>& entries) const
{
    const Zizev& project = *m_project;
    const bool multi = project.get_settings().has_multi_user();
    heading(page, "Projects");
    auto* table = new OmMarkupTable();
    table->set_title("Project", 0);
    // With several users column 1 holds "Overall" or a person's name, which pushes labels to
    // column 2 and values to column 3. A single user has labels in 1 and values in 2.
    const int label = multi ? 2 : 1;
    int row = 0;
    for (const RirizEntry* entry : entries) {
        // The name shares the block's first row, so row does not advance here. "Remaining" is
        // written for every entry, so a block takes at least one row. For example, from row 0 with
        // a due date and a predicted finish, the three values fill rows 0 to 2 and the next block
        // starts at row 3.
        link_cell(table->set_cell(entry->get_summary(), 0, row), link_of(entry->get_id()));
        if (multi) {
            table->set_cell("Overall", 1, row);
        }
        const OmDate& due = entry->get_due().get_due_calc();
        if (due.is_ok()) {
            labelled(*table, label, row++, "Due", due.to_string("%C"));
        }
        const OmDate& finish = entry->get_etime().get_calc_date().m_end;
        // Worked out once per entry: it marks the overall prediction and, further down, the people
        // who finish late.
        const std::string colour =
            RirizDisplay::get_colour(*entry, false, OmDateSlot()).to_string();
        if (finish.is_ok()) {
            labelled(*table, label, row++, "Predicted", finish.to_string("%C"))
                ->set_background(colour);
        }
        labelled(*table, label, row++, "Remaining",
                 entry->get_due().get_remaining_calc().to_string(false));
        if (!multi) {
            continue;
        }
        // The baseline row appears only for a duration above the default-constructed one.
        if (entry->get_baseline().get_calc_duration() > OmDuration()) {
            labelled(*table, label, row++, "Baseline", entry->get_baseline().get_text())
                ->set_background(RirizDisplay::baseline_colour(*entry).to_string());
        }
        std::vector<LateReport> reports;
        OM_PROPAGATE(get_latereport(project, *entry, reports));
        std::stable_sort(reports.begin(), reports.end(), compareLateReport);
        for (const LateReport& report : reports) {
            table->set_cell(report.name, 1, row);
            bool wrote = false;
            if (report.finish.is_ok()) {
                OmMarkupTableCell* cell =
                    labelled(*table, label, row++, "Predicted", report.finish.to_string("%C"));
                // Strictly later than the due date: a person finishing exactly on it stays
                // uncoloured, as does everyone when the entry has no valid due date.
                if (due.is_ok() && due < report.finish) {
                    cell->set_background(colour);
                }
                wrote = true;
            }
            if (report.remaining > OmDuration()) {
                labelled(*table, label, row++, "Remaining", report.remaining.to_string(false));
                wrote = true;
            }
            // A person with nothing to report keeps a row of their own, so
            // the next block does not write over the name.
            if (!wrote) {
                ++row;
            }
        }
    }
    page.append(table);
    return OmErrC_ok;
}

int ProjectViewQt::build_people(OmMarkupPage& page) const
{
    const Zizev& project = *m_project;
    heading(page, "People");
    std::vector<const Resource*> people;
    for (int i = 0; i < project.get_nresources(); ++i) {
        if (const Resource* person = project.get_resource_by_index(i)) {
            people.push_back(person);
        }
    }
    // Ascending byte order of the names; equal names keep the project's order.
    std::stable_sort(people.begin(), people.end(), [](const Resource* a, const Resource* b) {
        return a->get_username() < b->get_username();
    });
    auto* table = new OmMarkupTable();
    table->set_title("Person", 0);
    // Read once, so that everybody is judged against the same moment.
    const OmDate now = OmDateUtils::now();
    int row = 0;
    for (const Resource* person : people) {
        // Declared inside the loop so that no tasks, score or status carry over from the previous
        // person.
        EntrySet tasks;
        double score = 0.0;
        std::string status;
        OmCalendar none;
        const OmCalendar& calendar = m_calendar != nullptr ? *m_calendar : none;
        const int r = OmDSummaryPage::get_due_today(project, *m_display, person->get_id(), calendar,
                                                    tasks, score, status, true);
        if (isomwarn(r)) {
            // The table joins the page only after the loop, so on this early exit it is still ours
            // to delete.
            delete table;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        // A person is left out only when no longer working and without tasks. Skipping before any
        // cell is written keeps row unchanged, so no blank row appears.
        if (!person->still_working(now, OmDuration()) && tasks.size() == 0) {
            continue;
        }
        table->set_cell(person->get_username(), 0, row);
        table->set_cell("Status", 1, row);
        // The bounds are inclusive: 50 takes the first colour, 30 up to just under 50 the second,
        // and anything lower the third.
        const OmColour colour = score >= 50.0   ? OmColour(100, 100, 100, 100)
                                : score >= 30.0 ? OmColour(100, 100, 70, 100)
                                                : OmColour(100, 70, 0, 100);
        table->set_cell(status, 2, row)->set_background(colour.to_string());
        // The status fills row, so tasks start one below. With the status on row 5 and three
        // tasks, they take rows 6 to 8 and the next person starts at row 9; without tasks the next
        // person starts at row 6. A null entry uses no row.
        int next = row + 1;
        if (tasks.size() > 0) {
            table->set_cell("Next Task", 1, row + 1);
            for (int i = 0; i < tasks.size(); ++i) {
                const RirizEntry* entry = tasks.get_line(i).m_ririzEntry;
                if (entry == nullptr) {
                    continue;
                }
                OmMarkupTableCell* cell = table->set_cell(entry->get_summary(), 2, next++);
                link_cell(cell, link_of(entry->get_id()));
                cell->set_background(
                    RirizDisplay::get_colour(*entry, false, OmDateSlot()).to_string());
            }
        }
        row = std::max(next, row + 1);
    }
    page.append(table);
    return OmErrC_ok;
}

// A link without '=' gives an empty key, and one with another key selects nothing; the page is
// rebuilt in either case. selectId goes out before the rebuild, so changes made by directly
// connected slots are already in the new page.
void ProjectViewQt::urlClicked(const QUrl& link)
{
    const std::string text = link.toString().toStdString();
    const std::size_t eq = text.find('=');
    const std::string key = eq == std::string::npos ? std::string() : text.substr(0, eq);
    if (key == RirizDisplay::C_IdTag) {
        const std::string value = text.substr(eq + 1);
        const int number = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        Q_EMIT selectId(OmId(number, -1, -1));
    }
    omhandle_error(update_display(), 2);
}
