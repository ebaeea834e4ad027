// The fixture of the display tests: the planner's image names set, and a
// project with a resource to draw for.
#pragma once

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/plannertest.h"

#include <string>
#include <vector>

class DisplayFixture : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        std::vector<std::string> names;
        for (int i = 0; i < RirizDisplay::C_ImageCount; ++i) {
            names.push_back("img" + std::to_string(i + 1));
        }
        RirizDisplay::set_images(names);
    }
    void TearDown() override
    {
        RirizDisplay::set_images(std::vector<std::string>(RirizDisplay::C_ImageCount));
        PlannerFixture::TearDown();
    }
    // The name set_images gave to the image at position (1 to 24).
    static std::string img(int position) { return "img" + std::to_string(position); }
};
