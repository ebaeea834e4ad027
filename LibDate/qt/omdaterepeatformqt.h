// The embedded page on which a user edits one repeat rule: a summary of the
// rule with a detail page for each aspect that needs more than one line. The
// entry editors and the repeat-rule dialog host it and read the edited copy
// back with get_repeat().
#pragma once

#include "ui_omdaterepeatformqt.h"

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/framework/omwidgetqt.h"

#include <iosfwd>
#include <string>

class OmRepeatConfig;

class OmDateRepeatFormQt : public OmWidgetQt
{
    Q_OBJECT
public:
    using string = std::string;
    // Mode of the days page: the rule's own days, month and day of month, or
    // weekday and week number of the year.
    enum E_YearDayType { E_OwnDays = 0, E_MonthDay = 1, E_WeekDay = 2 };

    explicit OmDateRepeatFormQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    int initialise(const OmDateRepeat& repeat, const OmRepeatConfig* config, const OmDateSlot& seed,
                   bool allowSequence);
    int reload_repeat(const OmDateRepeat& repeat);
    void update_slot(const OmDateSlot& seed);
    const OmDateRepeat& get_repeat() const { return m_repeat; }

    int update_display() override;
    int read_display(bool final) override;
    // False, with the reason shown, while a range date typed is one the
    // date reader refuses.
    bool validate_display() override;
    int update_labels();
    int initialise_list_page();

    // Detail pages.
    int initialise_on_page(int mode);
    int read_on_page();
    int initialise_at_page();
    int read_at_page();
    int initialise_offset_page();
    int read_offset_page();
    int initialise_workdays_page();
    int read_workdays_page();
    int initialise_exclude_page();
    int read_exclude_page();

    // Where occurrences are generated from: the seed's start for a rule with
    // a start and an end, else its end.
    OmDate base_date() const;
    // The mode of the days page now showing.
    int get_yeardaytype() const { return m_yearDayType; }

    Ui_OmDateRepeatFormQt m_ui;

Q_SIGNALS:
    void show_hide_toolbar_sig(bool visible);
    void create_sequence_sig(int count);

public Q_SLOTS:
    void field_changed();
    void type_changed(const OmId& repeatType);
    void details_pressed();
    void done_list_pressed();
    void begin_browse_pressed();
    void begin_browsed(string date);
    void end_browse_pressed();
    void end_browsed(string date);
    void create_sequence();
    void expand_on_pressed();
    void expand_at_pressed();
    void expand_offset_pressed();
    void expand_for_pressed();
    void exclude_browsed();

    void add_yearday();
    void add_yearweek();
    void add_set_time();
    void set_time_added(string date);
    void done_onpage_pressed();
    void add_at_pressed();
    void add_selection_updated();
    void done_atpage_pressed();

    void offset_time_edited();
    void offset_days_edited();
    void done_offset_pressed();
    void time_type_selected();
    void done_workdays_pressed();
    void exclude_day();
    void exclude_day_complete(string date);
    void exclude_range();
    void exclude_range_start(string date);
    void exclude_range_call_end();
    void exclude_range_end(string date);
    void done_exclude_pressed();

private:
    // Generates the occurrences the form shows or counts, at most 200 over
    // 36500 days from the base date.
    int generate(std::vector<OmDateSlot>& out);
    // Back to the summary after a detail page.
    void show_summary();
    // Keeps the offset and work-day rule that replacing the dates of a Set
    // Dates rule would clear.
    int store_dateset(const std::vector<OmDate>& dates);
    // The ticked ids of the three day lists, in list order.
    OmIdList ticked_days() const;
    // Whether the range dates typed read (those not typed count as read);
    // the first refused text otherwise.
    bool range_readable(std::string& refused) const;

    OmDateRepeat m_repeat;
    const OmRepeatConfig* m_config = nullptr;
    OmDateSlot m_seedSlot;
    int m_yearDayType = E_OwnDays;
    bool m_allowSequence = false;
    // The range texts as last shown, to tell the user's edits from them.
    std::string m_shownStart;
    std::string m_shownEnd;
};

std::ostream& operator<<(std::ostream& os, const OmDateRepeatFormQt& form);
