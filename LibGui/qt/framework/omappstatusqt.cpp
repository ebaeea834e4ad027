/*
 * Builds the status overlay and fits it to its window. The constructor sets up the widgets once;
 * after that update_display() fetches the foreground status from the application, covers the
 * window and sizes the line to the text, or hides the panel when there is no text.
 */
#include "omappstatusqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_OmAppStatusQt::setupUi(QWidget* panel)
{
    if (panel->objectName().isEmpty()) {
        panel->setObjectName("OmAppStatusQt");
    }
    panel->resize(400, 232);
    panel->setWindowTitle("Dialog");
    verticalLayout_3 = new QVBoxLayout(panel);
    verticalLayout_3->setObjectName("verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(panel);
    frame->setObjectName("frame");
    // An alpha of 40 out of 255 covers about 16% and lets the window show through. QLineEdit is
    // not a QFrame, so this rule does not reach the status line, which has its own below.
    frame->setStyleSheet("QFrame\n{\n  background: rgba(255,255,255,40)\n}");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    verticalLayout_3->addWidget(frame);
    verticalLayout_2 = new QVBoxLayout(frame);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->addItem(
        new QSpacerItem(20, 87, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->addItem(
        new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(5);
    appStatus = new QLineEdit(frame);
    appStatus->setObjectName("appStatus");
    appStatus->setReadOnly(true);
    appStatus->setStyleSheet("QLineEdit\n{\n  background: rgb(255, 252, 180)\n}");
    verticalLayout->addWidget(appStatus);
    horizontalLayout->addLayout(verticalLayout);
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The two outer spacers share the free width equally, and the line between them keeps its own:
    // a 310 pixel line in an 800 pixel window gets about 245 on each side.
    horizontalLayout->setStretch(0, 1);
    horizontalLayout->setStretch(2, 1);
    verticalLayout_2->addLayout(horizontalLayout);
    // Both spacers grow alike, so the line sits in the middle of the window
    // (a fixed one would take no share of the stretch and push it aside).
    verticalLayout_2->addItem(
        new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_2->setStretch(0, 1);
    verticalLayout_2->setStretch(2, 1);
}

OmAppStatusQt::OmAppStatusQt(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    QMetaObject::connectSlotsByName(this);
    // Applies to close() only; the hide() in update_display() keeps the panel alive for the next
    // status.
    setAttribute(Qt::WA_DeleteOnClose);
    set_defaults();
}

OmAppStatusQt::~OmAppStatusQt() = default;

std::ostream& OmAppStatusQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmAppStatusQt", os, indent);
    return os;
}

int OmAppStatusQt::update_display()
{
    show();
    const QRect win = window()->geometry();
    // The position is relative to the parent, so 0, 0 with the window's size covers it from its
    // corner.
    setGeometry(0, 0, win.width(), win.height());
    const std::string text = omapplication().foreground_status();
    if (text.empty()) {
        hide();
    }
    const QString shown = QString::fromUtf8(text.c_str());
    const int advance = QFontMetrics(m_ui.appStatus->font()).horizontalAdvance(shown);
    m_ui.appStatus->setText(shown);
    // Ten pixels are added so the text does not touch the edges, and 40 stay free beside the line.
    // In an 800 pixel window a text of 300 gives 310; in one of 320 a text of 500 is cut to 280.
    const int width = std::min(advance + 10, win.width() - 40);
    // Equal minimum and maximum fix the width, so the layout can neither stretch nor squeeze the
    // line.
    m_ui.appStatus->setMinimumWidth(width);
    m_ui.appStatus->setMaximumWidth(width);
    // Puts the panel above sibling widgets that were created or raised since the last status.
    raise();
    return OmErrC_ok;
}
