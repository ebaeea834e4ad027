// The panel of one object's scripts: its own ("User Script"), which the
// user adds, edits and deletes, and those of its spec ("System Script"),
// which open read only.
#pragma once

#include "LibGui/qt/framework/omwindowqt.h"
#include "LibObject/object/omid.h"

#include <QWidget>

#include <iosfwd>
#include <string>

class OmDatabase;
class OmDBObject;
class OmObjectSpec;
class OmTreeWidgetQt;
class QFrame;
class QPushButton;

class OmScriptListQt : public QWidget, public OmWindowQt
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmScriptListQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int initialise(OmDatabase& database, OmDBObject& object);
    int update_display();

    QFrame* frame = nullptr;
    OmTreeWidgetQt* userScriptList = nullptr;
    QPushButton* addScriptButton = nullptr;
    QPushButton* editScriptButton = nullptr;
    QPushButton* deleteScriptButton = nullptr;
    QFrame* frame_2 = nullptr;
    OmTreeWidgetQt* specScriptList = nullptr;

public Q_SLOTS:
    void on_addScriptButton_pressed();
    void on_editScriptButton_pressed();
    void on_deleteScriptButton_pressed();
    void delete_confirmed(string option, OmId id);
    void user_id_activated(int index);
    void spec_id_activated(int index);

private:
    // The selected script's index, or -1 without a valid selection.
    int selected_index() const;
    // Opens the editor and refills the lists unless it failed.
    void open_editor(int index, bool own);

    OmDatabase* m_db = nullptr;
    OmDBObject* m_object = nullptr;
    OmObjectSpec* m_spec = nullptr;
};
