// A small dialog that asks for one number; the answer reaches a member slot
// of the caller as the number and a flag telling OK from Cancel.
#pragma once

#include "LibGui/qt/framework/omslottraits.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "ombardialogqt.h"

#include "LibCore/error/omerror.h"

#include <iosfwd>
#include <string>

class OmLineEditQt;
class QLabel;

class OmNumberEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmNumberEditQt(const std::string& title, const std::string& label, double value,
                   QWidget* parent);

    // A value equal to the largest finite double starts with an empty field.
    template <class T>
    static int start(const OmSlotClass_t<T>* receiver, T slot, const std::string& title,
                     const std::string& label, double value, QWidget* parent)
    {
        auto* dialog = new OmNumberEditQt(title, label, value, parent);
        connect(dialog, &OmNumberEditQt::number_signal, const_cast<OmSlotClass_t<T>*>(receiver),
                slot);
        OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
        return OmErrC_ok;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override { return OmErrC_ok; }
    int read_display(bool apply) override;

    QLabel* numberLabel = nullptr;
    OmLineEditQt* numberField = nullptr;

Q_SIGNALS:
    void number_signal(double value, bool ok);

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

protected:
    // Escape answers as Cancel.
    bool answer_escape() override;
};
