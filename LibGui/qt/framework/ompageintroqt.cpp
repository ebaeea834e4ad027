/*
 * Lays a tour panel over a window, fills it from the screen's summary, manual page and database,
 * and steps through the widgets that have tooltips. start creates the layer, which deletes itself
 * when closed, and connects the caller's slot for a refresh after undo or redo. The buttons reach
 * their handlers by object name. Since closing schedules deletion, handlers copy what they still
 * need before they call close.
 */
#include "ompageintroqt.h"
#include "omdbwindowqt.h"
#include "omdialogqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/help/omhelp.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

OmPageIntroQt::OmPageIntroQt(QWidget* parent, QWidget* screen) : QWidget(parent), m_widget(screen)
{
    setup_ui();
    setAttribute(Qt::WA_DeleteOnClose);
    // The manual and summary come from one source: the dialog found from the parent, else the
    // screen itself, else the parent.
    const OmWindow* source = OmWindowQt::parent_dialog(parent);
    if (source == nullptr) {
        source = dynamic_cast<OmWindowQt*>(screen);
    }
    if (source == nullptr) {
        source = dynamic_cast<OmWindowQt*>(parent);
    }
    if (source != nullptr) {
        m_manual = source->get_manual();
        m_summary = source->get_summary();
    }
    if (m_manual.empty()) {
        manualButton->hide();
    }
    QString text;
    if (!m_summary.empty()) {
        text = QString::fromUtf8(m_summary.c_str());
    } else if (screen != nullptr && !screen->windowTitle().isEmpty()) {
        text = "A quick tour of " + screen->windowTitle();
    } else if (parent != nullptr && !parent->windowTitle().isEmpty()) {
        text = "A quick tour of " + parent->windowTitle();
    } else {
        text = "A quick tour.";
    }
    // Titles and summaries are shown as typed.
    tourLabel->setTextFormat(Qt::PlainText);
    tourLabel->setText(text);
    // The walk starts at the screen itself and stops at the nearest enclosing database window,
    // even if that window has no database open. In that case undo and redo stay hidden.
    for (QWidget* w = screen != nullptr ? screen : parent; w != nullptr; w = w->parentWidget()) {
        if (auto* db_window = dynamic_cast<OmDBWindowQt*>(w)) {
            m_dbWindow = db_window;
            m_database = db_window->edit_database();
            break;
        }
    }
    if (m_database == nullptr) {
        undoButton->hide();
        redoButton->hide();
    } else {
        undoButton->setVisible(m_database->can_undo());
        undoButton->setText(
            QString::fromUtf8(("Undo " + m_database->get_undo_operation()).c_str()));
        redoButton->setVisible(m_database->can_redo());
        redoButton->setText(
            QString::fromUtf8(("Redo " + m_database->get_redo_operation()).c_str()));
    }
    set_defaults();
}

void OmPageIntroQt::setup_ui()
{
    if (objectName().isEmpty()) {
        setObjectName("OmPageIntroQt");
    }
    resize(400, 232);
    setWindowTitle("Dialog");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_3");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet("QFrame { background: rgba(255,255,255,120) }");
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setObjectName("verticalLayout_2");
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->addStretch(1);
    auto* panel = new QVBoxLayout();
    panel->setObjectName("verticalLayout");
    panel->setSpacing(5);
    // The order of the calls to this helper is the order of the buttons from top to bottom. The
    // name has to match the middle part of the on_..._pressed slot.
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, frame);
        b->setObjectName(name);
        panel->addWidget(b);
        return b;
    };
    undoButton = button("undoButton", "Undo");
    redoButton = button("redoButton", "Redo");
    panel->addSpacing(10);
    tourLabel = new QLabel("Quick Tour", frame);
    tourLabel->setObjectName("tourLabel");
    tourLabel->setFrameShape(QFrame::Box);
    tourLabel->setWordWrap(true);
    tourLabel->setAutoFillBackground(false);
    tourLabel->setStyleSheet("QLabel { background: white }");
    panel->addWidget(tourLabel);
    nextButton = button("nextButton", "Next Tip");
    manualButton = button("manualButton", "User Manual");
    closeButton = button("closeButton", "Done");
    closeButton->setShortcut(QKeySequence("Esc"));
    row->addLayout(panel);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // Connects by object name, so it has to come after all buttons exist and are named; a button
    // renamed on one side only would silently do nothing.
    QMetaObject::connectSlotsByName(this);
}

