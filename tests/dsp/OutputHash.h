#pragma once

// A fingerprint of rendered audio for the golden tests: 64-bit FNV-1a over
// the bit patterns of the float samples, so that a single changed bit (also
// -0 against +0, or a different NaN) changes the hash.

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

namespace golden
{
class OutputHash
{
public:
    void add (float sample)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte)
        {
            value ^= (bits >> (8 * byte)) & 0xffu;
            value *= prime;
        }
    }

    std::uint64_t get() const { return value; }

private:
    static constexpr std::uint64_t offsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t value = offsetBasis;
};

inline std::string hex (std::uint64_t value)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::setw (16) << std::setfill ('0') << value << "ull";
    return out.str();
}
} // namespace golden
