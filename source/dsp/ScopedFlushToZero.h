#pragma once

// Makes the processor flush denormal results to zero and treat denormal
// operands as zero for the lifetime of the object, then restores the previous
// mode. For running the engine outside the plug-in (tests, benchmarks, tools),
// where no framework sets the mode.
class ScopedFlushToZero
{
public:
    ScopedFlushToZero();
    ~ScopedFlushToZero();

    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

private:
    unsigned int previousMode = 0;
};
