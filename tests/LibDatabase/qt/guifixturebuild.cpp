// The window-framework test fixture, built into this program as well: the
// database window runs inside the same test application object.
#include "LibGui/qt/guifixture.cpp"
