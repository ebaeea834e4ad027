// The project's stored CSV import definitions: listed by name, added,
// edited, deleted and run. A definition can also be run by name without
// the list, as scripts do; then the user is shown what it reads first.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmTreeWidgetQt;
class QFrame;
class RirizDisplay;
class Zizev;

class ImportListQt : public OmDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    ImportListQt(Zizev& ririz, RirizDisplay& display, QWidget* parent);

    // name empty: the list; else the definition of that name runs.
    static int start(Zizev& ririz, RirizDisplay& display, const string& name, QWidget* parent);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    void set_defaults(bool base);

    // The position of the first selected definition, -1 for none.
    int selected_position() const;

    void close_pressed();
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void import_pressed();

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmTreeWidgetQt* importList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

private:
    Zizev& m_ririz;
    RirizDisplay& m_display;
};

std::ostream& operator<<(std::ostream& os, const ImportListQt& dialog);
