// The small dialog in which the user types a quick note. Every finished
// text goes to the caller's slot through details_finished; "add another"
// hands one over and keeps the dialog open for the next.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonQt;
class OmTextEditQt;

class OmNoteEntryQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // slot: the receiver's slot in the toolkit's text form ("1add_completed(string)").
    static int start(const string& text, const string& prompt, QWidget* parent, const string& slot,
                     QWidget* receiver);

    OmNoteEntryQt(const string& text, const string& prompt, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;

    OmTextEditQt* detailsField = nullptr;
    OmButtonQt* anotherButton = nullptr;

Q_SIGNALS:
    void details_finished(string text);

public Q_SLOTS:
    void ok_pressed();
    void another_pressed();
    void cancel_pressed();

protected:
    bool answer_escape() override;

private:
    string m_original;
    string m_modified;
    string m_prompt;
};
