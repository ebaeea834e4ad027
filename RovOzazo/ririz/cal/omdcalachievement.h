// How the recorded values of one food or exercise are ranked for one target
// or column in its record history: lowest first (1) or highest first (2).
// Kept in the calorie data block; the manager keeps none with ranking 0.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmDCalAchievement : public OmObject
{
public:
    OmDCalAchievement();
    OmDCalAchievement(int targetId, int inputId, int ranking);
    OmDCalAchievement(const OmDCalAchievement& other);
    OmDCalAchievement& operator=(const OmDCalAchievement& other);
    ~OmDCalAchievement() override;

    bool operator==(const OmDCalAchievement& other) const;
    bool operator!=(const OmDCalAchievement& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int m_targetId = -1;
    int m_inputId = -1;
    int m_ranking = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDCalAchievement& achievement);
