// Registers the stored classes of the database engine with the class
// registry; run once by the first database constructed (and by tests).
#pragma once

void om_database_register_classes();
