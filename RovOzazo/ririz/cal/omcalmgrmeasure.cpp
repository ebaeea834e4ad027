// The manager's measurements: adding them, regular series filled between
// measured days, and the tables behind the summary page.
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibDate/dateset/omdatetable.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <set>
#include <vector>

namespace
{

// The days must already have had their zone removed, because the date loses its own here and the
// two would not compare otherwise. A date outside all the days gives -1, which the caller has to
// test before using it as an index.
int find_day(const std::vector<OmDateSlot>& days, const OmDate& date)
{
    const OmDate free = OmDateUtils::ignore_zone(date);
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i].within(free)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// Stores a value for a target and brings the session that measures this target, if there is one,
// up to the same time. The date is used only when it lies before today; for today or later the
// entry gets the current time, rounded to the minute.
int OmCalMgr::add_measurement(const OmDate& date, OmDMeasurement*& out, int targetId, double value)
{
    const OmDate now = OmDateUtils::round_minute(OmDateUtils::now());
    const OmDate today = OmDateUtils::start_day(now);
    OmDMeal* session = nullptr;
    for (OmDMeal* meal : m_data.m_meals.get_objects()) {
        if (meal->get_measurement() == targetId) {
            session = meal;
            break;
        }
    }
    const bool earlier = date < today;
    OmDate when = earlier ? date : now;
    if (session != nullptr) {
        // A past date gets the session's time of day, so a value added on Friday for Tuesday with
        // a session at 08:00 is stored at Tuesday 08:00. Without a session the date is kept as it
        // was given.
        if (earlier) {
            when = OmWallClock::at_time_of_day(date, session->get_time());
        }
        session->advance_lastupdate(when);
    }
    out = new OmDMeasurement();
    OmDBObject* added = out;
    const int r = m_ririz.add_object(added, &m_ririz, ZaZorad::C_MeasurementTag, std::string(), -1,
                                     std::string(), -1);
    if (isomwarn(r)) {
        // As in create_meal, out must not outlive an object that the refusal has disposed of.
        m_ririz.discard_refused(added);
        if (added == nullptr) {
            out = nullptr;
        }
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    out->set_time(OmDateSlot(when));
    out->set_targetid(targetId);
    out->set_value(value);
    return OmErrC_ok;
}

OmDMeasurement* OmCalMgr::get_measurement_id(int id) const
{
    return m_ririz.get_live_object<OmDMeasurement>(id);
}

// Gives one averaged value per target and column of the slot. It fills a grid of targets by days
// with the known values, closes the holes between them, then takes the mean of the days in each
// column. The array is built with true because its entries are created here.
OmPtrArray<OmDMeasurement> OmCalMgr::measurement_series(const OmDateSlot& slot, int step,
                                                        int valueId) const
{
    OmPtrArray<OmDMeasurement> series(true);
    // The user's days, and the same days on the wall clock the entries were
    // made by (find_day); the columns and the value before the first day are
    // asked of the user's days themselves, since a day counted zone-free lies
    // hours off its real start away from Greenwich.
    const std::vector<OmDateSlot> local_days = OmDateSlot::slot_series(slot.m_start, slot.m_end, 0);
    // Both vectors keep the same order and length, so an index found in days also names the day in
    // local_days.
    std::vector<OmDateSlot> days = local_days;
    for (OmDateSlot& day : days) {
        day.ignore_zone();
    }
    std::vector<const OmDCalTarget*> rows;
    // The caller passes a value id while the rows are matched by target id, so it is translated
    // first. A negative value id selects every target that is neither food nor exercise.
    const int selected = valueId >= 0 ? get_target_id_from_value(valueId) : -1;
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (!target->get_food() && !target->get_exercise() &&
            (valueId < 0 || target->get_id() == selected)) {
            rows.push_back(target);
        }
    }
    if (days.empty() || rows.empty()) {
        return series;
    }
    // A cell of 0 means that no value is known for that day; the filling below relies on this.
    std::vector<std::vector<double>> cells(rows.size(), std::vector<double>(days.size(), 0.0));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first day starts with the value that measurement_value gives for its start, so a
        // series need not begin at 0 when the last measurement lies before the slot. This has to
        // come before the loop over the measurements, where a real entry of the first day replaces
        // it.
        cells[r][0] = measurement_value(local_days[0].m_start, rows[r]->get_id());
    }
    for (const OmDMeasurement* m : m_data.m_measurements.get_objects()) {
        const int d = find_day(days, m->get_time().m_start);
        if (d < 0) {
            continue;
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r]->get_id() == m->get_targetid()) {
                // With several measurements of a target on one day, the one stored last wins.
                cells[r][static_cast<std::size_t>(d)] = m->get_value();
            }
        }
    }
    // Days without a value lie on the line between their known neighbours;
    // after the last known day the value stays, before the first it rises
    // from 0.
    for (std::vector<double>& row : cells) {
        const long n = static_cast<long>(row.size());
        long last = -1;
        for (long j = 0; j < n; ++j) {
            // Cells filled in by this loop lie before j and are not visited again, so only known
            // values serve as end points.
            if (!(row[static_cast<std::size_t>(j)] > 0.0)) {
                continue;
            }
            const double b = row[static_cast<std::size_t>(j)];
            if (last < 0) {
                for (long i = 0; i < j; ++i) {
                    // If the first known value is 80 on the fourth day (j is 3), the days before
                    // it become 20, 40 and 60.
                    row[static_cast<std::size_t>(i)] = (i + 1) * b / (j + 1);
                }
            } else {
                const double a = row[static_cast<std::size_t>(last)];
                for (long i = last + 1; i < j; ++i) {
                    // With 70 at index 1 and 76 at index 4 the step is 2, which gives 72 and 74
                    // for the days between.
                    row[static_cast<std::size_t>(i)] = a + (i - last) * (b - a) / (j - last);
                }
            }
            last = j;
        }
        // A row without any known value skips this and stays at 0 throughout.
        if (last >= 0) {
            for (long i = last + 1; i < n; ++i) {
                row[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(last)];
            }
        }
    }
    const std::vector<OmDateSlot> columns = OmDateSlot::slot_series(slot.m_start, slot.m_end, step);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const OmDateSlot& column : columns) {
            double sum = 0.0;
            int count = 0;
            for (std::size_t d = 0; d < days.size(); ++d) {
                // A day belongs to the column that holds the second after its midnight. Midnight
                // itself can be the border between two columns, and testing it could count the day
                // in the wrong one or twice.
                if (column.within(local_days[d].m_start + OmDuration(1))) {
                    sum += cells[r][d];
                    ++count;
                }
            }
            auto* m = new OmDMeasurement();
            m->set_time(OmDateSlot(column.m_end));
            m->set_targetid(rows[r]->get_id());
            // A column that holds no day gets the value 0; the divisor of 1 keeps the division
            // defined.
            m->set_value(sum / (count > 0 ? count : 1));
            series += m;
        }
    }
    return series;
}

