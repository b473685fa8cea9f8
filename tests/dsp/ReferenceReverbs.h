#pragma once

// The three reverb networks for the golden tests, with no code shared with
// the engine and none of its runaway guards.
//
// Re-derived independently: how each network's lines hold their samples.
// Verbity2's lines are queues of pending samples (a line of length L gives
// back what it was given floor(L) steps before), with no positions, wraps or
// buffer layout; Bloom's stages are their difference equations over the
// whole history each stage stored; the plate uses ring buffers with integer
// indices and modular arithmetic; Verbity2's draws come from the C library's
// rand() itself. The same as in the engine, by necessity: the formulas and
// their order of operations (coefficients, mixes, damping, saturation, feedback,
// sine and arc sine, knee), which the bits depend on.

#include "LcgNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

namespace reverbref
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<double> noise (int length, double amplitude, unsigned seed)
{
    LcgNoise source (seed);
    std::vector<double> out ((size_t) length);
    for (auto& x : out)
        x = amplitude * source.next();
    return out;
}

// ---------------------------------------------------------------------------
// Verbity2 with one network step per host sample (cycle length 1).
struct Verbity2
{
    static constexpr int prime[5][5] = {
        { 5003, 4349, 3323, 2141, 677 },
        { 4951, 4157, 2791, 1811, 643 },
        { 4919, 3929, 2767, 1733, 439 },
        { 4799, 3529, 2389, 1171, 349 },
        { 4751, 3329, 2347, 787, 281 },
    };
    // branches 1, 3, 5 feed back from the other channel, 2 and 4 from their own
    static constexpr bool fromOtherChannel[5] = { true, false, true, false, true };

    // Each line as the queue of the samples written but not yet read: a line
    // of length L gives back the sample written floor(L) steps before.
    std::deque<float> line[2][5][5];
    double fb[2][5] {}, mem[2][5] {}, draw[2] {};
    double regeneration, dampingBase;

    static double sizeScale (double size) { return std::min (0.94 * std::pow (size / 100, 1.1), 0.94); }
    static double sizeFactor (double size) { return 0.97 * std::pow (sizeScale (size), 1.3) + 0.03; }

    static double length (int channel, int s, int i, double size)
    {
        const double left = std::floor (prime[s][i] * sizeFactor (size));
        return channel == 0 ? left : left * ((s * 5 + i) % 2 == 0 ? 1.08 : 0.92);
    }

    Verbity2 (double size, double decay, double dampen)
    {
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 5; ++s)
                for (int i = 0; i < 5; ++i)
                    line[c][s][i].assign ((size_t) std::floor (length (c, s, i, size)), 0.0f);

        const double d = decay / 100, b = sizeScale (size);
        const double ramp = std::pow (0.5 * std::pow (std::min (2 * d, 1.0), 0.6)
                                          + 0.5 * std::pow (std::max (2 * d - 1, 0.0), 1.4), 1.5);
        const double cap = 1 - 0.2 * (b * b);
        regeneration = (1 - std::pow (1 - std::min (ramp, cap), 3.0)) * 0.00032;
        dampingBase = 0.5 * (dampen / 100) + 0.01;

        std::srand (1);
        for (double& r : draw)
            do
                r = std::rand() * (1.0 / 2147483647) * 4294967295;
            while (r < 16386);
    }

    static double delay (std::deque<float>& queue, double value)
    {
        queue.push_back ((float) value);
        const double out = queue.front();
        queue.pop_front();
        return out;
    }

    static double othersSum (const double* o, int i)
    {
        double sum = 0;
        bool first = true;
        for (int j = 0; j < 5; ++j)
            if (j != i)
            {
                sum = first ? o[j] : sum + o[j];
                first = false;
            }
        return sum;
    }

    void step (double xL, double xR, double& uL, double& uR)
    {
        const double x[2] = { xL, xR };
        double y[2][5];
        for (int c = 0; c < 2; ++c)
        {
            const double q = dampingBase + dampingBase * (draw[c] / 4294967295);
            double in[5], out[5];
            for (int i = 0; i < 5; ++i)
            {
                mem[c][i] = (1 - q) * fb[c][i] + q * mem[c][i];
                fb[c][i] = mem[c][i];
                const double g = regeneration * mem[c][i];
                in[i] = x[c] + g * (1 - std::abs (g));
            }
            for (int s = 0; s < 5; ++s)
            {
                for (int i = 0; i < 5; ++i)
                    out[i] = delay (line[c][s][i], in[i]);
                for (int i = 0; i < 5; ++i)
                    in[i] = 3 * out[i] - 2 * othersSum (out, i);
            }
            std::copy (out, out + 5, y[c]);
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 5; ++i)
            {
                const double* from = y[fromOtherChannel[i] ? 1 - c : c];
                fb[c][i] = 3 * from[i] - 1.9 * othersSum (from, i);
            }
        uL = (float) (0.0016 * (y[0][0] + y[0][1] + y[0][2] + y[0][3] + y[0][4]));
        uR = (float) (0.0016 * (y[1][0] + y[1][1] + y[1][2] + y[1][3] + y[1][4]));

        draw[0] = std::rand() / 2147483647.0 * 4294967295;
        draw[1] = std::rand() / 2147483647.0 * 4294967295;
    }
};

