// The window-framework test fixture, built into this program as well: the
// entry dialogs run inside the same test application object.
#include "LibGui/qt/guifixture.cpp"
