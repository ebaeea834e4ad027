// How far a piece of work has got: its total duration, the completed part and
// the completion in percent. Task entries keep one; a parent sums its
// children with add_component. Stored as the total's digit text followed by
// the percent and "@".
#pragma once

#include "omduration.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

class OmProgress
{
public:
    OmProgress();
    OmProgress(const OmProgress& other);
    OmProgress& operator=(const OmProgress& other);
    ~OmProgress() = default;

    // The completed duration follows from the others and is not compared.
    bool operator==(const OmProgress& other) const;
    bool operator!=(const OmProgress& other) const { return !(*this == other); }

    void clear();
    void set_defaults(bool full = true);
    void set_completion(double percent);
    void set_duration(const OmDuration& duration);
    double get_completion() const { return m_completion; }
    const OmDuration& get_duration() const { return m_duration; }
    OmDuration get_completed() const { return m_completed; }
    OmDuration get_remaining() const { return m_duration - m_completed; }
    int get_add_count() const { return m_addCount; }

    void add_component(const OmProgress& component);

    std::ostream& dump(std::ostream& os, int indent) const;

    // Writes the stored text of operator<< at out, which has room for
    // C_StoredRoom bytes, without a stream; returns the end written.
    char* put_stored(char* out) const;
    // The duration, then the percent with twelve decimals: at most 309
    // digits before the point for the largest double, a sign and the "@".
    static constexpr std::size_t C_StoredRoom = OmDuration::C_StoredRoom + 384;
    // Reads the stored text at the start of text as operator>> reads it
    // from a stream, without one; returns the characters taken.
    std::size_t read_stored(std::string_view text);

    static const OmProgress C_Zero;

private:
    friend std::istream& operator>>(std::istream& is, OmProgress& progress);
    // The value of the total read and the percent's digits.
    void take_stored(const OmDuration& total, std::string_view number);

    OmDuration m_duration;
    OmDuration m_completed;
    double m_completion = 0.0;
    int m_addCount = 0;
};

std::ostream& operator<<(std::ostream& os, const OmProgress& progress);
std::istream& operator>>(std::istream& is, OmProgress& progress);
