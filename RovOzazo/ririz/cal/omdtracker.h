// The user's fitness-tracker settings: whether a tracker is used and worn
// all day, which daily values it records and how the day's energy use is
// worked out. Held by value in the calorie data block under "Tracker".
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmDTracker : public OmObject
{
public:
    OmDTracker();
    OmDTracker(const OmDTracker& other);
    OmDTracker& operator=(const OmDTracker& other);
    ~OmDTracker() override;

    bool operator==(const OmDTracker& other) const;
    bool operator!=(const OmDTracker& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    // Corrects settings that cannot hold together; always OmErrC_ok.
    int sanity_check();
    // The energy formula the settings give, for display.
    std::string describe() const;

    bool get_usetracker() const { return m_useTracker; }
    void set_usetracker(bool on) { m_useTracker = on; }
    // 2: active energy from the tracker; 3: total energy from the tracker;
    // anything else: active energy from the exercise records.
    int get_calc() const { return m_calc; }
    void set_calc(int calc) { m_calc = calc; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    bool get_allday() const { return m_allDay; }
    void set_allday(bool on) { m_allDay = on; }
    bool get_recordsteps() const { return m_recordSteps; }
    void set_recordsteps(bool on) { m_recordSteps = on; }
    bool get_recordtotal() const { return m_recordTotal; }
    void set_recordtotal(bool on) { m_recordTotal = on; }
    bool get_recordactive() const { return m_recordActive; }
    void set_recordactive(bool on) { m_recordActive = on; }
    bool get_recordsleep() const { return m_recordSleep; }
    void set_recordsleep(bool on) { m_recordSleep = on; }
    bool get_recordhr() const { return m_recordHR; }
    void set_recordhr(bool on) { m_recordHR = on; }
    bool get_recordfloors() const { return m_recordFloors; }
    void set_recordfloors(bool on) { m_recordFloors = on; }
    bool get_recordatime() const { return m_recordATime; }
    void set_recordatime(bool on) { m_recordATime = on; }
    bool get_recordvo2max() const { return m_recordVO2Max; }
    void set_recordvo2max(bool on) { m_recordVO2Max = on; }
    bool get_recordbloodox() const { return m_recordBloodOX; }
    void set_recordbloodox(bool on) { m_recordBloodOX = on; }

private:
    bool m_useTracker = false;
    int m_calc = 0;
    std::string m_name;
    bool m_allDay = false;
    bool m_recordSteps = false;
    bool m_recordTotal = false;
    bool m_recordActive = false;
    bool m_recordSleep = false;
    bool m_recordHR = false;
    bool m_recordFloors = false;
    bool m_recordATime = false;
    bool m_recordVO2Max = false;
    bool m_recordBloodOX = false;
};

std::ostream& operator<<(std::ostream& os, const OmDTracker& tracker);
