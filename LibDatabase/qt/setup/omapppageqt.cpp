/*
 * Builds the application menu page from one list of entries. The constructor collects that list,
 * with the shared entries first, then a marker that starts the right column, then copies of the
 * caller's entries. After that update_display turns the list into buttons and lines. A text,
 * action or menu button carries the index of its entry as a property, and entry_of uses it to lead
 * a click back to the entry, so the list has to keep its order while the buttons exist. Work that
 * belongs to the database window starts from a timer after the page has been told to close.
 */
#include "omapppageqt.h"
#include "omsetupimages.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/ommenulistqt.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// The index of the entry a column button was built from.
const char* const C_EntryProp = "omAppEntry";

// The open database windows in the application's order.
std::vector<OmDBManagerQt*> open_windows()
{
    std::vector<OmDBManagerQt*> windows;
    // Without a Qt application object the result is empty, which the constructor treats as no
    // other window to switch to.
    if (!has_omapplicationqt()) {
        return windows;
    }
    OmApplicationQt* app = omapplicationqt();
    for (int i = 0; i < app->get_nwindows(); ++i) {
        // The cast gives null for windows of other kinds, so just the database windows are kept
        // and their relative order stays the same.
        if (auto* w = dynamic_cast<OmDBManagerQt*>(app->get_window_no(i))) {
            windows.push_back(w);
        }
    }
    return windows;
}

// Fills in what an entry with a slot needs and leaves the other fields at their defaults, so
// m_close stays true and there is no action or menu. The slot is signature text with the leading 1
// that Qt's SLOT macro would put there, because update_display hands it to the string form of
// connect.
OmAppPageQt::Button_T entry(const std::string& text, const std::string& icon, QObject* receiver,
                            const std::string& slot)
{
    OmAppPageQt::Button_T b;
    b.m_text = text;
    b.m_icon = icon;
    b.m_receiver = receiver;
    b.m_slot = slot;
    return b;
}

// A default entry has no text, icon, action or menu, so is_empty() is true, and with m_next_column
// false update_display draws it as a line.
OmAppPageQt::Button_T separator()
{
    return OmAppPageQt::Button_T();
}

OmButtonBoxQt* bar(QWidget* parent, const char* name)
{
    auto* b = new OmButtonBoxQt(parent);
    b->setObjectName(name);
    b->setFrameShape(QFrame::StyledPanel);
    b->setFrameShadow(QFrame::Raised);
    return b;
}

} // namespace

int OmAppPageQt::start(const string& settings_slot, std::vector<Button_T>& buttons, QMenu* menu,
                       OmDBManagerQt* dbmgr, const string& paste_buffer, QWidget* parent)
{
    // The parent is the top-level window around the calling widget, or null without a caller. The
    // Settings entry uses this same parent as its receiver, so settings_slot has to name a slot of
    // that top-level window.
    auto* page = new OmAppPageQt(settings_slot, buttons, menu, dbmgr, paste_buffer,
                                 parent != nullptr ? parent->window() : nullptr);
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*page));
    return OmErrC_ok;
}

