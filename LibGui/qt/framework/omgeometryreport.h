// Reporting a window's failed geometry store.
#pragma once

// Hands a failed store to the error handler at the level and returns its
// answer. Until the report is closed, stores (the report's own dialog hiding
// among them) store nothing: their failure would open another report, without
// end.
int om_report_geometry(int value, int level);
