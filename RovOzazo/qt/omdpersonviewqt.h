// The entry viewer's page for a person: name, address, the contact reminder
// with its quick actions, groups, the open events of the person's prayers
// and the prayers, which can be ticked to pray for, review or delete.
#pragma once

#include "omdentryviewbaseqt.h"

#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>

class OmButtonQt;
class OmDate;
class OmDPerson;
class OmLabelQt;
class OmTreeWidgetQt;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class OmDPersonViewQt : public OmDEntryViewBaseQt
{
    Q_OBJECT
public:
    explicit OmDPersonViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool init);
    int initialise(ZaZorad& ririz, OmDPerson& person, int position, int count,
                   OmDEntryViewQt* viewer);
    int update_display() override;

    OmButtonQt* get_add_button() const { return m_add; }
    OmButtonQt* get_edit_button() const { return m_edit; }
    OmButtonQt* get_pray_button() const { return m_pray; }
    OmButtonQt* get_review_button() const { return m_review; }

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    OmLabelQt* nameField = nullptr;
    OmLabelQt* emailLabel = nullptr;
    OmLabelQt* encLabel = nullptr;
    OmLabelQt* encField = nullptr;
    QLabel* reminderLabel = nullptr;
    QFrame* reminderGroup = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    OmLabelQt* reminderField = nullptr;
    QPushButton* contactedButton = nullptr;
    QPushButton* timeButton = nullptr;
    QPushButton* urlButton = nullptr;
    OmLabelQt* groupLabel = nullptr;
    OmLabelQt* groupField = nullptr;
    OmTreeWidgetQt* eventList = nullptr;
    OmTreeWidgetQt* prayerList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void delete_pressed();
    void confirm_delete(std::string option);
    void confirm_delete_prayer(std::string option, OmIdList ids);
    void addButton_pressed();
    void on_prayerList_idSelected();
    void on_eventList_idSelected();
    void mark_review();
    void mark_pray();
    void complete_contact();
    void set_contact_time();
    void reminder_set(OmDate date);
    void url_pressed();
    void do_refresh();

private:
    void setup_form();
    bool bound() const { return is_initialised(m_person); }
    void mark_selected(bool review);

    OmDPerson* m_person = nullptr;
    OmButtonQt* m_add = nullptr;
    OmButtonQt* m_edit = nullptr;
    OmButtonQt* m_delete = nullptr;
    OmButtonQt* m_review = nullptr;
    OmButtonQt* m_pray = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDPersonViewQt& page);