// ---------------------------------------------------------------------------
// Bloom with one network step per host sample, each stage written as the
// difference equations w[n] = v[n] - 0.5 w[n - D], y[n] = w[n - D] + 0.5 w[n]
// over the whole history of the samples it stored.
struct Bloom
{
    static constexpr int delay[27] = { 0, 4179, 4295, 4849, 5009, 5501, 5837, 6001, 6505, 6817,
                                       7321, 7981, 8309, 8461, 8785, 8981, 9521, 9809, 10597,
                                       11129, 11965, 13045, 13561, 13817, 14357, 14617, 15149 };

    std::vector<float> stored[2][27];
    double average[2][27] {};
    double fb[2] {};
    double Z, A, g;

    Bloom (double size, double decay, double dampen)
    {
        Z = std::floor (27 * size / 100);
        A = std::floor ((1 - dampen / 100) * Z);
        const double d = decay / 100;
        g = d > 0.99 ? 1 : d > 0.5 ? 0.5 : d > 0.25 ? 0.25 : d > 0.125 ? 0.125 : d > 0.0625 ? 0.0625 : 0;
    }

    void step (double xL, double xR, double& vL, double& vR)
    {
        double v[2] = { std::sin (xL + fb[0]), std::sin (xR + fb[1]) };
        for (int k = 26; k >= 1; --k)
        {
            if (Z < k)
                continue;
            for (int c = 0; c < 2; ++c)
            {
                std::vector<float>& w = stored[c][k];
                const size_t n = w.size();
                const double older = n >= (size_t) delay[k] ? w[n - (size_t) delay[k]] : 0.0;
                const double now = v[c] - 0.5 * older;
                w.push_back ((float) now);
                double y = older + 0.5 * now;
                if (A > k)
                {
                    const double previous = average[c][k];
                    average[c][k] = y;
                    y = (y + previous) / 2;
                }
                v[c] = y;
            }
        }
        fb[0] = g * v[0];
        fb[1] = g * v[1];
        vL = std::asin (std::clamp (v[0], -1.0, 1.0));
        vR = std::asin (std::clamp (v[1], -1.0, 1.0));
    }
};

// ---------------------------------------------------------------------------
// Dattorro plate on ring buffers addressed by integer indices.
struct Dattorro
{
    struct Ring
    {
        std::vector<float> data;
        long position = 0;

        explicit Ring (int length) : data ((size_t) length, 0.0f) {}
        long size() const { return (long) data.size(); }
        double at (long index) const { return data[(size_t) (((index % size()) + size()) % size())]; }
        void push (double value)
        {
            data[(size_t) position] = (float) value;
            position = (position + 1) % size();
        }
        double allPass (double v, long readDelay)
        {
            const double r = at (position - readDelay);
            push (0.5 * r + v);
            return r - 0.5 * v;
        }
    };

    Ring input[4] { Ring (210), Ring (159), Ring (562), Ring (410) };
    Ring ml { 4500 }, al { 1800 }, dl { 3500 }, mr { 4200 }, ar { 1650 }, dr { 3200 };
    double s, decay, damping, increment;
    double lowL = 0, lowR = 0, phaseL = 0, phaseR = 0;

    Dattorro (double size, double decayPercent, double dampen, double sampleRate)
    {
        s = 0.5 + 0.5 * size / 100;
        decay = 0.4 + 0.35 * decayPercent / 100;
        damping = 0.15 + 0.4 * dampen / 100;
        increment = 0.5 / sampleRate;
    }

    static double knee (double o)
    {
        if (o > 1)
            o = (o - 1) * 0.5 + 1;
        if (o < -1)
            o = (o + 1) * 0.5 - 1;
        return std::clamp (o, -2.0, 2.0);
    }

    static double lowPass (double in, double& state, double damping)
    {
        state = in * (1 - damping) + damping * state;
        if (std::abs (state) < 1.18e-37)
            state = 0;
        return state;
    }

    void step (double xL, double xR, double& uL, double& uR)
    {
        double u = 0.5 * (xL + xR);
        for (Ring& r : input)
            u = r.allPass (u, r.size() - 1);

        phaseL += increment;
        if (phaseL >= 1)
            phaseL -= 1;
        const double a = ml.at ((long) std::floor (ml.position - 4499 * s + 3 * std::sin (2 * pi * phaseL)));
        const double yL = al.allPass (lowPass (a, lowL, damping), (long) std::floor (1799 * s));
        const double zL = dl.at (dl.position - (long) std::floor (3499 * s));
        dl.push (yL);

        phaseR += 1.07 * increment;
        if (phaseR >= 1)
            phaseR -= 1;
        const double b = mr.at ((long) std::floor (mr.position - 4199 * s + 3 * std::sin (2 * pi * phaseR)));
        const double yR = ar.allPass (lowPass (b, lowR, damping), (long) std::floor (1649 * s));
        const double zR = dr.at (dr.position - (long) std::floor (3199 * s));
        dr.push (yR);

        ml.push (u + decay * zR);
        mr.push (u + decay * zL);

        uL = knee (0.5 * zL + 0.3 * yL + 0.2 * yR);
        uR = knee (0.2 * yL + 0.5 * zR + 0.3 * yR);
    }
};
} // namespace reverbref
