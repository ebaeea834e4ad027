// The list of the project's time types with add, edit and delete. A type
// that a calendar or an entry still uses is not deleted: the list says
// which user it found instead.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmTreeWidgetQt;
class Zizev;

class TimeTypeMgrQt : public OmDialogQt
{
    Q_OBJECT
public:
    TimeTypeMgrQt(Zizev& ririz, QWidget* parent);

    // Runs the list modally; returns when it has closed.
    static int start_edit(Zizev& ririz, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;

    OmButtonBoxQt* mButtonBox = nullptr;
    OmTreeWidgetQt* timeTypeList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option, OmId id);
    void close_pressed();

private:
    Zizev& m_ririz;
};