double OmCalMgr::average_measurement(const OmDateSlot& slot, int valueId) const
{
    // An empty or reversed slot has no days to average, so the value at its start is used instead.
    if (!(slot.m_end > slot.m_start)) {
        return measurement_value(slot.m_start, get_target_id_from_value(valueId));
    }
    const OmPtrArray<OmDMeasurement> series = measurement_series(slot, 0, valueId);
    // No matching target gives no series and a mean of 0.
    if (series.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const OmDMeasurement* m : series) {
        sum += m->get_value();
    }
    return sum / series.size();
}

// Fills a table with the amounts that populate_table's sums can be set against, each row by the
// kind of its target. The columns and the records are compared without their zones.
int OmCalMgr::relevant_days(OmDateTable& table) const
{
    if (table.get_ncolumns() == 0) {
        return OmErrC_ok;
    }
    const OmDate from = OmDateUtils::ignore_zone(table.get_date_for_column(0).m_start);
    const OmDate to =
        OmDateUtils::ignore_zone(table.get_date_for_column(table.get_ncolumns() - 1).m_end);
    // The days with any record, counted once each.
    std::set<OmDate> record_days;
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        const OmDate start = OmDateUtils::ignore_zone(record->get_time().m_start);
        if (start >= from && start <= to) {
            // Reducing each start to its midnight lets the set drop repeats: three records on one
            // day leave a single entry.
            record_days.insert(OmDateUtils::start_day(start));
        }
    }
    for (int row = 0; row < table.get_nrows(); ++row) {
        const OmDCalTarget* target = get_target_id(table.get_id_for_row(row));
        // A row whose id matches no target keeps what the table already holds.
        if (target == nullptr) {
            continue;
        }
        const int value = target->get_value();
        // These rows do not depend on records: a column gets its own length, so one that spans 24
        // hours gets 1.
        if (value == 110 || value == 130 || value == 140) {
            for (int c = 0; c < table.get_ncolumns(); ++c) {
                const OmDateSlot column = table.get_date_for_column(c);
                table.set(c, row, (column.m_end - column.m_start).get_as_days());
            }
        } else if (value == 120) {
            for (const OmDRecord* record : m_data.m_records.get_objects()) {
                const OmDate start = OmDateUtils::ignore_zone(record->get_time().m_start);
                // Only records with a value above 0 for this target count here, while the rows
                // below take any record.
                if (start >= from && start <= to &&
                    get_record_value(*record, target->get_id(), false, false) > 0.0) {
                    table.add(start, row, 1.0);
                }
            }
        } else {
            for (const OmDate& day : record_days) {
                table.add(day, row, 1.0);
            }
        }
    }
    return OmErrC_ok;
}

// Adds up the records per column and then puts the measurements into the rows of their targets.
int OmCalMgr::populate_table(OmDateTable& table, int step) const
{
    if (table.get_ncolumns() == 0) {
        return OmErrC_ok;
    }
    const OmDate from = OmDateUtils::ignore_zone(table.get_date_for_column(0).m_start);
    const OmDate to =
        OmDateUtils::ignore_zone(table.get_date_for_column(table.get_ncolumns() - 1).m_end);
    std::vector<double> values(static_cast<std::size_t>(table.get_nrows()), 0.0);
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        // A record without a valid time belongs to no column, so it is left out before its start
        // is used.
        if (!record->get_time().is_ok()) {
            continue;
        }
        const OmDate start = OmDateUtils::ignore_zone(record->get_time().m_start);
        if (start < from || start > to) {
            continue;
        }
        // The input is looked up once per record and shared by all rows, since it does not depend
        // on the target.
        const OmDInput* item = record_input(*record);
        for (int row = 0; row < table.get_nrows(); ++row) {
            // The vector is reused for every record; each row is overwritten before the add, so
            // nothing is carried over from the record before.
            values[static_cast<std::size_t>(row)] =
                record_value(*record, item, table.get_id_for_row(row), true, true);
        }
        table.add(start, values);
    }
    const OmPtrArray<OmDMeasurement> series =
        measurement_series(OmDateSlot(from, to, false), step, -1);
    // These values are set and not added, as each is already the mean for its column.
    for (const OmDMeasurement* m : series) {
        table.set_for_id(OmDateUtils::ignore_zone(m->get_time().m_start), m->get_targetid(),
                         m->get_value());
    }
    return OmErrC_ok;
}
