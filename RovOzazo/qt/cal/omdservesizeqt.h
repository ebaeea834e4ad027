// Asks what one serving of a food is: a serve name, a size and a unit, with
// a list of standard serves taken with one click. The caller hears OmErrC_ok
// or OmErrC_okCancel in its slot and then reads the answer through the
// class-wide getters; one dialog is open at a time.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmComboBoxQt;
class OmGuideFormQt;
class OmLineEditQt;
class OmTreeWidgetQt;
class QTreeWidgetItem;

class OmDServeSizeQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDServeSizeQt(double serving, const std::string& name, int units, double gravity,
                   QWidget* parent);

    static int get_serving_size(double serving, const std::string& name, int units, double gravity,
                                QObject* receiver, const std::string& slot, QWidget* parent);
    static double get_weight() { return m_weight; }
    static double get_serving_size() { return m_serving; }
    static const std::string& get_serving_name() { return m_servingName; }
    static int get_units() { return m_units; }

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool commit) override;

    OmGuideFormQt* guideForm = nullptr;
    OmTreeWidgetQt* serveList = nullptr;
    OmLineEditQt* serveNameField = nullptr;
    OmLineEditQt* sizeField = nullptr;
    OmComboBoxQt* unitsCombo = nullptr;

public Q_SLOTS:
    void on_serveList_itemClicked(QTreeWidgetItem* item, int column);
    void ok_pressed();
    void cancel_pressed();

private:
    static double m_weight;
    static double m_serving;
    static std::string m_servingName;
    static int m_units;
    double m_specificGravity = 0.0;
};

std::ostream& operator<<(std::ostream& os, const OmDServeSizeQt& dialog);
