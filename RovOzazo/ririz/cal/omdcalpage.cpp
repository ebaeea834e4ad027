/*
 * Resets, copies and dumps the day page that update fills. Both copy operations go through
 * copy_from, which gives the new page objects of its own, while set_defaults and a rebuild share
 * clear_lists to empty what the last build left.
 */
#include "omdcalpage.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"

#include <ostream>

OmDCalPage::OmDCalPage()
{
    set_defaults(true);
}

OmDCalPage::OmDCalPage(const OmDCalPage& other)
{
    copy_from(other);
}

OmDCalPage& OmDCalPage::operator=(const OmDCalPage& other)
{
    if (this != &other) {
        copy_from(other);
    }
    return *this;
}

OmDCalPage::~OmDCalPage() = default;

// A field added to the class has to be added here as well, since the copy constructor and the
// assignment rely on this list alone; one left out would keep its default or old value in the
// copy.
void OmDCalPage::copy_from(const OmDCalPage& other)
{
    m_date = other.m_date;
    m_exerciseEnergy = other.m_exerciseEnergy;
    m_measuredEnergy = other.m_measuredEnergy;
    m_activeEnergy = other.m_activeEnergy;
    m_restingEnergy = other.m_restingEnergy;
    m_bmrEnergy = other.m_bmrEnergy;
    m_totalEnergy = other.m_totalEnergy;
    m_heading = other.m_heading;
    m_total = other.m_total;
    m_activeText = other.m_activeText;
    m_restingText = other.m_restingText;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_remaining = other.m_remaining;
    m_foodTotal = other.m_foodTotal;
    m_foodTotalText = other.m_foodTotalText;
    m_exerciseTotal = other.m_exerciseTotal;
    m_exerciseTotalText = other.m_exerciseTotalText;
    // Always deep: a page that shared the other page's pointers would point
    // into the other ririz's database (a pulled copy, a background copy)
    // once that one is gone.
    m_food.clear();
    m_food.set_managed(true);
    m_food = other.m_food;
    m_exercise.clear();
    m_exercise.set_managed(true);
    m_exercise = other.m_exercise;
    // A built page holds measurements it does not own, as create_record_group sets the array
    // unmanaged. It is emptied in that state first: switching to managed before the clear would
    // make it delete the database's objects.
    m_measurement.clear();
    m_measurement.set_managed(true);
    m_measurement = other.m_measurement;
}

// The argument has no effect: date, energies and lists are reset for either value.
void OmDCalPage::set_defaults(bool)
{
    m_date = OmDateUtils::read_date("12PM", nullptr, nullptr);
    m_exerciseEnergy = m_measuredEnergy = m_activeEnergy = 0.0;
    m_restingEnergy = m_bmrEnergy = m_totalEnergy = 0.0;
    clear_lists();
}

// Date and energies stay as they are, because update calls this with the date already set. The row
// lists must be empty by then, since update_target appends one element per target to them.
void OmDCalPage::clear_lists()
{
    m_heading.clear();
    m_total.clear();
    m_activeText.clear();
    m_restingText.clear();
    m_minimum.clear();
    m_maximum.clear();
    m_remaining.clear();
    m_food.clear();
    m_foodTotal.clear();
    m_foodTotalText.clear();
    m_exercise.clear();
    m_exerciseTotal.clear();
    m_exerciseTotalText.clear();
    m_measurement.clear();
}

// Measurements are given by number only, and the totals, remaining cells and texts are left out.
std::ostream& OmDCalPage::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizPage", os, indent);
    d.add("m_date", m_date);
    d.add("m_exerciseEnergy", m_exerciseEnergy);
    d.add("m_measuredEnergy", m_measuredEnergy);
    d.add("m_activeEnergy", m_activeEnergy);
    d.add("m_restingEnergy", m_restingEnergy);
    d.add("m_bmrEnergy", m_bmrEnergy);
    d.add("m_totalEnergy", m_totalEnergy);
    for (std::size_t i = 0; i < m_heading.size(); ++i) {
        d.add("m_heading", m_heading[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_minimum.size(); ++i) {
        d.add("m_minimum", m_minimum[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_maximum.size(); ++i) {
        d.add("m_maximum", m_maximum[i], static_cast<int>(i));
    }
    for (int i = 0; i < m_food.size(); ++i) {
        d.write_heading("m_food", i);
        m_food[i]->dump(os, indent + 1);
    }
    for (int i = 0; i < m_exercise.size(); ++i) {
        d.write_heading("m_exercise", i);
        m_exercise[i]->dump(os, indent + 1);
    }
    d.add("m_measurement", m_measurement.size());
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDCalPage& page)
{
    return page.dump(os, 0);
}
