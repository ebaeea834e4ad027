// The list of the project's resources (people) with add, edit and delete,
// and the way to their work hours. Only deletion changes the project here;
// the rest goes through the resource editor's edit transaction.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmTreeWidgetQt;
class QVBoxLayout;
class Resource;
class Zizev;

class ResourcesQt : public OmDialogQt
{
    Q_OBJECT
public:
    ResourcesQt(Zizev& ririz, QWidget* parent);

    // Runs the list modally; returns when it has closed.
    static int start(Zizev& ririz, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    OmTreeWidgetQt* resourceList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option, OmId id);
    void close_pressed();
    void person_activated(const OmId& id);
    void time_pressed();

private:
    Resource* listed_resource(int id) const;
    void edit_resource(int id);
    void refresh();

    Zizev& m_ririz;
};
