// A food or exercise item of the calorie module: name, category, serving,
// one amount per target (per serving), links to other items (the
// ingredients of a recipe, the parts of a session), METs for exercise
// energy, edit mode, favourite flag and a recency score. A stored object of
// the ririz's item container "i"; the manager creates, lists, recalculates
// and rates items.
#pragma once

#include "LibCore/omidstring.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "omdinputlink.h"
#include "omdinputtarget.h"

#include <iosfwd>
#include <string>
#include <unordered_set>
#include <vector>

class OmCalMgr;
class OmDate;

class OmDInput : public OmDBObject
{
public:
    // One pass of totals over many items: each item is recalculated once,
    // and a cycle of links is cut where it closes (the item that closes it
    // counts with the totals it has at that moment).
    struct RecalcPass {
        std::unordered_set<const OmDInput*> done;
        std::unordered_set<const OmDInput*> open;
    };

    explicit OmDInput(bool food = true);
    OmDInput(const OmDInput& other);
    OmDInput& operator=(const OmDInput& other);
    ~OmDInput() override;

    bool operator==(const OmDInput& other) const;
    bool operator!=(const OmDInput& other) const { return !(*this == other); }
    // Only the values that describe the content: external id, kind,
    // serving, amounts and links.
    bool compare_values(const OmDInput& other) const;
    // a's name sorts after b's (byte-wise).
    static int greater(const OmDInput& a, const OmDInput& b);

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool uses_spec() const override { return false; }

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name);
    const std::string& get_extid() const { return m_extId; }
    void set_extid(const std::string& id);
    const std::string& get_category() const { return m_category; }
    void set_category(const std::string& category) { m_category = category; }
    bool is_food() const { return m_food; }
    const std::string& get_servingname() const { return m_servingName; }
    void set_servingname(const std::string& name);
    double get_servingsize() const { return m_servingSize; }
    // scale: the amounts and link amounts follow the new size.
    void set_servingsize(double size, bool scale);
    const std::string& get_servingunits() const { return m_servingUnits; }
    void set_servingunits(const std::string& units) { m_servingUnits = units; }
    double get_specificweight() const { return m_specificWeight; }
    void set_specificweight(double weight);
    double get_mets() const { return m_mets; }
    void set_mets(double mets);
    bool get_includebmr() const { return m_includeBMR; }
    void set_includebmr(bool include);
    int get_editvalues() const { return m_editValues; }
    void set_editvalues(int mode);
    bool get_favourite() const { return m_favourite; }
    void set_favourite(bool favourite);
    double recent_rating() const { return m_recent; }
    bool uses_repeats() const { return m_recentRepeat; }
    static OmIdString get_edit_types();

    // --- Amounts ----------------------------------------------------------------
    int get_ntargets() const { return m_target.size(); }
    OmDInputTarget* get_target_no(int i) const;
    OmDInputTarget* get_target_id(int target) const;
    double get_input_target(int target) const;
    double get_input_total(int target) const;
    void set_input_target(int target, double amount, const OmCalMgr& manager, bool derive);
    void remap_target(int old_id, int new_id);
    int resolve_targets(const std::vector<int>& targets);
    void zero_targets(const OmCalMgr& manager);
    int map_targets(const OmCalMgr& from, const OmCalMgr& to);
    bool missing_values(const OmCalMgr& manager) const;
    void fix_missing_values(const OmCalMgr& manager);
    std::string format_target(int target, int units, double scale, double offset) const;
    std::string format_total(int target, int units) const;

    // --- Links ------------------------------------------------------------------
    int get_nlinked() const { return m_link.size(); }
    OmDInputLink* get_linked_no(int i) const;
    int add_link(const OmDInput& item);
    int remove_link(int i);

    // --- Totals, METs, recency and rating ------------------------------------
    // level bounds the depth of links followed; the pass keeps the work to
    // one visit per item (see RecalcPass).
    int recalculate(OmCalMgr& manager, int level);
    int recalculate(OmCalMgr& manager, int level, RecalcPass& pass);
    bool could_use_mets(const OmCalMgr& manager) const;
    bool is_using_mets(const OmCalMgr& manager) const;
    bool target_is_derived(int target, const OmCalMgr& manager) const;
    double calories_for_time(double time, const OmCalMgr& manager) const;
    void add_use(const OmDate& date, const OmDate& now, double quantity);
    void compute_rating(int target, double minimum, double small, double maximum, double large,
                        double sofar);
    // The limits one target rates items against.
    struct RatingLimits {
        int target;
        double minimum;
        double small;
        double maximum;
        double large;
        double sofar;
    };
    // Rates against every target of the list in one walk over the item's
    // own entries: what compute_rating does for each of them.
    void compute_ratings(const std::vector<RatingLimits>& limits);
    int get_rating(int target) const;

    static const std::string C_DailyInput;
    static const std::string C_DayInput;
    static constexpr int C_ExcludeDay = -99;

private:
    void mark();

    std::string m_name;
    std::string m_extId;
    std::string m_category;
    bool m_food = true;
    std::string m_servingName;
    double m_servingSize = 1.0;
    std::string m_servingUnits;
    double m_specificWeight = 1.0;
    double m_mets = 0.0;
    bool m_includeBMR = true;
    OmPtrArray<OmDInputTarget> m_target{true};
    OmPtrArray<OmDInputLink> m_link{true};
    int m_editValues = 0;
    bool m_favourite = false;
    double m_recent = 0.0;
    bool m_recentRepeat = false;
};

std::ostream& operator<<(std::ostream& os, const OmDInput& item);
