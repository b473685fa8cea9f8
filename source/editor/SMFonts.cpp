#include "SMFonts.h"

#include "SMFontData.h"

juce::Font SMFonts::arial (const juce::String& style, float height)
{
    return named ("Arial", style, height);
}

juce::Font SMFonts::trebuchet (const juce::String& style, float height)
{
    return named ("Trebuchet MS", style, height);
}

juce::Font SMFonts::named (const juce::String& family, const juce::String& style, float height)
{
    if (isInstalled (family))
        return juce::FontOptions (family, style, height);

    return juce::FontOptions (embeddedFace (style)).withHeight (height);
}

bool SMFonts::isInstalled (const juce::String& family)
{
    static const auto installedFamilies = juce::Font::findAllTypefaceNames();
    return installedFamilies.contains (family);
}

juce::Typeface::Ptr SMFonts::embeddedFace (const juce::String& style)
{
    static const auto regular = juce::Typeface::createSystemTypefaceFor (SMFontData::LiberationSansRegular_ttf,
                                                                         (size_t) SMFontData::LiberationSansRegular_ttfSize);
    static const auto bold = juce::Typeface::createSystemTypefaceFor (SMFontData::LiberationSansBold_ttf,
                                                                      (size_t) SMFontData::LiberationSansBold_ttfSize);
    return style.containsIgnoreCase ("bold") ? bold : regular;
}
