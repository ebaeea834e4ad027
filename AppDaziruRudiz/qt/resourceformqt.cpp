/*
 * Builds the styled widgets that hand-written dialog forms share, and turns dates, selections and
 * error values into what those forms show or return. Each widget helper creates a new widget that
 * Qt ties to the parent passed in. button_box also makes sure the images are registered before a
 * button row exists.
 */
#include "resourceformqt.h"

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QLabel>

#include <mutex>

// Q_INIT_RESOURCE declares a function at the place of use, so it must stand outside any namespace;
// inside resourceform it would not link.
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
    std::call_once(once, [] { init_resource_dialog_images(); });
}

OmButtonBoxQt* button_box(QWidget* parent, const char* name)
{
    register_images();
    auto* b = new OmButtonBoxQt(parent);
    b->setObjectName(name);
    b->setFrameShape(QFrame::StyledPanel);
    b->setFrameShadow(QFrame::Raised);
    return b;
}

QFrame* main_frame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName("mainFrame");
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    // The QFrame selector also reaches children derived from QFrame, so a QLabel on this frame
    // turns white too.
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

std::string date_text(const OmDate& date, const std::string& pattern)
{
    return date.is_ok() ? date.to_string(pattern) : std::string();
}

int first_selected(const OmTreeWidgetQt& list)
{
    return list.m_selected.first_id();
}

int appended(int value, const std::string& location)
{
    if (isomwarn(value)) {
        omsysinfo_append(location);
        // From a warning upwards the caller gets omerrorvalue(), not the value passed in.
        return omerrorvalue();
    }
    return value;
}

} // namespace resourceform
