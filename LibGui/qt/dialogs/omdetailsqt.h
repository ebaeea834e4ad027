// Shows one long text (plain or rendered) in a read-only browser under a
// title, with Close or OK and Cancel; can leave the whole text on the
// clipboard when closed.
#pragma once

#include "ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmSlotQt;
class OmTextBrowserQt;

class OmDetailsQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDetailsQt(const std::string& title, const std::string& text, bool okcancel, bool copy,
                QWidget* parent);

    // The callback receives the dialog's result: ok after Close or OK,
    // okCancel after Cancel.
    static int start(const std::string& title, const std::string& text, bool okcancel, bool copy,
                     const OmSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);

    OmTextBrowserQt* textField = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    bool m_copy = false;
};