OmAppPageQt::OmAppPageQt(const string& settings_slot, std::vector<Button_T>& buttons, QMenu* menu,
                         OmDBManagerQt* dbmgr, const string& paste_buffer, QWidget* parent)
    : OmDialogQt(parent), m_dbmgr(dbmgr), m_paste_buffer(paste_buffer), m_app_menu(menu)
{
    om_setup_images();
    setup_ui();
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmAppPageQt::close_pressed, "Close the dialog.", true);
    buttonBox->add_button("", ":/LibGui/images/32/Refresh.png", "Refresh the application state.",
                          true, true, "1refresh_pressed()", "F5", this);

    const std::vector<OmDBManagerQt*> windows = open_windows();
    // With a single database window there is nothing to switch to, so neither entries nor their
    // separator are added.
    if (windows.size() >= 2) {
        for (OmDBManagerQt* w : windows) {
            if (w != m_dbmgr) {
                // Keeps m_entry_windows in step with m_buttons: the resize pads it with null
                // pointers up to the index the new entry is about to get. With windows A, B and C
                // and the page opened from A, B gets index 0 and C index 1 in both vectors. The
                // window has to be stored before the entry is pushed, or the two would be one
                // apart.
                m_entry_windows.resize(m_buttons.size());
                m_entry_windows.emplace_back(w);
                m_buttons.push_back(entry(om_filename(w->get_dbname()), omapplication().get_logo(),
                                          this, "1switch_window()"));
            }
        }
        m_buttons.push_back(separator());
    }
    if (!settings_slot.empty()) {
        // The receiver is the page's parent. If that is null the entry still shows, but
        // update_display connects no slot to it.
        m_buttons.push_back(
            entry("Settings", ":/LibGui/images/32/Settings.png", parentWidget(), settings_slot));
        m_buttons.push_back(separator());
    }
    m_buttons.push_back(entry("About", "", this, "1about_pressed()"));
    m_buttons.push_back(entry("New Features", "", this, "1new_features_pressed()"));
    m_buttons.push_back(entry("Feedback", "", this, "1feedback_pressed()"));
    m_buttons.push_back(entry("User Manual", "", this, "1manual_pressed()"));
    // An empty entry with m_next_column set is the marker that sends everything after it to the
    // right column.
    Button_T column;
    column.m_next_column = true;
    m_buttons.push_back(column);
    // The entries are copied, but their receiver, action and menu are plain pointers that the page
    // does not own, so those objects have to live as long as the page can use them.
    m_buttons.insert(m_buttons.end(), buttons.begin(), buttons.end());
    // Runs last, because the buttons it creates store indexes into the finished list.
    update_display();
}

void OmAppPageQt::setup_ui()
{
    if (objectName().isEmpty()) {
        setObjectName("OmAppPageQt");
    }
    resize(497, 419);
    setWindowTitle("Application Menu");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    mButtonBox = bar(this, "mButtonBox");
    outer->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setStyleSheet("background:white");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    outer->addWidget(mainFrame, 1);
    auto* main = new QVBoxLayout(mainFrame);
    main->setObjectName("verticalLayout");
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    auto* name = new QHBoxLayout;
    name->setObjectName("nameLayout");
    name->setSpacing(20);
    name->setContentsMargins(10, 10, 10, 10);
    appIcon = new QLabel(mainFrame);
    appIcon->setObjectName("appIcon");
    appIcon->setMinimumSize(30, 30);
    appIcon->setMaximumSize(30, 30);
    name->addWidget(appIcon);
    appLabel = new QLabel("App Name", mainFrame);
    appLabel->setObjectName("appLabel");
    QFont big = appLabel->font();
    big.setPointSize(20);
    appLabel->setFont(big);
    appLabel->setStyleSheet("color:magenta");
    appLabel->setAlignment(Qt::AlignCenter);
    name->addWidget(appLabel);
    main->addLayout(name);
    extraButtons = bar(mainFrame, "extraButtons");
    main->addWidget(extraButtons);
    auto* lists = new QHBoxLayout;
    lists->setObjectName("listLayout");
    lists->setSpacing(0);
    // make_column also sets the scroll area through its last argument, so both calls have to come
    // before the areas are added to the layout.
    leftList =
        make_column("leftScroll", "leftScrollWidget", "verticalLayout_3", "leftList", leftScroll);
    rightList = make_column("rightScroll", "rightScrollWidget", "verticalLayout_4", "rightList",
                            rightScroll);
    lists->addWidget(leftScroll);
    lists->addWidget(rightScroll);
    // The stretch of 1 gives the columns the height left over by the name row and the extra
    // buttons.
    main->addLayout(lists, 1);
    buttonBox = bar(this, "buttonBox");
    outer->addWidget(buttonBox);
}

// Builds one scrolling column and returns its inner frame, while the scroll area comes back
// through the area reference. The frame has no layout yet: update_display adds one on its first
// run and takes its absence as the sign that there is nothing to clear.
QFrame* OmAppPageQt::make_column(const char* scroll, const char* content, const char* layout,
                                 const char* list, QScrollArea*& area)
{
    area = new QScrollArea(mainFrame);
    area->setObjectName(scroll);
    area->setWidgetResizable(true);
    auto* widget = new QWidget;
    widget->setObjectName(content);
    widget->setGeometry(0, 0, 245, 333);
    auto* v = new QVBoxLayout(widget);
    v->setObjectName(layout);
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(widget);
    frame->setObjectName(list);
    frame->setMinimumSize(10, 0);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    v->addWidget(frame);
    // The scroll area takes ownership of the widget here. Qt wants the widget's layout in place
    // before this call, or the content may not become visible.
    area->setWidget(widget);
    return frame;
}

