// A page of the preferences dialog: subclasses fill their controls from the
// settings in update_display and write them back in read_form.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

class OmSettingsFormQt : public OmDialogQt
{
    Q_OBJECT
public:
    explicit OmSettingsFormQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    virtual int read_form() const;
    void set_defaults(bool) {}

protected:
    // The parent of the dialogs the page opens.
    QWidget* m_owner = nullptr;
};
