// The calorie summary: one row per target and one column per day, week or
// month, each cell the target's total (a daily average for food and
// exercise targets), coloured against the target's limits.
#pragma once

#include "LibCore/omidstring.h"

class OmTable;
class ZaZorad;

class OmCalSummaryPage
{
public:
    OmCalSummaryPage() = delete;

    // "Daily", "Weekly Average", "Monthly Average".
    static OmIdString get_range_types();
    // days above 0 limits the span to that many days back from now.
    static int create_summary(const ZaZorad& ririz, OmTable& table, int range, int days);
};
