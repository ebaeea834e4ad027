// Registers the stored-object classes of the database library with the
// class registry; runs once, whoever calls it first.
#pragma once

void om_dbobject_register_classes();
