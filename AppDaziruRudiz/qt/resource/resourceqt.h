// The editor of one resource: the person's name and the dates they start
// and finish work. It runs inside an edit transaction on the resource: OK
// commits it as "Edit Resource", Cancel reverts it (and drops a resource
// created for the edit).
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmDate;
class OmLineEditQt;
class QFrame;
class Resource;
class Zizev;

class ResourceQt : public OmDialogQt
{
    Q_OBJECT
public:
    ResourceQt(Zizev& ririz, Resource& resource, QWidget* parent);

    // A null resource creates a new one first.
    static int start_edit(Zizev& ririz, Resource* resource, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    int read_interface(bool commit);

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmLineEditQt* nameField = nullptr;
    OmLineEditQt* startField = nullptr;
    OmLineEditQt* endField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void browse_start();
    void start_browsed(OmDate date);
    void browse_end();
    void end_browsed(OmDate date);

private:
    void setup_form();
    void browse(OmLineEditQt* field, bool start);

    Zizev& m_ririz;
    Resource& m_resource;
};
