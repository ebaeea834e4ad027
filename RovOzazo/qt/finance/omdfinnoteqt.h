// Turns a quick note into a finance transaction: the note's words are listed,
// variable lines and words that read as an amount or a date fill the
// transaction's details, organisation, date and amount, and the user moves
// further words into those parts before choosing the kind of transaction.
// The prepared transaction waits in g_transaction for the window that opens
// the transaction editor on it; the note goes only once that editor saved.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/ririz/finance/omfinnoteparser.h"
#include "RovOzazo/ririz/finance/ommoney.h"

#include <QObject>

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmDBNote;
class OmDTransaction;
class OmLineEditQt;
class OmTreeWidgetQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class ZaZorad;

class OmDFinNoteQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    // Keyword parts, the note parser's: -1 is the word list.
    enum E_Part : int {
        E_Details = OmFinNoteParser::E_Details,
        E_Organisation = OmFinNoteParser::E_Organisation,
        E_Date = OmFinNoteParser::E_Date,
        E_Amount = OmFinNoteParser::E_Amount
    };

    OmDFinNoteQt(ZaZorad& ririz, OmDBNote& note, const OmSlotQt& slot, QWidget* parent);
    ~OmDFinNoteQt() override;

    static int start(ZaZorad& ririz, int note_id, const OmSlotQt& slot, QWidget* parent);
    // Opens the transaction editor on g_transaction for the selected account
    // or budget. The note the dialog was opened on is deleted when that
    // editor saves, and kept when it is cancelled.
    static int start_transaction(ZaZorad& ririz, int selected, const OmSlotQt& slot,
                                 QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int process_note();
    int add_keyword(int index, int part);
    int remove_keywords(int part);
    int fill_transaction(int type);

    const std::vector<std::pair<std::string, int>>& get_keywords() const { return m_keywords; }
    OmLineEditQt* field(int part) const;

    // How the note reads amounts (OmFinNoteParser, OmMoneyText::read_start).
    static bool word_amount(const std::string& word, OmMoney& value);
    static bool read_amount(const std::string& text, OmMoney& value);
    // Whether the note is there and not deleted.
    static bool note_exists(const ZaZorad& ririz, int note_id);

    // The transaction the last transaction button prepared; made on first
    // use, so no other static needs to exist before it.
    static OmDTransaction& g_transaction();
    // The note to delete once the editor on g_transaction has saved (-1:
    // none, as after "Retain note").
    static int g_pendingNote;

    QFrame* mainFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    OmTreeWidgetQt* wordList = nullptr;
    QLabel* detailsLabel = nullptr;
    QLabel* orgLabel = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* amountLabel = nullptr;
    OmLineEditQt* detailsField = nullptr;
    OmLineEditQt* orgField = nullptr;
    OmLineEditQt* dateField = nullptr;
    OmLineEditQt* amountField = nullptr;
    QPushButton* detailsAddButton = nullptr;
    QPushButton* orgAddButton = nullptr;
    QPushButton* dateAddButton = nullptr;
    QPushButton* amountAddButton = nullptr;
    QPushButton* detailsUpButton = nullptr;
    QPushButton* orgUpButton = nullptr;
    QPushButton* dateUpButton = nullptr;
    QPushButton* amountUpButton = nullptr;
    QCheckBox* retainCheck = nullptr;

Q_SIGNALS:
    void create_transaction();

public Q_SLOTS:
    void close_pressed();
    void add_pressed();
    void remove_pressed();
    void income_transaction();
    void expense_transaction();
    void account_transaction();
    void budget_transaction();

private:
    void transaction_pressed(int type);
    int part_of(QObject* button, bool add) const;

    ZaZorad& m_ririz;
    OmDBNote& m_note;
    std::vector<std::pair<std::string, int>> m_keywords;
    OmSlotQt m_slot;
};

// Deletes the pending note when the transaction editor it waits on closes
// with a save, then hands the result on to the opener's slot.
class OmFinNoteCloserQt : public QObject
{
    Q_OBJECT
public:
    OmFinNoteCloserQt(ZaZorad& ririz, int note, const OmSlotQt& next, QObject* parent);

Q_SIGNALS:
    void passed_on(int result);

public Q_SLOTS:
    void editor_closed(int result);

private:
    ZaZorad& m_ririz;
    int m_note;
};

std::ostream& operator<<(std::ostream& os, const OmDFinNoteQt& dialog);
