// The "Global Scripts" dialog: the script panel for the database object,
// keeper of the database-wide scripts.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>

class OmDatabase;
class OmScriptListQt;

class OmGlobalScriptQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    static int start_edit(OmDatabase& database, QWidget* parent);

    explicit OmGlobalScriptQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int initialise(OmDatabase& database);
    int update_display() override;

    OmScriptListQt* scriptList = nullptr;

public Q_SLOTS:
    void close_pressed();
};
