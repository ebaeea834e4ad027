// The toolkit's progress dialog behind the toolkit-free progress interface:
// a long operation reports its position and learns whether the user has
// cancelled.
#pragma once

#include "LibGui/base/omprogressbase.h"

#include <QProgressDialog>

#include <cstdint>

class OmProgressQt : public OmProgressBase, public QProgressDialog
{
public:
    OmProgressQt(const QString& label, const QString& cancel, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    // A copy is a new dialog without parent, label or cancel text.
    OmProgressQt(const OmProgressQt& other);
    ~OmProgressQt() override;

    bool operator==(const OmProgressQt&) const { return true; }
    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    int update_progress(int value, int minimum, int maximum, bool percentage) override;

    // The shown percentage of the position in the range, in 64-bit
    // arithmetic; an empty range shows 0.
    static int percent(std::int64_t value, std::int64_t minimum, std::int64_t maximum);
};
