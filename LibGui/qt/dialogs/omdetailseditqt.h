// Edits one text in its own dialog and always answers once through
// details_finished: the edited text on OK, the text it was opened with on
// Cancel (or Escape). The answer reaches the caller's slot directly.
#pragma once

#include "LibGui/qt/framework/omslottraits.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "ombardialogqt.h"

#include "LibCore/error/omerror.h"

#include <iosfwd>
#include <string>

class OmTextEditQt;

class OmDetailsEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmDetailsEditQt(const string& text, const string& placeholder, QWidget* parent);

    // slot: the receiver's slot in the toolkit's text form ("1add_depend(string)").
    static int start(const string& text, const string& placeholder, QWidget* parent,
                     const string& slot, QWidget* receiver);
    template <class T>
    static int start(const OmSlotClass_t<T>* receiver, T slot, const string& placeholder,
                     const string& text, QWidget* parent)
    {
        auto* dialog = new OmDetailsEditQt(text, placeholder, parent);
        connect(dialog, &OmDetailsEditQt::details_finished, const_cast<OmSlotClass_t<T>*>(receiver),
                slot);
        OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
        return OmErrC_ok;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;

    OmTextEditQt* detailsField = nullptr;

Q_SIGNALS:
    void details_finished(string text);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

protected:
    // Escape answers as Cancel.
    bool answer_escape() override;

private:
    string m_original;
    string m_modified;
    string m_placeholder;
};
