// Asks for the file and the depth to export the selected entries with
// their sub-trees to a CSV file, and writes it on OK.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omidlist.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmLineEditQt;
class QFrame;
class QLabel;
class Zizev;

class OmDExportTreeQt : public OmDialogQt
{
    Q_OBJECT
public:
    using string = std::string;
    OmDExportTreeQt(Zizev& ririz, const std::string& fileName, int depth, const OmIdList& ids,
                    QWidget* parent);

    // Runs the dialog to its end.
    static int start(Zizev& ririz, const std::string& fileName, int depth, const OmIdList& ids,
                     QWidget* parent);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override { return 0; }
    int read_display(bool) override { return 0; }
    void set_defaults(bool base);

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QLabel* fileLabel = nullptr;
    OmLineEditQt* fileField = nullptr;
    QLabel* depthLabel = nullptr;
    OmLineEditQt* depthField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void start_browse();
    void browse_complete(string fileName);

private:
    Zizev* m_ririz;
    OmIdList m_ids;
};

std::ostream& operator<<(std::ostream& os, const OmDExportTreeQt& dialog);
