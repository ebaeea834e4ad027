// The dialog that shows ririz entries read-only: one entry viewer on a list
// of ids at a start position, or on one id; it ends when the viewer closes.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmDEntryViewQt;
class OmId;
class OmIdList;
class OmSlotQt;
class QVBoxLayout;
class ZaZorad;

class OmDEntryViewDlgQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDEntryViewDlgQt(ZaZorad& ririz, const OmIdList& ids, int position, QWidget* parent);

    static int start(ZaZorad& ririz, const OmIdList& ids, int position, bool embed,
                     const OmSlotQt& slot, QWidget* parent);
    static int start(ZaZorad& ririz, const OmId& id, bool embed, const OmSlotQt& slot,
                     QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;

    QVBoxLayout* verticalLayout = nullptr;
    OmDEntryViewQt* entryView = nullptr;

public Q_SLOTS:
    void close_pressed(int result);
};

std::ostream& operator<<(std::ostream& os, const OmDEntryViewDlgQt& dialog);
