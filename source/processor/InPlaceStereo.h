#pragma once

#include <cstdint>
#include <cstring>

// The plug-in processes a stereo pair in place. A host that passes separate
// output buffers gets the input copied into them first; should it pass the
// channels crossed over (left output on the right input), the copy order
// keeps either input from being overwritten before it is copied.
inline void copyInputToOutput (const float* const* in, float* const* out, std::uint32_t frames) noexcept
{
    const auto copy = [&] (int ch)
    {
        if (in[ch] != out[ch])
            std::memmove (out[ch], in[ch], frames * sizeof (float));
    };

    if (out[0] == in[1])
    {
        copy (1);
        copy (0);
    }
    else
    {
        copy (0);
        copy (1);
    }
}
