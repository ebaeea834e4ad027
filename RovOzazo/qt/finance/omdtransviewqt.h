// The entry viewer's page for a transaction: its details as rich text and
// the actions on it (edit, delete, clear, un-clear, not an estimate, paid).
// Clear, un-clear and the estimate act on the side of the account or budget
// the user is looking at, which the transaction list names for the whole
// process before it shows a transaction.
#pragma once

#include "RovOzazo/qt/omdentryviewbaseqt.h"

#include "LibObject/object/omidlist.h"

#include <QUrl>

#include <iosfwd>
#include <string>

class OmDTransaction;
class OmTextBrowserQt;
class QFrame;
class QVBoxLayout;

class OmDTransViewQt : public OmDEntryViewBaseQt
{
    Q_OBJECT
public:
    explicit OmDTransViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int initialise(ZaZorad& ririz, OmDTransaction& transaction, int index, int count,
                   OmDEntryViewQt* viewer);
    static void set_account(int id) { m_accountID = id; }
    static int get_account() { return m_accountID; }
    int update_display() override;
    bool action_available(int action) const;
    int perform_action(int action) override;
    int delete_transaction(const OmIdList& ids);

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmTextBrowserQt* detailsField = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;

    OmButtonQt* unclearButton = nullptr;
    OmButtonQt* clearButton = nullptr;
    OmButtonQt* paidButton = nullptr;
    OmButtonQt* estimateButton = nullptr;
    OmButtonQt* deleteButton = nullptr;
    OmButtonQt* editButton = nullptr;

public Q_SLOTS:
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option, OmIdList ids);
    void clear_pressed();
    void unclear_pressed();
    void estimate_pressed();
    void paid_pressed();
    void anchor_clicked(QUrl url);

private:
    OmIdList own_id() const;

    OmDTransaction* m_transaction = nullptr;
    static int m_accountID;
};

std::ostream& operator<<(std::ostream& os, const OmDTransViewQt& page);
