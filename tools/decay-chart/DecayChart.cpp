/*
 * Draws, for each reverb type, the time its tail takes to fall 90 dB against DECAY. The
 * constructor computes every curve and the top of the logarithmic time axis. draw then paints the
 * title, axes, curves and legend, with xFor and yFor mapping decay and seconds into the plot area
 * below a band that holds endless tails.
 */
#include "DecayChart.h"

#include "LumaireVerbDSP.h"
#include "ReverbType.h"
#include "SMPalette.h"

#include <cmath>
#include <limits>

namespace
{
// Decay is sampled at every whole percent, giving 101 points per curve.
constexpr int decaySteps = 100;
// The time axis starts at 1 s, and the longest tail is never taken as shorter than that.
constexpr double bottomSeconds = 1.0;
constexpr float marginLeft = 64.0f, marginRight = 24.0f, marginTop = 56.0f, marginBottom = 48.0f;
constexpr float endlessBandHeight = 22.0f, bandGap = 12.0f;
constexpr float legendEntryWidth = 110.0f;
constexpr float curveThickness = 2.5f;

// In the editor's look: its background, knob track and caption colours, and
// its three section colours for the three types.
const juce::Colour& background = sm::BG;
const juce::Colour& gridColour = sm::KNOB_TRACK;
const juce::Colour& textColour = sm::LABEL;
// The colours are indexed by reverb type number, matching reverbTypeNames.
const std::array<juce::Colour, 3> typeColours { sm::CHORUS, sm::DELAY, sm::REVERB };

juce::Font chartFont (float size, bool bold = false)
{
    return juce::Font (juce::FontOptions (size, bold ? juce::Font::bold : juce::Font::plain));
}
} // namespace

DecayChart::DecayChart()
{
    // The curves must exist before the axis top is taken, because longestFiniteSeconds reads them.
    // A longest tail of 23 s gives log10 ≈ 1.36, rounded up to 2, so the axis tops out at 100 s.
    for (int type = 0; type < (int) curves.size(); ++type)
        curves[(size_t) type] = { reverbTypeNames[(size_t) type], typeColours[(size_t) type], secondsAgainstDecay (type) };

    // The axis ends at the next power of ten above the longest finite tail.
    topSeconds = std::pow (10.0, std::ceil (std::log10 (longestFiniteSeconds())));
}

std::vector<double> DecayChart::secondsAgainstDecay (int reverbType)
{
    auto inputs = LumaireVerbDSP::builtInDefaults;
    // Inputs are indexed by each parameter constant minus one. Starting from the built-in defaults
    // keeps every other control at its default.
    inputs[LumaireVerbDSP::reverbType - 1] = reverbType;

    std::vector<double> seconds;
    for (int decay = 0; decay <= decaySteps; ++decay)
    {
        inputs[LumaireVerbDSP::reverbDecay - 1] = decay;
        // Non-finite results are kept; yFor places them in the endless band.
        seconds.push_back (LumaireVerbDSP::tailSeconds (inputs, sampleRate));
    }
    return seconds;
}

double DecayChart::longestFiniteSeconds() const
{
    double longest = bottomSeconds;
    for (const auto& curve : curves)
        for (double s : curve.seconds)
            if (std::isfinite (s))
                longest = std::max (longest, s);
    return longest;
}

juce::Rectangle<float> DecayChart::plotArea() const
{
    // The plot sits below the title margin, the endless band and the gap.
    return { marginLeft, marginTop + endlessBandHeight + bandGap, width - marginLeft - marginRight,
             height - marginTop - endlessBandHeight - bandGap - marginBottom };
}

float DecayChart::xFor (double decay) const
{
    const auto area = plotArea();
    return area.getX() + area.getWidth() * (float) (decay / decaySteps);
}

float DecayChart::yFor (double seconds) const
{
    const auto area = plotArea();
    if (! std::isfinite (seconds))
        return marginTop + endlessBandHeight * 0.5f;
    // The scale is logarithmic: on an axis from 1 s to 100 s, 10 s gives a fraction of 0.5 and
    // sits halfway up.
    const double fraction = std::log10 (seconds / bottomSeconds) / std::log10 (topSeconds / bottomSeconds);
    return area.getBottom() - area.getHeight() * (float) fraction;
}

