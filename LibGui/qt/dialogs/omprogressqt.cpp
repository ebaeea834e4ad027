/*
 * Shows the progress of a long operation and returns OmErrC_okCancel once the user has cancelled.
 * The operation has to call update_progress regularly, because that call also lets the dialog
 * handle its events.
 */
#include "omprogressqt.h"
#include "LibGui/qt/framework/omwindowqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <QCoreApplication>

// The range 0 to 0 makes Qt show a busy indicator until the first update_progress sets a real
// range.
OmProgressQt::OmProgressQt(const QString& label, const QString& cancel, QWidget* parent,
                           Qt::WindowFlags flags)
    : QProgressDialog(label, cancel, 0, 0, parent, flags)
{
    set_defaults(false);
    OmWindowQt::restore_geometry(*this);
}

OmProgressQt::OmProgressQt(const OmProgressQt& other)
    : OmProgressBase(other), QProgressDialog(QString(), QString(), 0, 0, nullptr)
{
}

OmProgressQt::~OmProgressQt() = default;

void OmProgressQt::set_defaults(bool all)
{
    if (all) {
        OmProgressBase::set_defaults(all);
    }
}

std::ostream& OmProgressQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmProgressQt", os, indent);
    d.write_heading("Base Class");
    OmProgressBase::dump(os, indent + 1);
    return os;
}

// For example, value 30 in the range 20 to 60 gives 10 * 100 / 40 = 25. Fractions are cut off, and
// equal limits return early to avoid dividing by zero.
int OmProgressQt::percent(std::int64_t value, std::int64_t minimum, std::int64_t maximum)
{
    if (maximum == minimum) {
        return 0;
    }
    return static_cast<int>((value - minimum) * 100 / (maximum - minimum));
}

int OmProgressQt::update_progress(int value, int minimum, int maximum, bool percentage)
{
    if (percentage) {
        setRange(0, 100);
        setValue(percent(value, minimum, maximum));
    } else {
        // The range goes first, since the bar would judge the new value by the old limits.
        setRange(minimum, maximum);
        setValue(value);
    }
    // Without this a click on Cancel would not be noticed while the operation keeps the thread
    // busy.
    QCoreApplication::processEvents();
    int v = OmWindowQt::store_geometry(*this);
    if (isomwarn(v)) {
        // Failing to remember the place must not stop the operation.
        get_omerror()->handle_last_warning(v);
    }
    return wasCanceled() ? OmErrC_okCancel : OmErrC_ok;
}
