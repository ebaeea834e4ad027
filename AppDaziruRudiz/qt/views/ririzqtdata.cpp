#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/qt/widgets/omfieldutil.h"

#include <QFile>

#include <mutex>
#include <vector>

// Outside an unnamed namespace: the macro declares the resource's
// initialiser where it is used.
static void init_resources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Q_INIT_RESOURCE(appdazirurudiz_images);
        Q_INIT_RESOURCE(planner_images);
    });
}

const char* const RirizQtData::C_RirizExtension = ".omd";

namespace
{
// The day, week and month cells draw an entry's image inside its line of
// text, at the size of the tree's icons.
constexpr int C_DayImageSize = 16;
} // namespace

RirizQtData& RirizQtData::instance()
{
    static RirizQtData data;
    return data;
}

void RirizQtData::load_images()
{
    init_resources();
    om_editors_resources();
}

void RirizQtData::install_images()
{
    init_resources();
    RirizDisplay::set_images({"Object",           "Journal",         "Person",
                              "Address",          "Place",           "Todo",
                              "TodoOther",        "TodoDone",        "TodoOtherDone",
                              "TodoPend",         "TodoOtherPend",   "Appointment",
                              "AppointmentOther", "AppointmentDone", "AppointmentOtherDone",
                              "TimeSpent",        "TimeAvail",       "TimePlanned",
                              "TimePredicted",    "BaselineNone",    "BaselineGood",
                              "BaselineMarg",     "BaselinePoor",    "BaselineProg"});
    // The day cells show the same icon as the tree for each name.
    OmDayViewQt::set_image_source([](const QString& name) {
        const QIcon icon = instance().get_icon(name.toStdString());
        return icon.isNull() ? QImage() : icon.pixmap(C_DayImageSize, C_DayImageSize).toImage();
    });
}

QIcon RirizQtData::get_icon(const std::string& name) const
{
    if (name.empty()) {
        return QIcon();
    }
    auto found = m_icons.find(name);
    if (found != m_icons.end()) {
        return found->second;
    }
    init_resources();
    const QString path = name[0] == ':' ? QString::fromStdString(name)
                                        : QStringLiteral(":/AppDaziruRudiz/images/32/") +
                                              QString::fromStdString(name) + QStringLiteral(".png");
    QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    m_icons.emplace(name, icon);
    return icon;
}

QIcon RirizQtData::get_icon(const RirizEntry& entry, bool derived, bool plain, bool inactive,
                            int user) const
{
    // A folder of tasks draws as a task when asked for its derived type, and
    // the task's own state then decides the image, not the folder's letter.
    const char type = derived ? entry.get_derived_entrytype() : entry.get_entrytype();
    switch (type) {
    case 'D':
    case 'J':
    case 'L':
    case 'O':
    case 'P':
        return get_icon(RirizDisplay::get_image(type));
    case 'T':
    case 'A':
        break;
    default:
        // Letters without an image of their own draw blank.
        return QIcon();
    }
    if (plain) {
        return get_icon(RirizDisplay::get_image(type));
    }
    // The user's own: assigned to the user, or worked on by the user, or so
    // for one of its descendants.
    const bool own = entry.resource_used(user);
    if (type == 'A') {
        if (entry.is_complete()) {
            return get_icon(own ? RirizDisplay::C_AppointmentImageDone
                                : RirizDisplay::C_AppointmentImageOtherDone);
        }
        return get_icon(own ? RirizDisplay::C_AppointmentImage
                            : RirizDisplay::C_AppointmentImageOther);
    }
    if (entry.is_complete()) {
        return get_icon(own ? RirizDisplay::C_TodoImageDone : RirizDisplay::C_TodoImageOtherDone);
    }
    // An occurrence other than the active one draws as a pending task.
    if (entry.is_active() && !inactive) {
        return get_icon(own ? RirizDisplay::C_TodoImage : RirizDisplay::C_TodoImageOther);
    }
    return get_icon(own ? RirizDisplay::C_TodoImagePend : RirizDisplay::C_TodoImageOtherPend);
}

QColor RirizQtData::get_colour(const RirizEntry& entry, bool history, const OmDateSlot& slot) const
{
    return to_colour(RirizDisplay::get_colour(entry, history, slot));
}

QColor RirizQtData::to_colour(const OmColour& colour)
{
    // Percent to 0-255, truncated; the opacity plays no part: a view's
    // colours are opaque.
    const int rgb[3] = {static_cast<int>(colour.get_red() * 255.0 / 100.0),
                        static_cast<int>(colour.get_green() * 255.0 / 100.0),
                        static_cast<int>(colour.get_blue() * 255.0 / 100.0)};
    for (int v : rgb) {
        if (v < 0 || v > 255) {
            return QColor();
        }
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}