juce::Image DecayChart::draw() const
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);

    g.setColour (juce::Colours::white);
    g.setFont (chartFont (15.0f, true));
    g.drawText ("Time to fall 90 dB against DECAY (other controls at their defaults, 44.1 kHz)",
                juce::Rectangle<float> (marginLeft, 10.0f, width - marginLeft - marginRight, 22.0f),
                juce::Justification::centredLeft);

    drawAxes (g);
    for (const auto& curve : curves)
        drawCurve (g, curve);
    drawLegend (g);
    return image;
}

void DecayChart::drawAxes (juce::Graphics& g) const
{
    const auto area = plotArea();
    g.setFont (chartFont (12.0f));

    // The small tolerance keeps the top decade's line despite rounding in the repeated
    // multiplication.
    for (double seconds = bottomSeconds; seconds <= topSeconds * 1.0001; seconds *= 10.0)
    {
        const float y = yFor (seconds);
        g.setColour (gridColour);
        g.drawHorizontalLine ((int) y, area.getX(), area.getRight());
        g.setColour (textColour);
        g.drawText (juce::String (seconds, 0) + " s", juce::Rectangle<float> (0.0f, y - 8.0f, marginLeft - 8.0f, 16.0f),
                    juce::Justification::centredRight);
    }

    // Gridlines are drawn at 0, 20, …, 100 %, six in all.
    for (int decay = 0; decay <= decaySteps; decay += 20)
    {
        const float x = xFor (decay);
        g.setColour (gridColour);
        g.drawVerticalLine ((int) x, area.getY(), area.getBottom());
        g.setColour (textColour);
        g.drawText (juce::String (decay) + " %", juce::Rectangle<float> (x - 24.0f, area.getBottom() + 6.0f, 48.0f, 16.0f),
                    juce::Justification::centred);
    }

    g.setColour (textColour);
    g.drawText ("DECAY", juce::Rectangle<float> (area.getX(), area.getBottom() + 24.0f, area.getWidth(), 16.0f),
                juce::Justification::centred);
    g.drawText ("endless", juce::Rectangle<float> (0.0f, marginTop, marginLeft - 8.0f, endlessBandHeight),
                juce::Justification::centredRight);
    g.setColour (gridColour.withAlpha (0.5f));
    // The band spans from the top margin to the gap above the plot, where yFor puts endless tails.
    g.fillRect (juce::Rectangle<float> (area.getX(), marginTop, area.getWidth(), endlessBandHeight));
}

// Finite stretches are joined point to point; where the tail becomes
// endless the curve steps up into the band and stays there.
void DecayChart::drawCurve (juce::Graphics& g, const Curve& curve) const
{
    juce::Path path;
    for (int decay = 0; decay <= decaySteps; ++decay)
    {
        const auto point = juce::Point<float> (xFor (decay), yFor (curve.seconds[(size_t) decay]));
        if (decay == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    g.setColour (curve.colour);
    g.strokePath (path, juce::PathStrokeType (curveThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void DecayChart::drawLegend (juce::Graphics& g) const
{
    // Bottom right, where every curve has already risen.
    const auto area = plotArea();
    // With three curves, the 110 px entries end at the plot's right edge, so the first starts 330
    // px to the left of it.
    float x = area.getRight() - legendEntryWidth * (float) curves.size();
    const float y = area.getBottom() - 26.0f;
    g.setFont (chartFont (13.0f, true));
    for (const auto& curve : curves)
    {
        g.setColour (curve.colour);
        g.fillRect (juce::Rectangle<float> (x, y + 6.0f, 18.0f, 4.0f));
        g.drawText (curve.name, juce::Rectangle<float> (x + 24.0f, y, 90.0f, 16.0f), juce::Justification::centredLeft);
        x += legendEntryWidth;
    }
}
