// The date screens run inside the window framework's test application; its
// fixture is shared with the framework tests rather than copied.
#include "LibGui/qt/guifixture.cpp"
