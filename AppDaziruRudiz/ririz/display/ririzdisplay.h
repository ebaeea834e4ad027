// The toolkit-free presentation of a project's entries: the texts of the
// list columns, the image name and background colour of an entry, the
// heading, group, display priority and visibility level of its calendar
// items, calendar population and navigation, and the small markup pieces
// the detail page is built from. An object is bound to one project and only
// reads it; the image names, colours and link keys are process-wide.
#pragma once

#include <cstdint>

#include "LibGui/base/omcolour.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmCalendar;
class OmDate;
class OmDateSet;
class OmDateSlot;
class OmIdList;
class OmMarkupPage;
class OmMarkupParagraph;
class OmMarkupTableCell;
class OmNotifyList;
class RirizEntry;
class Zizev;

class RirizDisplay
{
public:
    explicit RirizDisplay(Zizev& ririz);
    RirizDisplay(const RirizDisplay& other);
    // An object stays bound to its own project.
    RirizDisplay& operator=(const RirizDisplay&) { return *this; }
    virtual ~RirizDisplay() = default;
    bool operator==(const RirizDisplay& other) const;
    bool operator!=(const RirizDisplay& other) const { return !(*this == other); }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // --- Link keys of the detail page -------------------------------------------
    static const std::string C_ShowDetails;
    static const std::string C_HideDetails;
    static const std::string C_ShowRelated;
    static const std::string C_HideRelated;
    static const std::string C_ShowAllLinks;
    static const std::string C_ShowFewLinks;
    static const std::string C_IdTag;

    // --- Image names: empty until set_images ------------------------------------
    static std::string C_ObjectImage;
    static std::string C_JournalImage;
    static std::string C_PersonImage;
    static std::string C_AddressImage;
    static std::string C_PlaceImage;
    static std::string C_TodoImage;
    static std::string C_TodoImageOther;
    static std::string C_TodoImageDone;
    static std::string C_TodoImageOtherDone;
    static std::string C_TodoImagePend;
    static std::string C_TodoImageOtherPend;
    static std::string C_AppointmentImage;
    static std::string C_AppointmentImageOther;
    static std::string C_AppointmentImageDone;
    static std::string C_AppointmentImageOtherDone;
    static std::string C_TimeSpentImage;
    static std::string C_TimeAvailImage;
    static std::string C_TimePlannedImage;
    static std::string C_TimePredictedImage;
    static std::string C_BaselineNoneImage;
    static std::string C_BaselineGoodImage;
    static std::string C_BaselineMargImage;
    static std::string C_BaselinePoorImage;
    static std::string C_BaselineProgImage;
    static constexpr int C_ImageCount = 24;
    // The 24 names in the order of the constants above; a list of another
    // length changes nothing.
    static void set_images(const std::vector<std::string>& names);

    // --- Colours ------------------------------------------------------------------
    static const OmColour C_ColourNormal;
    static const OmColour C_ColourCut;
    static const OmColour C_ColourHistory;
    static const OmColour C_ColourRange;
    static const OmColour C_ColourLate;
    static const OmColour C_ColourUrgent;
    static const OmColour C_ColourOverdue;
    static const OmColour C_ColourAvailable;
    static const OmColour C_ColourBorderline;

    // --- Images and colours -------------------------------------------------------
    // An entry type letter or a kind of time slot ('a', 'p', 'r', 's').
    static const std::string& get_image(int kind);
    // resource: the resource whose view is drawn (negative: none); index:
    // the occurrence drawn (-1: none in particular).
    static const std::string& get_image(const RirizEntry& entry, int resource, int index);
    static std::string get_image(const Zizev& ririz, int id);
    static const std::string& baseline_image(const RirizEntry& entry);
    static OmColour baseline_colour(const RirizEntry& entry);
    static OmColour get_colour(const RirizEntry& entry, bool history, const OmDateSlot& range);
    static OmColour get_colour(int alert_level);

    // --- List columns 0 to 8 --------------------------------------------------------
    static constexpr int C_ColumnCount = 9;
    static std::string get_column_title(int column);
    static std::string get_column_value(int column, const RirizEntry& entry);
    // Every column of the entry at once: the kinds of work below it are
    // looked up once instead of once per column.
    static void get_column_values(const RirizEntry& entry, std::string (&values)[C_ColumnCount]);
    static std::string get_title_column(const RirizEntry& entry);
    static std::string get_start_column(const RirizEntry& entry);
    static std::string get_end_column(const RirizEntry& entry);
    static std::string get_completion_column(const RirizEntry& entry);
    static std::string get_duration_column(const RirizEntry& entry);
    static std::string get_spent_column(const RirizEntry& entry);
    static std::string get_remain_column(const RirizEntry& entry);
    static std::string get_priority_column(const RirizEntry& entry);
    static std::string get_due_column(const RirizEntry& entry);

    // --- Calendar grouping ------------------------------------------------------------
    static std::string get_display_group(const RirizEntry& entry);
    // kind: 'p', 'r' and 's' give the groups of planned, predicted and spent
    // time whatever the entry; any other value groups by the entry.
    static int get_group_number(const RirizEntry& entry, int kind);
    static int get_display_priority(const RirizEntry& entry);
    static int get_viewtype(const RirizEntry& entry);

    // --- Calendar population and navigation ------------------------------------------
    int populate_calendar(OmCalendar& calendar, const OmIdList& marked, int resource) const;
    void get_first_plan(const OmCalendar& calendar, int& id, int& seq, OmDate& date) const;
    void get_next_plan(const OmCalendar& calendar, int current_id, int current_seq, int& id,
                       int& seq, OmDate& date) const;
    void get_previous_plan(const OmCalendar& calendar, int current_id, int current_seq, int& id,
                           int& seq, OmDate& date) const;
    int update_sorted_tasks(std::vector<int>& ids, int resource, bool all, bool plan_order) const;
    int get_first_task(int resource, OmDate& due, bool plan_order) const;
    int get_next_task(int current, int resource, OmDate& due, bool plan_order) const;
    int get_previous_task(int current, int resource, OmDate& due, bool plan_order) const;
    int extract_sorted_tasks(const RirizEntry& entry, std::vector<int>& ids) const;

    // --- Pieces of the detail page ---------------------------------------------------
    // The open tasks that stand between a task or appointment and its end,
    // per person; and its remaining work per person. Empty for other entries.
    OmMarkupParagraph get_related(int id) const;
    OmMarkupParagraph get_time_breakdown(int id) const;
    // The detail page of an entry; empty for an unknown id.
    OmMarkupPage dump_markup(int id, int user, bool show_details, bool show_related,
                             bool show_all_links, bool heading_only) const;
    int display_dateset(const RirizEntry& entry, const OmDateSet& set, const std::string& title,
                        int limit, OmMarkupPage& page) const;
    OmMarkupParagraph get_source_description(const RirizEntry& entry, int source) const;
    static std::string command_help_text();
    // Every entry's own notifications, each ordered by the entry's place in
    // the store (C_EntryOrders on).
    int generate_notify(OmNotifyList& list, int resource) const;
    // The latest stamp of the entries' notifications, and the list given
    // the notifications of the entries whose stamp is above `since` in
    // place of their old ones (false, with nothing changed, when the list
    // cannot take them so).
    long notices_stamp() const;
    bool refresh_notify(OmNotifyList& list, long since) const;
    static constexpr std::uint64_t C_EntryOrders = std::uint64_t(1) << 40;

private:
    Zizev& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const RirizDisplay& display);

// Makes the text of a table cell a link; a cell's own anchor is not drawn.
void link_cell(OmMarkupTableCell* cell, const std::string& anchor);
