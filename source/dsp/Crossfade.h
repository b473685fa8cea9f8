#pragma once

#include "EngineMath.h"

#include <cmath>

// How a new setting takes over from the old one: at once (nothing has been
// heard yet, so nothing can click), or by a crossfade while sound plays.
enum class Transition
{
    immediate,
    crossfade
};

// The weight of the new side of a crossfade, step by step: a raised cosine
// from 0 to exactly 1 over `steps` steps. Its slope starts and ends at zero,
// so the fade itself adds nothing above the lowest frequencies.
class Crossfade
{
public:
    void setLength (int steps) { length = steps > 0 ? steps : 1; }

    void start() { done = 0; }
    // Goes on from a point inside the fade, `stepsDone` steps after its start.
    void startAt (int stepsDone) { done = stepsDone < 0 ? 0 : (stepsDone > length ? length : stepsDone); }
    int remaining() const { return length - done; }
    void stop() { done = length; }
    bool running() const { return done < length; }

    // The new side's weight for the next step; the last step of a fade gives 1.
    double advance()
    {
        done = done + 1;
        if (done >= length)
        {
            done = length;
            return 1.0;
        }
        return 0.5 - 0.5 * std::cos (EngineMath::pi * (double) done / (double) length);
    }

private:
    int length = 1;
    int done = 1;
};

// A setting that moves from one value to the next by a crossfade between the
// two. A change that arrives during a fade waits for it to end, and only the
// latest waiting value is kept, so a knob dragged through many values fades
// from one to the next at the fade's own pace without fades piling up.
//
// A stage works in chunks of samples: at the start of each it calls
// beginWaitingChange(), and during the chunk the two values stay put while
// advance() gives each step's weight.
template <typename Setting>
class CrossfadedSetting
{
public:
    void setFadeLength (int steps) { fade.setLength (steps); }

    // Settles on a value at once, dropping any fade in progress or waiting.
    void settle (const Setting& value)
    {
        from = to = value;
        waiting = false;
        fade.stop();
    }

    void change (const Setting& value, Transition transition)
    {
        if (transition == Transition::immediate)
            settle (value);
        else if (value == to)
            waiting = false;
        else if (fade.running())
        {
            next = value;
            waiting = true;
        }
        else
            begin (value);
    }

    // Starts the fade of a change that waited, once the previous fade is over.
    void beginWaitingChange()
    {
        if (waiting && ! fade.running())
        {
            waiting = false;
            begin (next);
        }
    }

    bool fading() const { return fade.running(); }
    // Counts the fades begun, so that a stage can tell a new fade from one it
    // has already made ready for.
    unsigned fadesBegun() const { return begun; }

    // While fading: the value faded out and the one faded in; otherwise both
    // are the settled value.
    const Setting& previous() const { return from; }
    const Setting& current() const { return to; }

    // The weight of current() for the next step: 1 once the fade is over.
    double advance()
    {
        if (! fade.running())
            return 1.0;
        const double weight = fade.advance();
        if (! fade.running())
            from = to;
        return weight;
    }

private:
    void begin (const Setting& value)
    {
        from = to;
        to = value;
        fade.start();
        ++begun;
    }

    Setting from {}, to {}, next {};
    bool waiting = false;
    unsigned begun = 0;
    Crossfade fade;
};

// A gliding number's value for the next step: while it fades, its two values
// weighted by the fade; otherwise (and always when not `gliding`, for loops
// that know no fade runs) the settled one.
template <bool gliding>
double nextValueOf (CrossfadedSetting<double>& setting)
{
    if constexpr (gliding)
    {
        if (setting.fading())
        {
            const double weight = setting.advance();
            return setting.previous() * (1.0 - weight) + setting.current() * weight;
        }
    }
    return setting.current();
}
