// Moves the dates of the selected entries. One whole entry shows its two
// dates to change directly; several entries (or an occurrence) collect
// relative steps ("+1 Day") that each entry applies to its own dates. OK
// hands both texts to every entry as one "Postpone" operation.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmLineEditQt;
class OmSlotQt;
class QCheckBox;
class QPushButton;
class RirizEntry;
class Zizev;

class OmDPostponeQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPostponeQt(Zizev& ririz, RirizEntry* entry, const OmIdList& ids, QWidget* parent);

    static int start(Zizev& ririz, const OmIdList& ids, const OmSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    // Takes the step as text, such as "+1 Day", and not as a computed date: with several entries
    // there is no single date it could be added to.
    void adjust(const std::string& step);
    // Hands out the member itself, so the reference follows later edits and dies with the dialog.
    // Copy the text if it has to last longer.
    const std::string& get_start_text() const { return m_startText; }
    const std::string& get_end_text() const { return m_endText; }

    // The widget pointers start out null, so code that can run before the form is built must not
    // follow them.
    OmButtonBoxQt* mButtonBox = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QCheckBox* startCheckbox = nullptr;
    OmLineEditQt* startField = nullptr;
    QPushButton* nowStartButton = nullptr;
    QCheckBox* endCheckbox = nullptr;
    OmLineEditQt* endField = nullptr;
    QPushButton* nowEndButton = nullptr;
    QPushButton* startCurrentButton = nullptr;
    QPushButton* startEndCurrentButton = nullptr;
    QPushButton* endCurrentButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* hourButton = nullptr;
    QPushButton* dayButton = nullptr;
    QPushButton* weekButton = nullptr;
    QPushButton* monthButton = nullptr;
    QPushButton* yearButton = nullptr;
    QPushButton* hourRButton = nullptr;
    QPushButton* dayRButton = nullptr;
    QPushButton* weekRButton = nullptr;
    QPushButton* monthRButton = nullptr;
    QPushButton* yearRButton = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void dialog_shown();
    // Named in Qt's on_<object name>_<signal> pattern. If QMetaObject::connectSlotsByName makes
    // the connection, renaming the slot or the button's object name breaks it without a compile
    // error.
    void on_nowStartButton_pressed();
    void on_nowEndButton_pressed();
    void start_today();
    void start_end_today();
    void end_today();
    void clear();
    void browse_start();
    void start_browsed(OmDate date);
    void browse_end();
    void end_browsed(OmDate date);
    void start_changed(const QString& text);
    void end_changed(const QString& text);

private:
    void build_form();
    void set_checks(bool start, bool end);

    // Held by reference, so the object has to outlive the dialog.
    Zizev& m_ririz;
    // Null unless one is set, so test it before use.
    RirizEntry* m_entry = nullptr;
    OmIdList m_ids;
    OmDate m_start;
    // The texts stand beside the dates because a relative step such as "+1 Day" is no date in
    // itself; the texts are what OK hands on.
    std::string m_startText;
    OmDate m_end;
    std::string m_endText;
};

std::ostream& operator<<(std::ostream& os, const OmDPostponeQt& dialog);
