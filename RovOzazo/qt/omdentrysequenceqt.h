// Turns one entry into a numbered series of separate entries: how many, and
// whether the repeat rule dates them, each depends on the one before, and
// "#1" markers become numbers. The ririz makes the copies.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>

class OmDEntry;
class OmSlotQt;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QSpinBox;
class ZaZorad;

class OmDEntrySequenceQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDEntrySequenceQt(ZaZorad& ririz, OmDEntry& entry, int count, QWidget* parent);

    static int start(ZaZorad& ririz, OmDEntry& entry, int count, const OmSlotQt& slot,
                     QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;
    int read_display(bool final) override;

    QFrame* mainFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* countLabel = nullptr;
    QSpinBox* countField = nullptr;
    QCheckBox* repeatCheck = nullptr;
    QCheckBox* dependCheck = nullptr;
    QCheckBox* incrementCheck = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    ZaZorad& m_ririz;
    OmDEntry& m_entry;
    int m_count = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDEntrySequenceQt& dialog);
