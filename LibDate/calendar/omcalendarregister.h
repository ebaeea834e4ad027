// Registers the stored classes of repeat rules and calendars with the class
// registry; run by whatever first reads or writes them.
#pragma once

void om_register_calendar_classes();
