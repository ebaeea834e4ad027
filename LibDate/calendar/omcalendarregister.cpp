/*
 * Hands the class registry one callback for the library name "LibDate/calendar"; the callback adds
 * each of the three stored classes to the index under its own name.
 */
#include "omcalendarregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omcalendar.h"
#include "omcalendarentry.h"
#include "omdaterepeat.h"

void om_register_calendar_classes()
{
    omclassindex()->add_library("LibDate/calendar", [](OmObjectIndex& index) {
        index.add<OmDateRepeat>("OmDateRepeat");
        index.add<OmCalendarEntry>("OmCalendarEntry");
        index.add<OmCalendar>("OmCalendar");
    });
}
