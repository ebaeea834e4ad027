// The script editor: one script of a stored object (editable) or of its
// spec (read only), edited on a copy that Ok writes back into the object.
#pragma once

#include "LibDatabase/db/objects/omdbscript.h"
#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmDBObject;
class OmLineEditQt;
class OmTextBrowserQt;
class OmTextEditQt;
class QLabel;

class OmScriptEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // own_script: the object's script script_no (a new one when negative),
    // editable; otherwise script script_no of the object's spec, read only.
    static int start(OmDatabase& db, OmDBObject& object, int script_no, bool own_script,
                     QWidget* parent);

    OmScriptEditQt(OmDatabase& db, OmDBObject& object, OmDBScript* source, bool editable,
                   QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;

    const OmDBScript& get_script() const { return m_script; }
    bool is_editable() const { return m_editable; }

    QLabel* nameLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    QLabel* shortcutLabel = nullptr;
    OmLineEditQt* shortcutField = nullptr;
    OmTextEditQt* scriptField = nullptr;
    OmTextBrowserQt* errorText = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void build_pressed();
    void edit_pressed();

private:
    void build_form();

    OmDatabase& m_db;
    OmDBObject& m_object;
    OmDBScript* m_source = nullptr;
    OmDBScript m_script;
    bool m_editable = true;
    bool m_externalEdit = false;
};
