// Lists the prayers of one prayer type with their urgency, score, review
// and prayer state. Normal mode offers opening, adding, editing, deleting
// and marking several prayers; review mode holds a queue of types and
// reviews each in the entry viewer. Its list filler also serves the
// person page of the entry viewer.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmButtonQt;
class OmGuideFormQt;
class OmLabelQt;
class OmTreeWidgetQt;
class QFrame;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerListQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerListQt(ZaZorad& ririz, const std::vector<int>& types, bool review, QWidget* parent);

    static int start(ZaZorad& ririz, const std::vector<int>& types, bool review, QWidget* parent);
    static int start(ZaZorad& ririz, int type, bool review, QWidget* parent);
    // A person or type of -1 means any.
    static int fill_list(OmTreeWidgetQt& tree, const ZaZorad& ririz, int person, int type,
                         bool tick, bool withPerson, bool typeColumn, bool reviewColumn,
                         bool prayColumn, bool scoreColumn, bool baseColumn);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int grab_next_type();

    int get_type() const { return m_type; }
    bool is_review() const { return m_review; }
    std::string review_text() const;

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    OmGuideFormQt* guideForm = nullptr;
    QFrame* reviewFrame = nullptr;
    OmLabelQt* reviewLabel = nullptr;
    OmTreeWidgetQt* prayerList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmButtonQt* m_startReviewButton = nullptr;
    OmButtonQt* m_reviewButton = nullptr;
    OmButtonQt* m_prayButton = nullptr;
    OmButtonQt* m_addButton = nullptr;
    OmButtonQt* m_deleteButton = nullptr;

public Q_SLOTS:
    void close_pressed();
    void do_refresh();
    void on_prayerList_idSelected();
    void edit_pressed();
    void add_pressed();
    void delete_pressed();
    void confirm_delete(std::string option, OmId id);
    void delete_multi();
    void confirm_delete_prayer(std::string option, OmIdList ids);
    void mark_review();
    void mark_pray();
    void review_pressed();
    void review_finished();

private:
    ZaZorad& m_ririz;
    std::deque<int> m_types;
    int m_type = -1;
    bool m_review = false;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerListQt& dialog);
