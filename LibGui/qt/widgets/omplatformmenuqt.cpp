/*
 * Lays out four flat buttons in one row and shows those that suit the selection and the editable
 * flag. setupUi() creates the widgets, and the constructor connects each button to a slot that
 * emits the matching signal. show_at() picks the buttons, works out the width from them and opens
 * the bar as a popup. Copy, Cut and Paste close the popup, while Select All keeps it open and
 * changes its buttons.
 */
#include "omplatformmenuqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QPushButton* make_button(QWidget* parent, const char* name, const char* text, const char* style)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setText(QString::fromLatin1(text));
    b->setStyleSheet(QString::fromLatin1(style));
    b->setFlat(true);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // show_at() adds up these minimum widths, so a change here also changes the width of the
    // popup.
    b->setMinimumSize(80, 0);
    b->setMaximumSize(16777215, 16777215);
    return b;
}

const char* const C_PlainStyle = "QPushButton\n{\nbackground-color: transparent;\ncolor: white\n}";

} // namespace

void Ui_OmPlatformMenuQt::setupUi(QWidget* menu)
{
    if (menu->objectName().isEmpty()) {
        menu->setObjectName("OmPlatformMenuQt");
    }
    menu->resize(320, 34);
    menu->setWindowTitle("Form");
    menu->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    verticalLayout = new QVBoxLayout(menu);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(menu);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // Without a selector these rules reach the child widgets too, which is why the buttons set a
    // transparent background of their own.
    frame->setStyleSheet("background-color: black;\nborder-radius: 10px;\n");
    verticalLayout->addWidget(frame);
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    cutButton = make_button(frame, "cutButton", "Cut",
                            "QPushButton\n{\nbackground-color: transparent;\ncolor: "
                            "white;\noutline-radius: 5;\n}");
    copyButton = make_button(frame, "copyButton", "Copy", C_PlainStyle);
    selectAllButton = make_button(frame, "selectAllButton", "Select All", C_PlainStyle);
    pasteButton = make_button(frame, "pasteButton", "Paste", C_PlainStyle);
    // The columns fix the order from left to right. A hidden button takes no room, so the visible
    // ones close up.
    gridLayout->addWidget(cutButton, 0, 0);
    gridLayout->addWidget(copyButton, 0, 1);
    gridLayout->addWidget(selectAllButton, 0, 2);
    gridLayout->addWidget(pasteButton, 0, 3);
}

OmPlatformMenuQt::OmPlatformMenuQt(bool editable, QWidget* parent)
    : QWidget(parent), m_editable(editable)
{
    m_ui.setupUi(this);
    connect(m_ui.cutButton, &QPushButton::clicked, this, &OmPlatformMenuQt::cut_pressed);
    connect(m_ui.copyButton, &QPushButton::clicked, this, &OmPlatformMenuQt::copy_pressed);
    connect(m_ui.pasteButton, &QPushButton::clicked, this, &OmPlatformMenuQt::paste_pressed);
    connect(m_ui.selectAllButton, &QPushButton::clicked, this,
            &OmPlatformMenuQt::selectAll_pressed);
    // Marked as hidden explicitly, so that showing the parent does not show the bar with it; it
    // waits for show_at().
    hide();
}

OmPlatformMenuQt::~OmPlatformMenuQt() = default;

std::ostream& OmPlatformMenuQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPlatformMenuQt", os, indent);
    return os;
}

int OmPlatformMenuQt::clamp_x(int x, int w) const
{
    const QWidget* p = parentWidget();
    if (p == nullptr) {
        return x;
    }
    // The window's geometry is in screen coordinates, and so must x be. For a window from 0 to
    // 319, x = 250 and w = 100 would end at 350, so x becomes 319 - 100 = 219.
    const QRect win = p->window()->geometry();
    if (x + w > win.right()) {
        return win.right() - w;
    }
    if (x < win.left()) {
        return win.left();
    }
    return x;
}

// The point is a screen position, since a popup is a window of its own. Each call sets the
// visibility of all four buttons anew, which also undoes what selectAll_pressed() changed.
int OmPlatformMenuQt::show_at(QPoint point, bool selected)
{
    int w = 0;
    if (selected) {
        m_ui.copyButton->show();
        w += m_ui.copyButton->minimumWidth() + 5;
        if (m_editable) {
            m_ui.cutButton->show();
            m_ui.pasteButton->show();
            w += m_ui.cutButton->minimumWidth() + 5 + m_ui.pasteButton->minimumWidth() + 5;
        } else {
            m_ui.cutButton->hide();
            m_ui.pasteButton->hide();
        }
    } else {
        m_ui.copyButton->hide();
        m_ui.cutButton->hide();
        if (m_editable) {
            m_ui.pasteButton->show();
            w += m_ui.pasteButton->minimumWidth() + 5;
        } else {
            m_ui.pasteButton->hide();
        }
    }
    m_ui.selectAllButton->show();
    // With buttons at 80, a selection in an editable field gives 3 * 85 + 100 = 355, a selection
    // in a read-only one 185, and a read-only field without a selection 100.
    w += m_ui.selectAllButton->minimumWidth() + 20;
    const QWidget* top = parentWidget() != nullptr ? parentWidget()->window() : window();
    // A bar of 355 over a window 320 wide is cut to 320. This has to come before clamp_x(), which
    // places the bar by its final width.
    if (w > top->width()) {
        w = top->width();
    }
    // Clamped with the width the popup is about to get, so that it ends
    // at the window's right edge.
    const int x = clamp_x(point.x(), w);
    setWindowFlags(Qt::Popup);
    move(x, point.y());
    // setWindowFlags() hides the widget, so it has to be shown again after it.
    show();
    setGeometry(x, point.y(), w, height());
    return OmErrC_ok;
}

void OmPlatformMenuQt::copy_pressed()
{
    Q_EMIT copy_selected();
    hide();
}

void OmPlatformMenuQt::cut_pressed()
{
    Q_EMIT cut_selected();
    hide();
}

void OmPlatformMenuQt::paste_pressed()
{
    Q_EMIT paste_selected();
    hide();
}

void OmPlatformMenuQt::selectAll_pressed()
{
    // The receivers get to select the text first; then Copy, and Cut if the field is editable, are
    // offered for that selection. Paste stays as show_at() left it.
    Q_EMIT select_all_selected();
    m_ui.copyButton->show();
    m_ui.selectAllButton->hide();
    if (m_editable) {
        m_ui.cutButton->show();
    }
    // The popup keeps its width here, so only its x may need to move back inside the window.
    move(clamp_x(x(), width()), y());
}
