#pragma once

// The input stage, chorus, delay and reverb frame for the golden tests,
// written as plainly as they can be: one statement per step of each stage's
// arithmetic, in its order, one channel after the other, with lines and
// positions of their own and no code shared with the engine.
//
// What is the same as in the engine, by necessity: every formula and its order of
// operations (the bits depend on it, so it cannot be written another way).
// What is independent: the structure around the formulas - plain scalar
// code without chunks, vector lanes, shared write positions or loops split
// by stage. A step the engine leaves out, reorders or wires to the wrong
// state shows up; a misreading of a step shared by both does not.

#include "LcgNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference
{
constexpr double pi = 3.14159265358979323846;

inline double onePole (double hz, double sr) { return std::exp (-2.0 * pi * hz / sr); }

// Deterministic test signal in [-amplitude, amplitude).
// Every value of the source is a float exactly, so the product is rounded
// once, as a float product would be.
inline std::vector<float> noise (int length, float amplitude, std::uint32_t seed = 12345)
{
    LcgNoise source (seed);
    std::vector<float> out ((size_t) length);
    for (auto& x : out)
        x = (float) (amplitude * source.next());
    return out;
}

struct Peaking
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    Peaking (double f, double sr)
    {
        const double g = 0.7079457843841379;
        const double w = 2.0 * pi * f / sr;
        const double s = std::sin (w), c = std::cos (w);
        const double p = (s / 3.0) * g, q = (s / 3.0) / g, a0 = 1.0 + q;
        b0 = (1.0 + p) / a0;
        b1 = -2.0 * c / a0;
        b2 = (1.0 - p) / a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - q) / a0;
    }

    double run (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct Conditioner
{
    Peaking l1, l2, l3, r1, r2, r3;
    explicit Conditioner (double sr)
        : l1 (120, sr), l2 (480, sr), l3 (1920, sr), r1 (240, sr), r2 (960, sr), r3 (3840, sr) {}

    void run (double inL, double inR, double& xL, double& xR)
    {
        xL = l3.run (l2.run (l1.run (inL))) * 1.9952623149688795;
        xR = r3.run (r2.run (r1.run (inR))) * 1.9952623149688795;
    }
};

struct ChorusRef
{
    double sr, n, k, ta, tb, mix, eq;
    std::vector<float> aL, aR, bL, bR;
    double wAL = 0, wAR = 0, wBL = 0, wBR = 0, phi = 0;
    double eL = 0, eR = 0, dL = 0, dR = 0, lowL = 0, lowR = 0, highL = 0, highR = 0;

    ChorusRef (double rate, double level, double eqPercent)
        : sr (rate), n (std::ceil (0.012 * rate)), k (onePole (2000, rate)), ta (onePole (400, rate)),
          tb (onePole (3000, rate)), mix (level * 0.01), eq (eqPercent * 0.01),
          aL ((size_t) n), aR ((size_t) n), bL ((size_t) n), bR ((size_t) n) {}

    double tap (const std::vector<float>& line, double w, double d) const
    {
        double r = w - d;
        if (r < 0)
            r += n;
        const double i = std::floor (r), f = r - i, j = std::fmod (i + 1, n);
        return line[(size_t) i] * (1 - f) + line[(size_t) j] * f;
    }

    void run (double xL, double xR, double& cL, double& cR)
    {
        phi = phi + (2 * 0.35 * pi) / sr;
        if (phi > 2 * pi)
            phi -= 2 * pi;
        const double sA = std::sin (phi), sB = std::sin (pi + phi);
        const double pL = (xL - eL) * 0.5 + xL, pR = (xR - eR) * 0.5 + xR;
        eL = xL * (1 - k) + eL * k;
        eR = xR * (1 - k) + eR * k;
        aL[(size_t) wAL] = bL[(size_t) wBL] = (float) pL;
        aR[(size_t) wAR] = bR[(size_t) wBR] = (float) pR;
        const double dA = (sA * 2.0 + 7.5) * 0.001 * sr, dB = (sB * 2.0 + 7.5) * 0.001 * sr;
        const double vAL = tap (aL, wAL, dA), vAR = tap (aR, wAR, dA);
        const double vBL = tap (bL, wBL, dB), vBR = tap (bR, wBR, dB);
        wAL = std::fmod (wAL + 1, n);
        wAR = std::fmod (wAR + 1, n);
        wBL = std::fmod (wBL + 1, n);
        wBR = std::fmod (wBR + 1, n);
        const double vL = (vAL + vBL) * 0.5, vR = (vAR + vBR) * 0.5;
        dL = dL * k + vL * (1 - k);
        const double yL = vL - (vL - dL) * 0.5;
        dR = dR * k + vR * (1 - k);
        const double yR = vR - (vR - dR) * 0.5;
        const double t = (eq - 0.5) * (-2);
        lowL = lowL * ta + xL * (1 - ta);
        const double hL = highL;
        highL = yL * (1 - tb) + highL * tb;
        const double wL = lowL * t + yL + (yL - hL) * (-t);
        lowR = lowR * ta + xR * (1 - ta);
        const double hR = highR;
        highR = yR * (1 - tb) + highR * tb;
        const double wR = lowR * t + yR + (yR - hR) * (-t);
        cL = wL * mix + xL * (1 - mix);
        cR = wR * mix + xR * (1 - mix);
    }
};

struct DelayRef
{
    double sr, n, D, a, b;
    std::vector<float> left, right;
    double wL = 0, wR = 0, psi = 0, hL = 0, hR = 0, bL = 0, bR = 0;

    DelayRef (double rate, double delayMs)
        : sr (rate), n (std::ceil (rate)), D (std::min (std::ceil (delayMs * 0.001 * rate), n - 1)),
          a (onePole (300, rate)), b (onePole (6000, rate)), left ((size_t) n), right ((size_t) n) {}

    double tap (const std::vector<float>& line, double r) const
    {
        while (r < 0)
            r += n;
        const double i = std::floor (r), f = r - i, j = std::fmod (i + 1, n);
        return line[(size_t) i] * (1 - f) + line[(size_t) j] * f;
    }

    void run (double cL, double cR, double g, double mix, double& oL, double& oR)
    {
        psi = psi + (2 * 0.5 * pi) / sr;
        if (psi > 2 * pi)
            psi -= 2 * pi;
        const double m = std::sin (psi) * 0.8 * 0.001 * sr;
        const double tapL = tap (left, (wL - D) + m), tapR = tap (right, (wR - D) - m);
        const double eL = tapL - hL;
        hL = tapL * (1 - a) + hL * a;
        bL = eL * (1 - b) + bL * b;
        const double eR = tapR - hR;
        hR = tapR * (1 - a) + hR * a;
        bR = eR * (1 - b) + bR * b;
        left[(size_t) wL] = (float) (cL + g * bR);
        right[(size_t) wR] = (float) (cR + g * bL);
        wL = std::fmod (wL + 1, n);
        wR = std::fmod (wR + 1, n);
        oL = bL * 1.0 * mix + cL * (1 - mix);
        oR = bR * 1.0 * mix + cR * (1 - mix);
    }
};

// Pre-delay and high-pass, then (after the caller's network) low-pass, width and mix.
struct FrameRef
{
    double n, P, h, l, W, S;
    std::vector<float> left, right;
    double pwL = 0, pwR = 0, sL = 0, sR = 0, qL = 0, qR = 0;

    static double flush (double x) { return std::abs (x) >= 1.18e-37 ? x : 0.0; }

    FrameRef (double sr, double preDelayMs, double highPassHz, double lowPassKHz, double widthPercent)
        : n (std::ceil (0.1 * sr)), P (std::min (std::floor (preDelayMs * 0.001 * sr), n - 1)),
          h ((highPassHz / 300 * 0.045 + 0.002) / std::sqrt (sr / 44100)),
          l ((1 - 0.85 * std::pow (1 - 1000 * lowPassKHz / 20000, 0.89145)) / std::sqrt (sr / 44100)),
          W (widthPercent * 0.01), S (1 - std::sqrt (std::abs (widthPercent * 0.01))),
          left ((size_t) n), right ((size_t) n) {}

    void before (double oL, double oR, double& xL, double& xR)
    {
        left[(size_t) pwL] = (float) oL;
        right[(size_t) pwR] = (float) oR;
        double rL = pwL - P, rR = pwR - P;
        if (rL < 0)
            rL += n;
        if (rR < 0)
            rR += n;
        const double pL = left[(size_t) rL], pR = right[(size_t) rR];
        pwL = std::fmod (pwL + 1, n);
        pwR = std::fmod (pwR + 1, n);
        sL = flush (sL) * (1 - h) + pL * h;
        xL = pL - sL;
        sR = flush (sR) * (1 - h) + pR * h;
        xR = pR - sR;
    }

    void after (double uL, double uR, double oL, double oR, double M, double& outL, double& outR)
    {
        qL = flush (qL) * (1 - l) + uL * l;
        qR = flush (qR) * (1 - l) + uR * l;
        double wl = qL, wr = qR;
        if (std::abs (W - 1) >= 1e-5)
        {
            const double A = W < 0 ? qR : qL, B = W < 0 ? qL : qR;
            const double m = 0.7 * S, k = 1 - 0.3 * S;
            wl = k * A + m * B;
            wr = k * B + m * A;
        }
        outL = oL * (1 - M) + wl * M;
        outR = oR * (1 - M) + wr * M;
    }
};
} // namespace reference
