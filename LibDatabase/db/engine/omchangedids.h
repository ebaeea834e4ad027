// The ids of the objects of a database that took a change stamp, kept for
// one reader per database (a module's recalculation) that looks again only
// at what changed since it last asked. The database reports its objects'
// stamps and moves here; while nobody asks, a stamp costs one atomic read.
#pragma once

#include <vector>

class OmDatabase;

class OmChangedIds
{
public:
    // The ids noted for the database since the last call (repeats
    // possible). False when the list is not whole, so the reader must look
    // at everything: on the first call, after the list outgrew its bound,
    // after the store was rebuilt (a load, an undo, a reset), and for a
    // database past the few that can be watched at once.
    static bool take(const OmDatabase& database, std::vector<int>& ids);

    static void note(const OmDatabase& database, int id);
    // The store was rebuilt: what was noted no longer names its objects.
    static void forget(const OmDatabase& database);
    // The database goes away; another may later take its address.
    static void drop(const OmDatabase& database);
};
