// Brings the objects that one change of the tree touched into line with
// their specs, as a pass over every object would, at a cost that follows
// what moved or was added rather than the size of the database. The
// clipboard uses it after a paste; the rest of the database is taken to be
// in line already.
#pragma once

#include <string>
#include <vector>

class OmDatabase;
class OmDBObject;
class OmObjectSpec;

class OmSpecAlign
{
public:
    // Objects the database adds from here on count as new.
    explicit OmSpecAlign(OmDatabase& database);
    OmSpecAlign(const OmSpecAlign&) = delete;
    OmSpecAlign& operator=(const OmSpecAlign&) = delete;

    // Both are called before anything moves. A place is a parent that
    // receives children or, with left set, loses some.
    void note_place(const OmDBObject& place, bool left);
    // An object already stored that moves with everything below it.
    void note_moved(const OmDBObject& object);

    // Specs applied, in the order a whole pass would meet the objects: the
    // database object and the places see only the children that came to
    // them (a place that lost children is applied in full, so a mandatory
    // child taken away is made again); then every moved and every new
    // object. Then the values: of the places, of everything below a place
    // or an ancestor of one whose values changed, and of the moved and new
    // objects.
    int apply();

    // The spec an object is given when spec_id is applied to it: that spec,
    // else its own, else "Default" for an object without one. An error
    // when there is none.
    static int find_spec(const OmDatabase& database, const OmDBObject& object, int spec_id,
                         OmObjectSpec*& spec);

private:
    struct Watched {
        int id = -1;
        int depth = 0;
        bool visit = false;
        bool left = false;
        std::vector<std::string> values;
    };

    OmDatabase& m_database;
    int m_start = 0;
    std::vector<Watched> m_watched;
    std::vector<int> m_moved;

    int visit_entered(OmDBObject& place, const std::vector<int>& touched);
    bool listed_under(const OmDBObject& place, const std::string& container,
                      const OmDBObject& object) const;
    // The live objects below root in tree order, root first.
    std::vector<int> subtree(const OmDBObject& root) const;
    static std::vector<std::string> values_of(const OmDBObject& object);
};
