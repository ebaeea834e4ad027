/*
 * Lets the user choose one entry from the project's tree and hands its id to a slot given by the
 * caller. start connects that slot and runs the dialog; selecting in the tree renders the entry's
 * details, and OK or Cancel ends in finish, which emits the id before closing. The tree holds the
 * shared state: the details, the expand button and OK read its selection, and its expanded marks
 * are set before it is filled again.
 */
#include "itemsearchqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

// The project, view data and display are kept as references and must outlive the dialog; the
// constraints are copied. set_defaults comes last because it works on the widgets made here.
ItemSearchQt::ItemSearchQt(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                           const OmItemSearchConstraints& constraints, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_qtData(qtData), m_display(display),
      m_constraints(constraints)
{
    setObjectName("ItemSearchQt");
    setWindowTitle("Item Search");
    resize(617, 533);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(mainFrame);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    itemList = new RirizTreeQt(mainFrame);
    itemList->setObjectName("itemList");
    itemList->setHeaderLabels({"Title"});
    itemList->setToolTip("The tree of items to search in.");
    horizontalLayout->addWidget(itemList);
    itemDetails = new QTextBrowser(mainFrame);
    itemDetails->setObjectName("itemDetails");
    itemDetails->setToolTip("The details of the selected item.");
    horizontalLayout->addWidget(itemDetails);
    verticalLayout->addWidget(mainFrame, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    set_defaults(false);
}

int ItemSearchQt::start(Zizev& ririz, RirizQtData& qtData, RirizDisplay& display,
                        const OmItemSearchConstraints& constraints, const OmSlotQt& slot,
                        QWidget* parent)
{
    auto* dialog = new ItemSearchQt(ririz, qtData, display, constraints, parent);
    // The leading 2 is the code Qt's SIGNAL macro puts before a signature. The string is matched
    // at run time, so renaming entry_picked or changing its argument breaks this without a compile
    // error.
    const int c = slot.connect(dialog, "2entry_picked(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // The run's value is the dialog's ending, not the pick: only errors count.
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    // After Cancel this is OmErrC_okCancel: the slot has already had its -1, and the caller of
    // start still gets OmErrC_ok.
    if (r != OmErrC_ok && r != OmErrC_okCancel && isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return r;
    }
    return OmErrC_ok;
}

std::ostream& ItemSearchQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ItemSearchQt", os, indent);
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const ItemSearchQt& dialog)
{
    return dialog.dump(os, 0);
}

void ItemSearchQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    itemList->add_column(0, true);
    itemList->setup_columns();
    // Queued because the refresh refills the very tree that sends the signal; a direct call would
    // do so while the tree is still inside the code that emitted it.
    connect(itemList, &RirizTreeQt::refreshDisplay, this, &ItemSearchQt::refresh_display,
            Qt::QueuedConnection);
    connect(itemList, &OmTreeWidgetQt::idSelected, this, &ItemSearchQt::item_selected);
    buttonBox->set_link(mButtonBox);
    m_showButton = buttonBox->add_button(":/LibGui/images/32/Grow.png", "Show the entry details.",
                                         true, false, this, &ItemSearchQt::show_pressed, "");
    buttonBox->add_button(":/LibGui/images/32/Expand.png", "Expand the tree.", true, false, this,
                          &ItemSearchQt::expand_pressed, "");
    buttonBox->add_okcancel(this, &ItemSearchQt::ok_pressed, this, &ItemSearchQt::cancel_pressed);
    buttonBox->add_help(static_cast<OmWindow*>(this), "",
                        "This dialog lets you select an entry (to depend on or import to).");
    // Closing from the title bar gives the caller its -1 too.
    connect(this, &OmDialogQt::reject_dialog, this, &ItemSearchQt::cancel_pressed);
    connect(this, &OmDialogQt::accept_dialog, this, &ItemSearchQt::ok_pressed);
    // Opens with the tree alone, which matches the Grow icon given to the button above.
    itemDetails->hide();
}

int ItemSearchQt::update_display()
{
    OM_PROPAGATE(itemList->fill_tree(m_ririz, m_qtData, nullptr));
    return OmErrC_ok;
}

// Marks each ancestor as expanded so that the entry can be seen, then fills the tree with it
// selected. The entry itself stays unexpanded, as the walk begins at its parent. With 12 under 8
// under 5 at the top level, 8 and then 5 are marked, and the walk stops at the project.
int ItemSearchQt::select_id(int id)
{
    itemList->clear_expanded(true);
    for (OmDBObject* up = m_ririz.get_object_parent(id); up != nullptr && up != &m_ririz;
         up = m_ririz.get_object_parent(up->get_id())) {
        itemList->set_system_expanded(OmId(up->get_id(), -1, -1), true);
    }
    itemList->set_scroll_selected();
    OmIdList selected;
    selected.add(id, -1, -1);
    OM_PROPAGATE(itemList->fill_tree(m_ririz, m_qtData, &selected));
    return OmErrC_ok;
}

void ItemSearchQt::refresh_display()
{
    omhandle_error(update_display(), 2);
}

void ItemSearchQt::item_selected()
{
    omhandle_error(display_details(), 2);
}

// Runs on a selection change even while the pane is hidden, so show_pressed has only to swap the
// two widgets.
int ItemSearchQt::display_details()
{
    const int id = itemList->m_selected.first_id();
    const OmMarkupPage page =
        m_display.dump_markup(id, m_qtData.get_user(), false, false, false, false);
    itemDetails->setHtml(QString::fromStdString(OmHtmlRenderer::to_string(page)));
    return OmErrC_ok;
}

void ItemSearchQt::show_pressed()
{
    if (itemDetails->isVisible()) {
        itemDetails->hide();
        itemList->show();
        m_showButton->setIcon(QIcon(":/LibGui/images/32/Grow.png"));
    } else {
        itemDetails->show();
        itemList->hide();
        m_showButton->setIcon(QIcon(":/LibGui/images/32/Collapse.png"));
    }
}

// Marks the entry and its whole subtree, depth first: entry 3 with children 4 and 5 marks 3, 4, 5.
// It changes the marks only; the caller has to refill the tree afterwards.
void ItemSearchQt::expand_children(const RirizEntry& entry)
{
    itemList->set_system_expanded(OmId(entry.get_id(), -1, -1), true);
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        if (const RirizEntry* child = entry.get_child_no(i)) {
            expand_children(*child);
        }
    }
}

