// Checks of the system the program runs on.
#pragma once

// True when the system locale measures in metric units; false for the
// imperial systems.
bool locale_metric();
