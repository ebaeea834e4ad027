// The "Query Values" dialog: one field per prompt of a stored query, the
// values written into the prompts and bound into the query at Ok.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>

class OmFormQt;
class OmQuery;
class OmSlotQt;

class OmQueryFormQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    // OmErrC_ok when nothing needs asking (done is not called), else runs
    // the form and gives OmErrC_okNotFinished; done hears OmErrC_ok after Ok
    // and OmErrC_okCancel after Cancel.
    static int start(const OmSlotQt& done, OmQuery& query, QWidget* parent);

    OmQueryFormQt(OmQuery& query, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    OmFormQt* queryForm = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void form_changed(const QString& field, const QString& value);

private:
    OmQuery& m_query;
};
