// The size of one background image, measured once per path and kept in a
// process-wide cache, so themed screens never decode an image twice.
#pragma once

#include <cstdint>
#include <string>

class OmImageInformation
{
public:
    // Loads the image; one that cannot be read measures 0 by 0.
    explicit OmImageInformation(const std::string& path);

    bool operator==(const OmImageInformation& other) const { return m_path == other.m_path; }

    // The cached entry for the path, made on first request.
    static const OmImageInformation& lookup(const std::string& path);
    static int cache_size();

    std::string m_path;
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
};
