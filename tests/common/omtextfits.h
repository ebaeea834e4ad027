// What a user with a larger desktop font would find cut off in a window:
// a label, button, check box, radio button, group box, tab title or a
// field's text that needs more room than its layout gave it, and a widget that lies
// (partly) outside its window or outside the frame that holds it. Widgets
// inside a scroll area are measured against the scrolled page, which the
// user can reach.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace omtest
{

// The name a report gives a widget: its object name, or its class and text.
inline QString widget_name(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty() || name.startsWith("qt_")) {
        name = w->metaObject()->className();
    }
    return name;
}

// The text as it is drawn: without the mnemonic marks.
inline QString drawn_text(QString text)
{
    text.replace("&&", QChar(0x1));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    return text;
}

// The widest line of a plain or rich text, as it is laid out unwrapped.
inline int text_width(const QWidget* w, const QString& text, bool rich)
{
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(w->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        return static_cast<int>(doc.idealWidth() + 0.999);
    }
    int widest = 0;
    for (const QString& line : drawn_text(text).split('\n')) {
        widest = qMax(widest, w->fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

inline bool inside_scroll_page(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) != nullptr) {
            return true;
        }
    }
    return false;
}

// One line per text that does not fit and per widget outside its window.
inline std::vector<std::string> unfit_texts(QWidget& window)
{
    std::vector<std::string> out;
    auto report = [&out](const QWidget* w, const QString& what, int need, int have) {
        out.push_back(QString("%1 \"%2\": needs %3 px, has %4")
                          .arg(widget_name(w), what)
                          .arg(need)
                          .arg(have)
                          .toStdString());
    };
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(&window) || w->isWindow() || w->width() <= 0 || w->height() <= 0) {
            continue;
        }
        // Outside the window, or outside the widget that holds it (a frame
        // shows only what lies inside it); a scroll area's page may be
        // larger than its view.
        if (!inside_scroll_page(w, &window)) {
            const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
            if (!window.rect().contains(inWindow)) {
                out.push_back(QString("%1 lies outside the window: %2,%3 %4x%5 in %6x%7")
                                  .arg(widget_name(w))
                                  .arg(inWindow.x())
                                  .arg(inWindow.y())
                                  .arg(inWindow.width())
                                  .arg(inWindow.height())
                                  .arg(window.width())
                                  .arg(window.height())
                                  .toStdString());
                continue;
            }
            const QWidget* parent = w->parentWidget();
            if (parent != nullptr && parent != &window && !parent->rect().contains(w->geometry()) &&
                qobject_cast<const QTabBar*>(w) == nullptr) {
                out.push_back(QString("%1 lies outside %2: %3,%4 %5x%6 in %7x%8")
                                  .arg(widget_name(w), widget_name(parent))
                                  .arg(w->x())
                                  .arg(w->y())
                                  .arg(w->width())
                                  .arg(w->height())
                                  .arg(parent->width())
                                  .arg(parent->height())
                                  .toStdString());
                continue;
            }
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull()) {
                continue;
            }
            const bool rich =
                label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            const QRect room = label->contentsRect();
            const int margins = 2 * label->margin() + qMax(label->indent(), 0);
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height()) {
                    report(label, label->text().left(40) + " (height)", need, label->height());
                }
            } else {
                const int need = text_width(label, label->text(), rich) + margins;
                if (need > room.width()) {
                    report(label, label->text().left(40), need, room.width());
                }
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(box);
            opt.text = box->text();
            opt.iconSize = box->iconSize();
            const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
            const int need = text_width(box, box->text(), false);
            if (!box->text().isEmpty() && need > room.width()) {
                report(box, box->text(), need, room.width());
            }
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(radio);
            opt.text = radio->text();
            const QRect room =
                radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
            const int need = text_width(radio, radio->text(), false);
            if (!radio->text().isEmpty() && need > room.width()) {
                report(radio, radio->text(), need, room.width());
            }
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty()) {
                continue;
            }
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            const QRect room =
                push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            int need = text_width(push, push->text(), false);
            if (!push->icon().isNull()) {
                need += push->iconSize().width() + 4;
            }
            if (push->menu() != nullptr) {
                need += push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, push);
            }
            if (need > room.width()) {
                report(push, push->text(), need, room.width());
            }
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull())) {
                continue;
            }
            const int need = tool->sizeHint().width();
            if (need > tool->width()) {
                report(tool, tool->text(), need, tool->width());
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) {
                continue;
            }
            int need = text_width(group, group->title(), false) + 8;
            if (group->isCheckable()) {
                need += group->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
            }
            if (need > group->width()) {
                report(group, group->title(), need, group->width());
            }
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            // A text the field shows scrolled: from its end its start is
            // out of sight. The cursor's place at each end tells, whatever
            // the field's margins and buttons take.
            if (field->text().isEmpty() || field->echoMode() != QLineEdit::Normal) {
                continue;
            }
            const int cursor = field->cursorPosition();
            const int from = field->selectionStart();
            const int length = field->selectedText().length();
            // The field scrolls to its cursor as it paints.
            field->home(false);
            field->repaint();
            const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            field->end(false);
            field->repaint();
            const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            const int need = field->fontMetrics().horizontalAdvance(field->text());
            if (from >= 0) {
                field->setSelection(from, length);
            } else {
                field->setCursorPosition(cursor);
            }
            field->repaint();
            if (end - start + 1 < need) {
                report(field, field->text().left(40), need, end - start);
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            const int hspace = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i)) {
                    continue;
                }
                const QRect tab = bar->tabRect(i);
                int need = text_width(bar, bar->tabText(i), false) + hspace;
                if (!bar->tabIcon(i).isNull()) {
                    need += bar->iconSize().width() + 4;
                }
                if (bar->tabButton(i, QTabBar::RightSide) != nullptr) {
                    need += bar->tabButton(i, QTabBar::RightSide)->width();
                }
                if (need > tab.width()) {
                    report(bar, "tab " + bar->tabText(i), need, tab.width());
                    // With scroll buttons the toolkit's arrows reach the tabs
                    // beyond the bar's end.
                } else if (!bar->usesScrollButtons() && !bar->rect().contains(tab)) {
                    report(bar, "tab " + bar->tabText(i) + " (outside the bar)", tab.right() + 1,
                           bar->width());
                }
            }
        }
    }
    return out;
}

} // namespace omtest
