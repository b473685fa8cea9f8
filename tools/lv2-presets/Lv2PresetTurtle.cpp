/*
 * Builds the Turtle text that makes each factory preset an LV2 preset. Every preset gets a URI
 * under the plug-in's URI. The state blob that VstPresetFile::stateBlob takes from the preset's
 * stored data is written in base 64 under the property that the LV2 wrapper reads.
 * presetDescriptions gives the full entries for presets.ttl, and manifestEntries gives short
 * entries that point hosts to that file. Both build their URIs through presetUri, so each manifest
 * entry names exactly one description.
 */
#include "Lv2PresetTurtle.h"

#include "PresetLibrary.h"
#include "VstPresetFile.h"

namespace
{
// The framework's LV2 wrapper stores and retrieves the whole state under
// this key, next to the plug-in's URI.
constexpr const char* stateStringKey = ":StateString";
constexpr const char* presetPath = "/presets/";

const char* const prefixes =
    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

// Only spaces are changed and the text is lower-cased; for example "Long Verb" becomes
// "long-verb". Two names that differ only in case or in spaces versus hyphens give the same slug.
juce::String slugOf (const juce::String& displayName)
{
    return displayName.toLowerCase().replaceCharacter (' ', '-');
}
} // namespace

Lv2PresetTurtle::Lv2PresetTurtle (juce::String uri)
    : pluginUri (std::move (uri))
{
}

juce::String Lv2PresetTurtle::presetUri (const juce::String& displayName) const
{
    // For example, a plugin URI of U and the name "Long Verb" give U/presets/long-verb.
    return pluginUri + presetPath + slugOf (displayName);
}

juce::MemoryBlock Lv2PresetTurtle::stateBlobOf (const void* presetFile, int size)
{
    return VstPresetFile::stateBlob (presetFile, (size_t) size);
}

juce::String Lv2PresetTurtle::presetDescriptions() const
{
    juce::String turtle (prefixes);

    for (const auto& preset : PresetLibrary::factoryPresets())
    {
        const auto blob = stateBlobOf (preset.data, preset.size);
        // The assertion acts only in debug builds; in a release build an empty blob is written as
        // an empty string.
        jassert (blob.getSize() > 0);

        turtle << "\n<" << presetUri (preset.displayName) << ">\n"
               << "\ta pset:Preset ;\n"
               << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
               << "\trdfs:label \"" << preset.displayName << "\" ;\n"
               << "\tstate:state [\n"
               << "\t\t<" << pluginUri << stateStringKey << "> \"" << blob.toBase64Encoding() << "\"\n"
               << "\t] .\n";
    }
    return turtle;
}

juce::String Lv2PresetTurtle::manifestEntries() const
{
    juce::String turtle;

    // Each entry is built only from the plugin URI and the preset names, so the same inputs give
    // the same text on every run.
    for (const auto& preset : PresetLibrary::factoryPresets())
        turtle << "\n<" << presetUri (preset.displayName) << ">\n"
               << "\ta pset:Preset ;\n"
               << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
               << "\trdfs:seeAlso <" << presetsFileName << "> .\n";
    return turtle;
}
