// The window-framework test fixture, built into this program as well: the
// ririz screens run inside the same test application object.
#include "LibGui/qt/guifixture.cpp"
