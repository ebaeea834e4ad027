/*
 * Assembles the common skeleton of the dialogs and offers small converters for showing dates,
 * reading selections and passing on errors. A form calls begin_dialog, adds its own body to the
 * returned layout, then calls end_dialog, so the order of these calls is the order of the rows on
 * screen. Widgets are created with a Qt parent and an object name, and the raw pointers handed
 * back stay owned by that parent. The one piece of lasting state is the flag that limits image
 * registration to a single run.
 */
#include "resourceformqt.h"

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <mutex>

// Kept at global scope because Q_INIT_RESOURCE declares the initialiser it calls where it is
// expanded; inside resourceform it would refer to a function of that namespace, which does not
// exist.
static void init_resource_dialog_images()
{
    Q_INIT_RESOURCE(resourcedialogs_images);
    Q_INIT_RESOURCE(planner_images);
}

namespace resourceform
{

void register_images()
{
    static std::once_flag once;
    // Both rows of a dialog come through here, so later calls are normal and do nothing.
    std::call_once(once, [] { init_resource_dialog_images(); });
}

OmButtonBoxQt* button_row(QWidget* parent, const char* name)
{
    auto* row = new OmButtonBoxQt(parent);
    row->setObjectName(name);
    row->setFrameShape(QFrame::StyledPanel);
    row->setFrameShadow(QFrame::Raised);
    return row;
}

OmButtonBoxQt* button_box(QWidget* parent, const char* name)
{
    register_images();
    return button_row(parent, name);
}

QVBoxLayout* begin_dialog(QWidget* dialog, const char* layout_name, OmButtonBoxQt*& top)
{
    // Passing the dialog as parent also installs this as the dialog's layout.
    auto* layout = new QVBoxLayout(dialog);
    layout->setObjectName(layout_name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    top = button_box(dialog, "mButtonBox");
    layout->addWidget(top);
    return layout;
}

OmButtonBoxQt* end_dialog(QWidget* dialog, QVBoxLayout* layout)
{
    OmButtonBoxQt* bottom = button_box(dialog, "buttonBox");
    layout->addWidget(bottom);
    return bottom;
}

QFrame* main_frame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName("mainFrame");
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    // The QFrame selector also matches subclasses, so a QLabel placed inside the frame turns white
    // with it.
    f->setStyleSheet("QFrame\n{\nbackground: white;\n}\n");
    return f;
}

QLabel* label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

OmLineEditQt* line_edit(QWidget* parent, const char* name, const char* tip)
{
    auto* f = new OmLineEditQt(parent);
    f->setObjectName(name);
    f->setToolTip(QString::fromUtf8(tip));
    f->set_focusselect(true);
    return f;
}

OmLineEditQt* field_row(QGridLayout* grid, int row, QWidget* parent, const char* label_name,
                        const char* label_text, const char* name, const char* tip)
{
    grid->addWidget(label(parent, label_name, label_text), row, 0);
    OmLineEditQt* field = line_edit(parent, name, tip);
    grid->addWidget(field, row, 1);
    return field;
}

std::string date_text(const OmDate& date, const std::string& pattern)
{
    // Tests is_ok before formatting, so the pattern is never applied to a date without a usable
    // value.
    return date.is_ok() ? date.to_string(pattern) : std::string();
}

int first_selected(const OmTreeWidgetQt& list)
{
    return list.m_selected.first_id();
}

// Values below a warning pass through unchanged. From a warning up, the result is omerrorvalue()
// and not the value given, so callers should test it with isomwarn and not compare it with a
// particular code.
int appended(int value, const std::string& location)
{
    if (isomwarn(value)) {
        omsysinfo_append(location);
        return omerrorvalue();
    }
    return value;
}

} // namespace resourceform
