// The entry viewer's page for a group of people: its name, default schedule
// and prayer type, and its members with their number of the group's prayers.
// From it members are added, the group is prayed through or its prayers
// e-mailed, and the group is edited or deleted. While it shows a group, that
// group is the current prayer group the person list and prayer screens read.
#pragma once

#include "omdentryviewbaseqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDGroup;
class OmTreeWidgetQt;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class OmDGroupViewQt : public OmDEntryViewBaseQt
{
    Q_OBJECT
public:
    explicit OmDGroupViewQt(QWidget* parent = nullptr);
    ~OmDGroupViewQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool init);
    int initialise(ZaZorad& ririz, OmDGroup& group, int position, int count,
                   OmDEntryViewQt* viewer);
    int update_display() override;

    // The plain text e-mailed to the group: a heading, then each of the
    // group's prayers after a line of equals signs.
    std::string email_text() const;
    const std::vector<int>& get_recipients() const { return m_recipients; }

    QVBoxLayout* verticalLayout_3 = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* nameField = nullptr;
    QLabel* urgencyLabel = nullptr;
    QLabel* urgencyField = nullptr;
    QLabel* prayerTypeLabel = nullptr;
    QLabel* prayerTypeField = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    OmTreeWidgetQt* personList = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QPushButton* addButton = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void delete_pressed();
    void confirm_delete(std::string option);
    void add_pressed();
    void prayButton_pressed();
    void email_pressed();
    void email_closed(int result);
    void people_pressed();
    void on_personList_idSelected();
    void person_selected(OmId id);
    void prayer_closed(int result);

private:
    void setup_form();
    bool bound() const { return is_initialised(m_group); }

    OmDGroup* m_group = nullptr;
    std::vector<int> m_recipients;
};

std::ostream& operator<<(std::ostream& os, const OmDGroupViewQt& page);
