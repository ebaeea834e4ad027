// A dialog around the repeat-rule editor for a screen that owns a rule: the
// form edits a copy and OK writes it back into the caller's rule.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <QPointer>

#include <iosfwd>

class OmDateRepeat;
class OmDateRepeatFormQt;
class OmRepeatConfig;

class OmDateRepeatQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDateRepeatQt(OmDateRepeat& repeat, const OmRepeatConfig* config, const OmDate& date,
                   bool allowSequence, QWidget* parent);

    // Returns as soon as the dialog is up (embedded) or, run modally, once
    // it has closed; the answer reaches the caller only through its rule.
    static int start(OmDateRepeat& repeat, const OmRepeatConfig* config, const OmDate& date,
                     bool allowSequence, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    OmDateRepeatFormQt* repeatForm = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    OmDateRepeat& m_repeat;
    const OmRepeatConfig* m_config = nullptr;
    OmDate m_date;
    bool m_allowSequence = false;
    // The rule belongs to the caller's page: once that page is gone the
    // rule may be too, and OK writes nothing.
    QPointer<QWidget> m_owner;
    bool m_hasOwner = false;
};
