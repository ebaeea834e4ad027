// Control helpers of the window mix-in: combo boxes, action tips with the
// " - Unavailable: " reason, ending the event loop, forced layouts and the
// style sheets of backgrounds and themes.
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "omimageinformation.h"
#include "omwindowqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QTextEdit>
#include <QTreeWidget>

namespace
{

QString marker()
{
    return QString::fromUtf8(OmWindow::C_Unavail);
}

// Quotes and backslashes of a path would end the style sheet's string early.
QString css_string(const std::string& text)
{
    QString s = QString::fromUtf8(text.c_str());
    // Backslashes go first: doubling them after the quotes were escaped would also double the ones
    // just added. So a"b becomes a\"b, and c\d becomes c\\d.
    s.replace("\\", "\\\\");
    s.replace("\"", "\\\"");
    return s;
}

} // namespace

QString OmWindowQt::strip_unavailable(const QString& tip)
{
    // Takes off what disable_control appended: "Save" plus the marker and a reason comes back as
    // "Save".
    const int at = tip.indexOf(marker());
    return at < 0 ? tip : tip.left(at);
}

int OmWindowQt::load_combo(QComboBox* combo, const OmIdString& table, int selected)
{
    if (combo == nullptr) {
        return OmErrC_ok;
    }
    // Filling and selecting would otherwise emit index changes as if the user had chosen. The
    // earlier blocking state is put back at the end, so a caller that had already blocked the
    // signals keeps them blocked.
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    for (int i = 0; i < table.size(); ++i) {
        const int id = table.get_row_id(i).m_id;
        combo->addItem(QString::fromUtf8(table.get_row_name(i).c_str()), id);
        // The item just added is the last, hence count() - 1. With duplicate ids the last match
        // wins; with no match the selection is left to Qt.
        if (id == selected) {
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
    combo->blockSignals(blocked);
    return OmErrC_ok;
}

void OmWindowQt::set_action_enabled(QAction& action, bool enabled, const std::string& tip)
{
    // Both tips are replaced outright, which also drops a reason that disable_control had
    // appended.
    action.setEnabled(enabled);
    action.setToolTip(QString::fromUtf8(tip.c_str()));
    action.setStatusTip(QString::fromUtf8(tip.c_str()));
}

void OmWindowQt::disable_control(QAction& action, const std::string& reason)
{
    const QString add = marker() + QString::fromUtf8(reason.c_str());
    // The first reason stays until the action is enabled again.
    if (!action.toolTip().contains(marker())) {
        action.setToolTip(action.toolTip() + add);
    }
    if (!action.statusTip().contains(marker())) {
        action.setStatusTip(action.statusTip() + add);
    }
    action.setEnabled(false);
}

void OmWindowQt::enable_control(QAction& action)
{
    action.setToolTip(strip_unavailable(action.toolTip()));
    action.setStatusTip(strip_unavailable(action.statusTip()));
    action.setEnabled(true);
}

int OmWindowQt::on_error(int value)
{
    get_omerror()->clear_all();
    const int code = value < 0 ? omerrorvalue() : value;
    QCoreApplication::exit(code);
    return code;
}

void OmWindowQt::handle_dark_mode(QWidget&) {}

void OmWindowQt::force_layout(QWidget& widget)
{
    // A maximum one pixel below the present size makes Qt resize the widget. The old maxima are
    // read first because they are overwritten, then put back so that the limit does not last.
    const int max_w = widget.maximumWidth();
    const int max_h = widget.maximumHeight();
    widget.setMaximumHeight(widget.height() - 1);
    widget.setMaximumWidth(widget.width() - 1);
    widget.setMaximumHeight(max_h);
    widget.setMaximumWidth(max_w);
}

void OmWindowQt::set_background_colour(QWidget& widget, const std::string& colour)
{
    // The object name selector ties the rule to this widget instead of its children, so the widget
    // needs a name. Any style sheet it had is replaced.
    widget.setStyleSheet("#" + widget.objectName() +
                         "\n{\nbackground-color: " + QString::fromUtf8(colour.c_str()) + ";\n}\n");
}

void OmWindowQt::set_background_image(QWidget& widget, const std::string& image)
{
    const OmImageInformation& info = OmImageInformation::lookup(image);
    const QWidget* top = widget.window();
    QString rule;
    // An image smaller than the top-level window in either direction is stretched: 800 by 600 in a
    // window of 1024 by 500 is, since 800 < 1024. Otherwise it is drawn unscaled.
    if (info.m_width < top->width() || info.m_height < top->height()) {
        rule = "border-image: url(\"" + css_string(image) + "\") 0 0 0 0 stretch stretch;\n";
    } else {
        rule = "background-image: url(\"" + css_string(image) + "\");\n";
    }
    widget.setStyleSheet("#" + widget.objectName() + "\n{\n" + rule + "}\n");
}

void OmWindowQt::set_widget_theme(QWidget& widget, const std::string& image,
                                  const std::string& colour)
{
    for (QObject* child : widget.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr) {
            continue;
        }
        // Descendants are handled first, at any depth. The widget passed in gets no background
        // from its own call, only the matching widgets below it do.
        set_widget_theme(*w, image, colour);
        if (qobject_cast<QTreeWidget*>(w) != nullptr ||
            qobject_cast<OmButtonBoxQt*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr) {
            set_background_colour(*w, colour);
        } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget() != nullptr) {
                set_background_image(*area->widget(), image);
            }
        }
    }
}
