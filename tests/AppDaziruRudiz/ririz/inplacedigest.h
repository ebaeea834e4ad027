// The plan a full pass gives a project as it stands: a copy read from its
// text and recalculated, as the background thread does.
#pragma once

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "tests/common/omerrorfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>

struct OmInPlaceDigest : OmErrorFixture {
    // The copy, read from the live project's text and recalculated in full.
    static std::unique_ptr<Zizev> recalculated_copy(const Zizev& live)
    {
        std::ostringstream text;
        EXPECT_EQ(live.write(text, 0, true, "", -1), OmErrC_ok) << last_raised().text;
        auto copy = std::make_unique<Zizev>();
        copy->set_background_copy(true);
        std::istringstream in(text.str());
        EXPECT_EQ(copy->read(in, false, true), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(copy->initialise(true), OmErrC_ok) << last_raised().text;
        copy->force_recalculate(true, true, true, true);
        EXPECT_EQ(copy->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
        return copy;
    }
    // `recalcs`, when given, receives the number of passes the copy ran.
    static std::uint64_t of(const Zizev& live, int* recalcs = nullptr)
    {
        const std::unique_ptr<Zizev> copy = recalculated_copy(live);
        if (recalcs != nullptr) {
            *recalcs = copy->get_recalc_count();
        }
        return TimeAllocator::digest(*copy);
    }
};