// With nothing selected, or an id that is no entry, no marks are added and the tree is just
// refilled.
void ItemSearchQt::expand_pressed()
{
    const int id = itemList->m_selected.first_id();
    if (id >= 0) {
        if (const RirizEntry* entry = m_ririz.get_entry_id(id)) {
            expand_children(*entry);
        }
    }
    omhandle_error(update_display(), 2);
}

void ItemSearchQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    const int id = itemList->m_selected.first_id();
    const auto& ex = m_constraints.m_excludeIds;
    // The id >= 0 test lets an empty selection through to finish as -1. With 7 excluded, OK on 7
    // shows the message and leaves the dialog open for another choice, while OK on 8 finishes with
    // 8.
    if (id >= 0 && std::find(ex.begin(), ex.end(), id) != ex.end()) {
        OmMessageBoxQt::information("Select Entry", "That entry is not available", this);
        return;
    }
    finish(id, OmErrC_ok);
}

void ItemSearchQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    finish(-1, OmErrC_okCancel);
}

// The signal goes out before dialog_done, so a directly connected slot has run before the ending
// starts. Both callers test is_closing first, which keeps a second id from being sent.
void ItemSearchQt::finish(int id, int result)
{
    Q_EMIT entry_picked(id);
    dialog_done(result, false);
}
