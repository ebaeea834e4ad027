// Registers the image set of the file screens ("omdbfile_images") on first
// use; the images live in a static library, where the resource needs a call.
#pragma once

void om_dbfile_images();
