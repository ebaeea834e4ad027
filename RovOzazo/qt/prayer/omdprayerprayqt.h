// The pray-through session: one full-screen window per prayer of a list,
// showing its text on a background picture. After the prayer delay the
// prayer is recorded as prayed and the navigation and action buttons
// appear. Next opens the following prayer's window in place of this one;
// the windows of one walk form a chain that passes a finishing result down
// to the first window, which ends the walk.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omidlist.h"

#include <QTimer>

#include <iosfwd>
#include <vector>

class OmButtonBoxQt;
class OmButtonQt;
class OmDPrayer;
class OmLabelQt;
class OmTextBrowserQt;
class QFrame;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerPrayQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerPrayQt(ZaZorad& ririz, OmIdList& ids, int index, bool immediate, int maxCount,
                    QWidget* parent);

    static int start(ZaZorad& ririz, OmIdList& ids, int index, bool immediate, int maxCount,
                     QWidget* parent);
    static int start_type(ZaZorad& ririz, int type, bool immediate, int maxCount, QWidget* parent);
    static int start_types(ZaZorad& ririz, const std::vector<int>& types, bool immediate,
                           int maxCount, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int mark_prayer();
    void reset_allow_timer();

    bool is_allowed() const { return m_allowed; }
    int get_index() const { return m_index; }
    int get_max_count() const { return m_maxCount; }
    bool is_focus_counting() const { return m_focusTimer.isActive(); }

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmTextBrowserQt* prayerField = nullptr;
    OmLabelQt* createdLabel = nullptr;
    OmButtonBoxQt* xButtonBox = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmButtonQt* nextButton = nullptr;
    OmButtonQt* prevButton = nullptr;
    OmButtonQt* reprayButton = nullptr;
    OmButtonQt* focusButton = nullptr;
    OmButtonQt* contactButton = nullptr;
    OmButtonQt* reviewButton = nullptr;

public Q_SLOTS:
    void allow_timer_expired();
    void next_pressed();
    void prev_pressed();
    void back_pressed();
    void recent_closed(int result);
    void repray_pressed();
    void focus_pressed();
    void focus_timer();
    void focus_set(OmDate date);
    void contact_pressed();
    void review_pressed();
    void edit_pressed();
    void expand_pressed();
    void quick_note();
    void cancel_pressed();

private:
    OmDPrayer* prayer() const;
    int limit() const;
    void add_action_buttons(OmButtonBoxQt* row, bool wide);

    ZaZorad& m_ririz;
    OmIdList m_ids;
    int m_index = 0;
    bool m_immediate = false;
    int m_maxCount = -1;
    bool m_allowed = false;
    // The last recording failed: navigation waits.
    bool m_recordFailed = false;
    QTimer m_focusTimer;
    QTimer m_allowTimer;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerPrayQt& dialog);
