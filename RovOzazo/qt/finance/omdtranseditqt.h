// The entry editor's page for a transaction: description, organisation,
// date, amount, the two sides its type uses with their clear marks, the
// estimate and paid marks and the notes. Each change goes into the edited
// object at once; OK checks the fields and commits. It also offers the
// account and budget choosers and the side-state icons other screens use,
// and completes names and fills a new transaction from earlier ones.
#pragma once

#include "RovOzazo/qt/omdentryeditpageqt.h"

#include "LibDate/date/omdate.h"

#include <QIcon>

#include <iosfwd>
#include <string>

class OmComboBoxQt;
class OmDTransaction;
class OmLineEditQt;
class OmScrollAreaQt;
class OmTextEditQt;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class OmDTransEditQt : public OmDEntryEditPageQt
{
    Q_OBJECT
public:
    OmDTransEditQt(ZaZorad& ririz, OmDTransaction& transaction, bool flag, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int select_first();
    int update_display() override;
    int read_display(bool commit) override;

    // Fill a chooser with the accounts (budgets) by name, a blank first item
    // when current_id is -1; closed ones hidden unless current.
    static int load_accounts(const ZaZorad& ririz, OmComboBoxQt& combo, bool hide_closed,
                             int current_id);
    static int load_budgets(const ZaZorad& ririz, OmComboBoxQt& combo, bool hide_closed,
                            int current_id);
    static void initialise_icons();
    static const QIcon& get_icon(int state, bool paid);

    OmDTransaction& get_transaction() const { return m_transaction; }

    QVBoxLayout* verticalLayout = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* detailsLabel = nullptr;
    OmLineEditQt* detailsField = nullptr;
    QLabel* organisationLabel = nullptr;
    OmLineEditQt* organisationField = nullptr;
    QLabel* dateLabel = nullptr;
    OmLineEditQt* dateField = nullptr;
    QPushButton* todoButton = nullptr;
    QLabel* amountLabel = nullptr;
    OmLineEditQt* amountField = nullptr;
    QPushButton* estimateButton = nullptr;
    QLabel* accountLabel = nullptr;
    OmComboBoxQt* accountCombo = nullptr;
    QPushButton* accountClear = nullptr;
    QLabel* budgetLabel = nullptr;
    OmComboBoxQt* budgetCombo = nullptr;
    QPushButton* budgetClear = nullptr;
    QLabel* notesLabel = nullptr;
    OmTextEditQt* notesField = nullptr;

Q_SIGNALS:
    void do_initialise_repeat();

public Q_SLOTS:
    void formChanged();
    void update_form();
    void ok_pressed();
    void cancel_pressed();
    void paid_pressed();
    void estimate_pressed(bool estimated);
    void account_cleared(bool cleared);
    void budget_cleared(bool cleared);
    void date_browse();
    void date_set(OmDate date);
    void on_detailsField_editingFinished();
    void on_organisationField_editingFinished();
    void on_dateField_editingFinished();
    void completer_selected();

private:
    void setup_form();
    void setup_completion();
    // The first refusal of OK's checks, or the empty text.
    // Whether the date field is empty or holds text the date reader takes.
    bool date_readable() const;
    std::string check_fields() const;
    // Reads the form back, runs change, redraws; each step shown on failure.
    void change_and_redraw(void (OmDTransaction::*change)(bool), bool value);
    // The state shown for a side: a side that is not set has none.
    int side_state(int id) const;

    ZaZorad& m_finRiriz;
    OmDTransaction& m_transaction;
    QPushButton* m_dateButton = nullptr;

    static QIcon m_estimateIcon;
    static QIcon m_clearedIcon;
    static QIcon m_lockedIcon;
    static QIcon m_todoIcon;
    static QIcon m_paidIcon;
    static QIcon m_blankIcon;
};

std::ostream& operator<<(std::ostream& os, const OmDTransEditQt& page);

// Registers the images of the finance screens once (the library is static).
void om_finance_images();
