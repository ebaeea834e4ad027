// The stacked entry viewer: one entry at a time on a read-only page chosen by
// its type, Previous and Next through a list of ids, links followed with a
// history for Back, pages sliding in and out. Each type has two pages so the
// page sliding out and the one sliding in are different widgets.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>

class OmDEntry;
class OmDEntryViewBaseQt;
class OmDEventViewQt;
class OmDGroupViewQt;
class OmDPersonViewQt;
class OmDPrayerViewQt;
class OmDTransViewQt;
class OmDJournalViewQt;
class QStackedWidget;
class QVBoxLayout;
class ZaZorad;

class OmDEntryViewQt : public OmWidgetQt
{
    Q_OBJECT
public:
    // Put into the id list to keep Previous and Next visible for one id.
    static const OmId C_AlwaysArrows;
    // Directions of the page change: 2 in from the left, 3 in from the
    // right, 4 no animation.
    static constexpr int C_NoSlide = 4;

    explicit OmDEntryViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int initialise(ZaZorad& ririz, const OmIdList& ids, int position, bool is_dialog);
    int initialise(ZaZorad& ririz, const OmId& id, bool is_dialog);
    int set_entry_index(int index, int direction, bool edit);
    int set_entry_id(const OmId& id, int direction, bool edit);
    int set_widget(OmDEntryViewBaseQt* page, int direction, bool edit);
    int perform_action(int action);
    int update_display() override;

    bool has_history() const { return m_history.size() > 0; }
    int view_count() const { return m_ids.size(); }
    bool is_dialog() const { return m_isDialog; }
    bool is_always_arrows() const { return m_alwaysArrows; }
    const OmIdList& get_history() const { return m_history; }
    int get_index() const { return m_index; }
    OmDEntry* get_entry() const { return m_entry; }
    OmDEntryViewBaseQt* get_page() const { return m_widget; }

    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stack = nullptr;
    OmDEventViewQt* eventPage1 = nullptr;
    OmDEventViewQt* eventPage2 = nullptr;
    OmDJournalViewQt* journalPage1 = nullptr;
    OmDJournalViewQt* journalPage2 = nullptr;
    OmDGroupViewQt* groupPage1 = nullptr;
    OmDGroupViewQt* groupPage2 = nullptr;
    OmDPersonViewQt* personPage1 = nullptr;
    OmDPersonViewQt* personPage2 = nullptr;
    OmDTransViewQt* transPage1 = nullptr;
    OmDTransViewQt* transPage2 = nullptr;
    OmDPrayerViewQt* prayerPage1 = nullptr;
    OmDPrayerViewQt* prayerPage2 = nullptr;

Q_SIGNALS:
    void do_update_display();

public Q_SLOTS:
    void update_display_now();
    void close_pressed(int result);
    void next_pressed();
    void previous_pressed();
    void back_pressed();
    void delete_pressed();
    void go_id(OmId id, bool edit);
    void add_entry_id(OmId id);
    void dialog_open();
    void open_animation_complete();
    void close_animation_complete();

private:
    template <class Page, class Entry>
    int show_on(Page* first, Page* second, Entry& entry, int direction, bool edit);
    std::vector<OmDEntryViewBaseQt*> pages() const;

    ZaZorad* m_ririz = nullptr;
    OmDEntry* m_entry = nullptr;
    // The shown entry's id: a page action may replace the object itself.
    int m_entryId = -1;
    OmIdList m_ids;
    OmIdList m_history;
    int m_index = 0;
    OmDEntryViewBaseQt* m_widget = nullptr;
    OmDEntryViewBaseQt* m_oldWidget = nullptr;
    bool m_isDialog = false;
    bool m_alwaysArrows = false;
};

std::ostream& operator<<(std::ostream& os, const OmDEntryViewQt& viewer);
