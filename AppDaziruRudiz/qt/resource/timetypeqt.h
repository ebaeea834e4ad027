// The editor of one time type's name, inside an edit transaction on the
// type: OK commits it as "Edit Time Type", Cancel reverts it (and drops a
// type created for the edit).
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmLineEditQt;
class QFrame;
class TimeType;
class Zizev;

class TimeTypeQt : public OmDialogQt
{
    Q_OBJECT
public:
    TimeTypeQt(Zizev& ririz, TimeType& timetype, QWidget* parent);

    // A negative id creates a new time type first.
    static int start_edit(Zizev& ririz, int id, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmLineEditQt* timeTypeField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    Zizev& m_ririz;
    TimeType& m_timetype;
};