std::ostream& OmAppPageQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmAppPageQt", os, indent);
    return os;
}

// Rebuilds both columns from m_buttons and can run again at any time, since it first empties what
// an earlier run left. The logo is squeezed to 30 by 30 whatever its proportions, and if it cannot
// be loaded the label keeps what it had.
int OmAppPageQt::update_display()
{
    const QPixmap logo(QString::fromUtf8(omapplication().get_logo().c_str()));
    if (!logo.isNull()) {
        appIcon->setPixmap(logo.scaled(30, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    appLabel->setText(QString::fromUtf8(omapplication().get_application().c_str()));
    extraButtons->clear();
    for (QFrame* list : {leftList, rightList}) {
        if (QLayout* layout = list->layout()) {
            // takeAt returns null once the layout is empty, which ends the loop. Deleting a layout
            // item does not delete its widget, so the widget is disposed of separately; the
            // stretch at the end has no widget and just its item goes.
            while (QLayoutItem* item = layout->takeAt(0)) {
                // Later: the button being clicked may be one of them.
                if (QWidget* w = item->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete item;
            }
        } else {
            auto* v = new QVBoxLayout(list);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(0);
        }
    }
    QFrame* column = leftList;
    int counts[2] = {0, 0};
    for (size_t index = 0; index < m_buttons.size(); ++index) {
        const Button_T& b = m_buttons[index];
        // Counts real buttons per column, 0 for left and 1 for right. Lines and the column marker
        // leave through the continue below without being counted.
        int& count = counts[column == leftList ? 0 : 1];
        if (b.is_empty()) {
            if (b.m_next_column) {
                column = rightList;
            } else {
                auto* line = new QFrame(column);
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Sunken);
                column->layout()->addWidget(line);
            }
            continue;
        }
        // An entry with nothing but an icon is made by the extraButtons box instead of as a flat
        // text button. It carries m_id rather than the entry index, so entry_of finds nothing for
        // it.
        if (b.m_text.empty() && !b.m_icon.empty() && b.m_action == nullptr && b.m_menu == nullptr) {
            OmButtonQt* icon =
                extraButtons->add_button("", b.m_icon, "", true, false, b.m_slot, "", b.m_receiver);
            if (b.m_close) {
                connect(icon, &QPushButton::clicked, this, &OmAppPageQt::close_pressed);
            }
            icon->setProperty(OmButtonQt::C_IdProp, b.m_id);
            column->layout()->addWidget(icon);
            ++count;
            continue;
        }
        auto* button = new OmButtonQt(column);
        button->setFlat(true);
        // The index, not the title, ties the button to its entry, and menu_pressed and
        // switch_window depend on it.
        button->setProperty(C_EntryProp, static_cast<qulonglong>(index));
        if (b.m_action != nullptr) {
            button->setText(b.m_action->text());
            // Qt calls slots in the order they were connected, so the page is told to close before
            // the action is triggered.
            if (b.m_close) {
                connect(button, &QPushButton::clicked, this, &OmAppPageQt::close_pressed);
            }
            connect(button, &QPushButton::clicked, b.m_action, &QAction::trigger);
        } else if (b.m_menu != nullptr) {
            button->setText(b.m_menu->menuAction()->text());
            // No separate close connection is made here, because menu_pressed looks at m_close
            // itself.
            connect(button, &QPushButton::clicked, this, &OmAppPageQt::menu_pressed);
        } else {
            button->setText(QString::fromUtf8(b.m_text.c_str()));
            if (!b.m_icon.empty()) {
                button->setIcon(QIcon(QString::fromUtf8(b.m_icon.c_str())));
            }
            // Entries received by this page are left out because their slots call close_pressed on
            // their own. For other receivers the close is connected first and so runs before the
            // receiver's slot.
            if (b.m_close && b.m_receiver != this) {
                connect(button, &QPushButton::clicked, this, &OmAppPageQt::close_pressed);
            }
            if (b.m_receiver != nullptr && !b.m_slot.empty()) {
                connect(button, SIGNAL(clicked()), b.m_receiver, b.m_slot.c_str());
            }
        }
        column->layout()->addWidget(button);
        ++count;
    }
    // The buttons sit at the top of their columns.
    static_cast<QVBoxLayout*>(leftList->layout())->addStretch();
    static_cast<QVBoxLayout*>(rightList->layout())->addStretch();
    extraButtons->setVisible(!extraButtons->is_empty());
    // The right column disappears when it holds no button, even if it has separator lines.
    rightScroll->setVisible(counts[1] > 0);
    return OmErrC_ok;
}

void OmAppPageQt::close_pressed()
{
    // Several paths can ask for the close during one click, so a page that is already closing is
    // not finished a second time.
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

// Common path of the four shared entries that open something in the database window. Without such
// a window the page just closes.
void OmAppPageQt::close_then(void (OmDBManagerQt::*operation)())
{
    close_pressed();
    if (m_dbmgr == nullptr) {
        return;
    }
    // The timer belongs to the window, so it fires after the page has gone.
    QPointer<OmDBManagerQt> window(m_dbmgr);
    // The lambda holds copies of the guarded window pointer and the operation and nothing of the
    // page, so the page may be destroyed before the 500 ms are over. Qt drops the call if the
    // window, as the timer's context, is destroyed first.
    QTimer::singleShot(C_DelayMs, m_dbmgr, [window, operation] {
        if (window) {
            (window.data()->*operation)();
        }
    });
}

void OmAppPageQt::about_pressed()
{
    close_then(&OmDBManagerQt::about_selected);
}

void OmAppPageQt::new_features_pressed()
{
    close_then(&OmDBManagerQt::features_selected);
}

void OmAppPageQt::feedback_pressed()
{
    close_then(&OmDBManagerQt::feedback_selected);
}

void OmAppPageQt::manual_pressed()
{
    close_then(&OmDBManagerQt::manual_selected);
}

// Returns null for a null sender, for an object without the index property, since an unset
// property does not convert to a number, and for an index past the end. The result points into
// m_buttons and is valid until that vector changes.
const OmAppPageQt::Button_T* OmAppPageQt::entry_of(QObject* button) const
{
    if (button == nullptr) {
        return nullptr;
    }
    bool ok = false;
    const qulonglong index = button->property(C_EntryProp).toULongLong(&ok);
    return ok && index < m_buttons.size() ? &m_buttons[index] : nullptr;
}

void OmAppPageQt::switch_window()
{
    const Button_T* b = entry_of(sender());
    if (b == nullptr) {
        return;
    }
    // The distance from the start of m_buttons gives back the entry's index. m_entry_windows can
    // be shorter, as it ends with the last window entry, hence the range check on the next line.
    const auto index = static_cast<size_t>(b - m_buttons.data());
    // The window may have closed while the page was open.
    QPointer<OmDBManagerQt> w = index < m_entry_windows.size() ? m_entry_windows[index] : nullptr;
    if (w.isNull()) {
        return;
    }
    // The modal page is told to close before the other window is raised, so that it does not stand
    // in the way of the window being activated.
    close_pressed();
    w->raise();
    w->activateWindow();
}

void OmAppPageQt::menu_pressed()
{
    // The parent and the menu pointer are both fetched before close_pressed, so starting the menu
    // list needs nothing more from the page.
    QWidget* parent = parentWidget();
    const Button_T* b = entry_of(sender());
    if (b == nullptr || b->m_menu == nullptr) {
        return;
    }
    QMenu* menu = b->m_menu;
    if (b->m_close) {
        close_pressed();
    }
    omhandle_error(OmMenuListQt::start(*menu, parent), 2);
}

void OmAppPageQt::refresh_pressed()
{
    if (!has_omapplicationqt()) {
        return;
    }
    OmApplicationQt* app = omapplicationqt();
    for (int i = 0; i < app->get_nwindows(); ++i) {
        auto* w = dynamic_cast<OmDBManagerQt*>(app->get_window_no(i));
        // A result above 1 from omhandle_error ends the whole refresh, so windows later in the
        // order are not updated after such an error.
        if (w != nullptr && omhandle_error(w->on_db_changed(), 2) > 1) {
            return;
        }
    }
}
