#include "SMFonts.h"

#include "SMFontData.h"

#include <fontconfig/fontconfig.h>

#include <map>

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

// Asked of fontconfig, whose cache answers at once. The framework's own list
// of typeface names opens every font file of the system to read its names,
// a tenth of a second or more, which the editor would pay as soon as it is
// made; and hosts make it only to learn that there is one (Ardour, for each
// instance it adds). Message thread only, as the editor is.
bool SMFonts::isInstalled (const juce::String& family)
{
    static std::map<juce::String, bool> known;
    if (const auto found = known.find (family); found != known.end())
        return found->second;

    auto* pattern = FcPatternBuild (nullptr, FC_FAMILY, FcTypeString, (const FcChar8*) family.toRawUTF8(), (char*) nullptr);
    auto* properties = FcObjectSetBuild (FC_FAMILY, (char*) nullptr);
    auto* fonts = pattern != nullptr && properties != nullptr ? FcFontList (nullptr, pattern, properties) : nullptr;
    const bool installed = fonts != nullptr && fonts->nfont > 0;

    if (fonts != nullptr)
        FcFontSetDestroy (fonts);
    if (properties != nullptr)
        FcObjectSetDestroy (properties);
    if (pattern != nullptr)
        FcPatternDestroy (pattern);

    return known[family] = installed;
}

juce::Typeface::Ptr SMFonts::embeddedFace (const juce::String& style)
{
    static const auto regular = juce::Typeface::createSystemTypefaceFor (SMFontData::LiberationSansRegular_ttf,
                                                                         (size_t) SMFontData::LiberationSansRegular_ttfSize);
    static const auto bold = juce::Typeface::createSystemTypefaceFor (SMFontData::LiberationSansBold_ttf,
                                                                      (size_t) SMFontData::LiberationSansBold_ttfSize);
    return style.containsIgnoreCase ("bold") ? bold : regular;
}
