// Registers the image set of the data set-up wizard and the application
// page ("omsetup_images") on first use; the images live in a static
// library, where the resource needs a call.
#pragma once

void om_setup_images();
