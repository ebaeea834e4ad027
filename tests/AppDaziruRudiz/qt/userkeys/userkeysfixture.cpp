// The window-framework test fixture, built into this program as well: every
// window runs inside the same test application object.
#include "LibGui/qt/guifixture.cpp"
