// Registers the image set of the schema screens ("omschema_images") on first
// use; the images live in a static library, where the resource needs a call.
#pragma once

void om_schema_images();