int OmPageIntroQt::start(QWidget* screen, const std::string& slot)
{
    if (screen == nullptr) {
        return OmErrC_ok;
    }
    QWidget* window = screen->window();
    auto* intro = new OmPageIntroQt(window, screen);
    intro->show();
    intro->setGeometry(0, 0, window->width(), window->height());
    if (!slot.empty()) {
        // The update signal goes to the screen's dialog if there is one, otherwise to its
        // top-level window. The slot is connected by string, so it needs the form that the SLOT
        // macro produces.
        QObject* target = OmWindowQt::parent_dialog(screen);
        if (target == nullptr) {
            target = window;
        }
        connect(intro, SIGNAL(do_parent_update()), target, slot.c_str());
    }
    return OmErrC_ok;
}

void OmPageIntroQt::child_objects(QObject* object, std::vector<QObject*>& list)
{
    // The object goes in before its children, which gives the tour its depth-first order.
    list.push_back(object);
    for (QObject* child : object->children()) {
        child_objects(child, list);
    }
}

void OmPageIntroQt::next_widget()
{
    // The tree is flattened anew on each call, so controls added or removed during the tour are
    // taken into account.
    std::vector<QObject*> list;
    if (m_widget != nullptr) {
        child_objects(m_widget, list);
    }
    if (list.empty()) {
        m_current = nullptr;
        return;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Only the address is compared, so a current widget that has since been deleted is just
        // not found, and the search starts from the beginning.
        if (list[i] == m_current) {
            from = i + 1;
            break;
        }
    }
    m_current = nullptr;
    // With the list screen, a, b, c and visible tooltips on a and c only, successive calls give a,
    // then c, then null.
    for (std::size_t i = from; i < list.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(list[i]);
        if (w != nullptr && w->isVisible() && !w->toolTip().isEmpty()) {
            m_current = w;
            return;
        }
    }
}

void OmPageIntroQt::on_nextButton_pressed()
{
    if (QToolTip::isVisible()) {
        // An empty text hides the tooltip that is still showing.
        QToolTip::showText(QPoint(), QString());
    }
    next_widget();
    // Running out of tips ends the tour, so the press after the last tip closes it.
    if (m_current == nullptr || !m_current->isVisible()) {
        close();
        return;
    }
    const QWidget* holder = m_current->parentWidget();
    const QPoint at = holder != nullptr ? holder->mapToGlobal(m_current->pos())
                                        : m_current->mapToGlobal(QPoint(0, 0));
    QWidget* area = parentWidget();
    // The last argument is the display time in milliseconds: 100 seconds, long enough to read the
    // tip before moving on.
    QToolTip::showText(at, m_current->toolTip(), m_current,
                       area != nullptr ? area->geometry() : QRect(), 100000);
}

void OmPageIntroQt::on_closeButton_pressed()
{
    close();
}

void OmPageIntroQt::on_manualButton_pressed()
{
    if (m_manual.empty()) {
        return;
    }
    // The parent and page are copied first because close schedules this object's deletion. Help
    // then starts with the window as its parent, not the vanishing tour.
    QWidget* parent = parentWidget();
    const std::string page = m_manual;
    close();
    omhandle_error(omhelp()->start(page, parent), 2);
}

OmDatabase* OmPageIntroQt::current_database() const
{
    // The stored database pointer is only compared here, not followed; it is handed out only if
    // the window still exists and still reports the same database.
    if (m_database == nullptr || m_dbWindow.isNull() || m_dbWindow->edit_database() != m_database) {
        return nullptr;
    }
    return m_database;
}

void OmPageIntroQt::undo_redo(bool undo)
{
    OmDatabase* db = current_database();
    if (db == nullptr) {
        // The window closed its database or shows another one: the buttons
        // name an operation that is no longer there.
        undoButton->hide();
        redoButton->hide();
        return;
    }
    int v = undo ? db->undo() : db->redo();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    // An answer of 2 or more leaves the tour open and sends no update.
    if (omhandle_error(v, 2) < 2) {
        // The signal follows the close, so the screen refreshes once the layer is gone. The guard
        // covers the case that closing has already destroyed this object.
        QPointer<OmPageIntroQt> guard(this);
        close();
        if (guard) {
            Q_EMIT do_parent_update();
        }
    }
}

void OmPageIntroQt::on_undoButton_pressed()
{
    undo_redo(true);
}

void OmPageIntroQt::on_redoButton_pressed()
{
    undo_redo(false);
}

void OmPageIntroQt::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    auto inside = [&](const QPushButton* b) {
        // A hidden button keeps its old rectangle, so visibility is checked too. The button's
        // corner is mapped up to the tour because its own position is relative to the frame.
        return b->isVisible() && QRect(b->mapTo(this, QPoint(0, 0)), b->size()).contains(p);
    };
    // A press that reaches the layer outside these three buttons ends the tour, so clicking the
    // background dismisses it.
    if (!inside(closeButton) && !inside(nextButton) && !inside(manualButton)) {
        close();
    }
    QWidget::mousePressEvent(event);
}

std::ostream& OmPageIntroQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPageIntroQt", os, indent);
    return d.write();
}
