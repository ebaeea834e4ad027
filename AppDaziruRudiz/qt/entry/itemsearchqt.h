// The entry picker: the project's entry tree with a details pane. The
// picked id reaches the caller through entry_picked (never through the
// dialog's result, which is an error value): -1 after Cancel or an OK
// with nothing selected. Entries the caller excluded can be viewed but an
// OK on them is refused.
#pragma once

#include "omitemsearchconstraints.h"

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmButtonQt;
class OmSlotQt;
class QFrame;
class QHBoxLayout;
class QTextBrowser;
class QVBoxLayout;
class RirizDisplay;
class RirizEntry;
class RirizQtData;
class RirizTreeQt;
class Zizev;

class ItemSearchQt : public OmDialogQt
{
    Q_OBJECT
public:
    ItemSearchQt(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                 const OmItemSearchConstraints& constraints, QWidget* parent);

    // The slot takes one int, the picked id.
    static int start(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                     const OmItemSearchConstraints& constraints, const OmSlotQt& slot,
                     QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool full);
    int update_display() override;
    int select_id(int id);
    int display_details();
    void expand_children(const RirizEntry& entry);

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    RirizTreeQt* itemList = nullptr;
    QTextBrowser* itemDetails = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmButtonQt* get_show_button() const { return m_showButton; }

Q_SIGNALS:
    void entry_picked(int id);

public Q_SLOTS:
    void refresh_display();
    void item_selected();
    void ok_pressed();
    void cancel_pressed();
    void show_pressed();
    void expand_pressed();

private:
    void finish(int id, int result);

    Zizev& m_ririz;
    RirizQtData& m_qtData;
    RirizDisplay& m_display;
    OmItemSearchConstraints m_constraints;
    OmButtonQt* m_showButton = nullptr;
};

std::ostream& operator<<(std::ostream& os, const ItemSearchQt& dialog);
