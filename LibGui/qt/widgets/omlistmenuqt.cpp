/*
 * Builds the strip from three coloured frames with one flat button in each, and offers Delete and
 * Edit through a context menu as well. The constructor creates the widgets before it calls
 * set_defaults(), which connects the buttons and so needs them to exist. The owner turns actions
 * on with set_options(); while none is on, show_at() and context_at() show nothing and still
 * return OmErrC_ok. Buttons and menu entries end in the same *_pressed() methods, which emit a
 * signal for the owner and hide the strip.
 */
#include "omlistmenuqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace
{

const char* const C_ButtonStyle = "QPushButton\n{\nbackground-color: transparent;\ncolor: white\n}";
const char* const C_BlueFrame = "QFrame\n{\nbackground-color: blue;\n}";
const char* const C_RedFrame = "QFrame\n{\nbackground-color: red;\n}";

// Passing the parent to the constructor makes this the parent's own layout, so the parent must not
// have one yet.
QHBoxLayout* tight_row(QWidget* parent, const char* name)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setObjectName(name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

OmListMenuQt::OmListMenuQt() : QWidget(nullptr)
{
    setup_ui();
    set_defaults(false);
}

OmListMenuQt::~OmListMenuQt() = default;

void OmListMenuQt::setup_ui()
{
    if (objectName().isEmpty()) {
        setObjectName("OmListMenuQt");
    }
    resize(214, 36);
    setWindowOpacity(1.0);
    setStyleSheet("QWidget\n{\nbackground-color: transparent;\n}\n");
    setWindowTitle("Form");
    QHBoxLayout* row = tight_row(this, "horizontalLayout");
    // The order of the calls is the order from left to right, which puts Delete at the right end.
    // The button comes back through the reference and so fills the member that set_defaults()
    // connects.
    auto frame = [&](const char* name, int max_width, const char* style, const char* layout_name,
                     const char* button_name, const char* text, QPushButton*& button) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        f->setMaximumSize(max_width, 16777215);
        f->setStyleSheet(style);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
        QHBoxLayout* inner = tight_row(f, layout_name);
        button = new QPushButton(f);
        button->setObjectName(button_name);
        button->setFlat(true);
        button->setStyleSheet(C_ButtonStyle);
        button->setText(text);
        inner->addWidget(button);
        row->addWidget(f);
        return f;
    };
    m_ellipsisFrame = frame("ellipsisFrame", 58, C_BlueFrame, "horizontalLayout_4",
                            "ellipsisButton", "...", m_ellipsisButton);
    m_editFrame = frame("editFrame", 68, C_BlueFrame, "horizontalLayout_3", "editButton", "Edit",
                        m_editButton);
    m_deleteFrame = frame("deleteFrame", 84, C_RedFrame, "horizontalLayout_2", "deleteButton",
                          "Delete", m_deleteButton);
    QMetaObject::connectSlotsByName(this);
}

// Turns the three actions off and lets the next show_at() arrange the frames again.
// Qt::UniqueConnection keeps a repeated call from connecting a button twice, which would emit its
// signal twice per click.
void OmListMenuQt::set_defaults(bool)
{
    m_showDelete = m_showEdit = m_showEllipsis = false;
    m_firstShow = true;
    connect(m_deleteButton, &QPushButton::clicked, this, &OmListMenuQt::delete_pressed,
            Qt::UniqueConnection);
    connect(m_editButton, &QPushButton::clicked, this, &OmListMenuQt::edit_pressed,
            Qt::UniqueConnection);
    connect(m_ellipsisButton, &QPushButton::clicked, this, &OmListMenuQt::ellipsis_pressed,
            Qt::UniqueConnection);
}

void OmListMenuQt::set_options(bool del, bool edit, bool ellipsis)
{
    m_showDelete = del;
    m_showEdit = edit;
    m_showEllipsis = ellipsis;
}

int OmListMenuQt::show_at(int x, int top, int bottom)
{
    if (!has_menu()) {
        return OmErrC_ok;
    }
    int w = width();
    if (m_firstShow) {
        // The frames are arranged once; later option changes keep the strip.
        w -= 5;
        const std::pair<QFrame*, bool> frames[] = {{m_deleteFrame, m_showDelete},
                                                   {m_editFrame, m_showEdit},
                                                   {m_ellipsisFrame, m_showEllipsis}};
        for (const auto& f : frames) {
            if (f.second) {
                f.first->show();
            } else {
                f.first->hide();
                // With only the ellipsis off, a strip 214 wide and an ellipsis frame 58 wide give
                // 214 - 5 - 58 = 151.
                w -= f.first->width();
            }
        }
        m_firstShow = false;
    }
    // A popup first, so the geometry is that of the popup window itself.
    setWindowFlags(Qt::Popup);
    // A QRect made from two points includes both of them, hence the - 1: x = 800 and w = 151 cover
    // 649 to 799, and the height is bottom - top.
    setGeometry(QRect(QPoint(x - w, top), QPoint(x - 1, bottom - 1)));
    // setWindowFlags() hides the widget, so show() has to follow it on every call.
    show();
    return OmErrC_ok;
}

int OmListMenuQt::context_at(QWidget* widget, const QPoint& pos)
{
    if (!has_menu()) {
        return OmErrC_ok;
    }
    auto* menu = new QMenu();
    if (m_showDelete) {
        menu->addAction(QIcon(":/LibGui/images/32/Delete.png"), "Delete", this,
                        &OmListMenuQt::delete_pressed);
    }
    if (m_showEdit) {
        menu->addAction(QIcon(":/LibGui/images/32/Edit.png"), "Edit", this,
                        &OmListMenuQt::edit_pressed);
    }
    // Receivers must add their actions while this signal is being emitted, so they need a direct
    // connection: the menu is deleted before this method returns.
    Q_EMIT menu_item(*menu);
    // pos is relative to the widget if there is one, and a screen position if widget is null.
    menu->exec(widget != nullptr ? widget->mapToGlobal(pos) : pos);
    delete menu;
    return OmErrC_ok;
}

void OmListMenuQt::delete_pressed()
{
    // The strip is still visible while the receivers run, and they must not delete this object,
    // because hide() is called on it afterwards.
    Q_EMIT delete_selected();
    hide();
}

void OmListMenuQt::edit_pressed()
{
    Q_EMIT edit_selected();
    hide();
}

void OmListMenuQt::ellipsis_pressed()
{
    Q_EMIT ellipsis_selected();
    hide();
}

std::ostream& OmListMenuQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmListMenuQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmListMenuQt& menu)
{
    return menu.dump(os, 0);
}
