// A meal slot of the calorie module's day: a meal (records of foods), an
// exercise session (records of exercises) or a measurement session (the id
// of the target measured), with its usual time of day, reminder time,
// missing-record check and the date up to which its records were last found
// complete. A stored object of the ririz's meal container "m".
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmDMeal : public OmDBObject
{
public:
    OmDMeal();
    OmDMeal(const OmDMeal& other);
    // Copies the nine members, not the stored-object part.
    OmDMeal& operator=(const OmDMeal& other);
    ~OmDMeal() override;

    bool operator==(const OmDMeal& other) const;
    bool operator!=(const OmDMeal& other) const { return !(*this == other); }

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
    const OmDuration& get_time() const { return m_time; }
    void set_time(const OmDuration& time);
    const OmDuration& get_reminder() const { return m_reminder; }
    void set_reminder(const OmDuration& time);
    int get_measurement() const { return m_measurement; }
    void set_measurement(int kind);
    bool get_check() const { return m_check; }
    void set_check(bool check);
    bool get_timenow() const { return m_timeNow; }
    void set_timenow(bool now);
    const std::string& get_category() const { return m_category; }
    void set_category(const std::string& category);
    const OmDate& get_lastupdate() const { return m_lastUpdate; }
    void set_lastupdate(const OmDate& date);
    // Moves the last-update date forward only.
    void advance_lastupdate(const OmDate& date);

    bool get_meal() const { return m_measurement == C_MealID; }
    bool get_exercise() const { return m_measurement == C_ExerciseID; }
    // The meal's time on the date's day lies at least four hours from now.
    bool is_future(const OmDate& date) const;

    // True (1) when a's time of day is later than b's.
    static int compare_time(const OmDMeal& a, const OmDMeal& b);
    static std::string get_record_name(const ZaZorad& ririz, int kind);

    static constexpr int C_InvalidID = -1;
    static constexpr int C_MealID = -2;
    static constexpr int C_ExerciseID = -3;

private:
    std::string m_name;
    OmDuration m_time;
    OmDuration m_reminder;
    bool m_meal = true;
    int m_measurement = C_InvalidID;
    bool m_check = false;
    bool m_timeNow = false;
    std::string m_category;
    OmDate m_lastUpdate;
};

std::ostream& operator<<(std::ostream& os, const OmDMeal& meal);
