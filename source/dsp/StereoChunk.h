#pragma once

// A stretch of a stereo signal in double precision, handed from stage to
// stage. The engine runs its chain over each block in chunks of at most
// maxSamples: every stage runs through the whole chunk before the next one
// starts, which keeps each stage's state in registers and its lines in the
// cache, and lets a stage compute what does not depend on the audio (its
// oscillators' sines) in one pass ahead of the rest.
struct StereoChunk
{
    static constexpr int maxSamples = 128;

    double left[maxSamples];
    double right[maxSamples];
};
