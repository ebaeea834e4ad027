// Registers the image set of the date screens ("date_images") on first use;
// the images live in a static library, where the resource needs a call.
#pragma once

void om_date_images();
