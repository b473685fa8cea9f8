#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// A chart of how long each reverb type rings against DECAY, all other
// controls at their defaults: the plug-in's own tail times, which come from
// the reverb sweep's measurements of each network. Settings whose tail never
// ends are drawn along a band at the top.
class DecayChart
{
public:
    static constexpr int width = 720, height = 380;
    static constexpr double sampleRate = 44100.0;

    DecayChart();

    juce::Image draw() const;

private:
    struct Curve
    {
        const char* name;
        juce::Colour colour;
        std::vector<double> seconds; // index = DECAY in percent; infinity where endless
    };

    static std::vector<double> secondsAgainstDecay (int reverbType);
    double longestFiniteSeconds() const;

    juce::Rectangle<float> plotArea() const;
    float xFor (double decay) const;
    float yFor (double seconds) const;

    void drawAxes (juce::Graphics&) const;
    void drawCurve (juce::Graphics&, const Curve&) const;
    void drawLegend (juce::Graphics&) const;

    std::array<Curve, 3> curves;
    double topSeconds;
};
