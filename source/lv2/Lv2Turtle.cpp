/*
 * Writes the bundle's Turtle text from the parameter table, the port layout and the factory
 * presets. manifest names the plug-in, its X11 editor and each preset, and points each at the file
 * that describes it. plugin gives the project metadata, features, state properties and every port
 * in index order. presets gives each factory preset its port values and its base-64 state blob.
 * Shared helpers format IRIs, escaped strings and float-exact decimals, so each number and name is
 * written the same way in all three files.
 */
#include "Lv2Turtle.h"

#include "Lv2Ports.h"
#include "Lv2Uris.h"
#include "ParameterTable.h"
#include "PluginState.h"
#include "PresetLibrary.h"

#include <cmath>
#include <cstdio>

namespace
{
const char* const prefixes =
    "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n";

const char* const instanceAccess = "<http://lv2plug.in/ns/ext/instance-access>";

// Wraps a URI in angle brackets; manifest percent-escapes the binary's file name before passing it
// here.
juce::String iri (const juce::String& uri)
{
    return "<" + uri + ">";
}

juce::String quoted (const juce::String& text)
{
    // Backslashes are escaped before quotes, so the backslash added in front of a quote is not
    // doubled again: a"b becomes "a\"b".
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// A decimal that reads back as the same float.
juce::String decimal (double value)
{
    char text[32];
    // Nine significant digits are enough to tell every float apart. The value is narrowed to float
    // first, so the double 0.1 prints as 0.100000001, the value the host's float port will hold.
    std::snprintf (text, sizeof (text), "%.9g", (double) (float) value);
    juce::String result (text);
    // Turtle reads a bare 20 as an integer, so .0 is appended to make it a decimal; 2.5 and 1e+20
    // already carry a point or an exponent.
    if (! result.containsAnyOf (".eE"))
        result << ".0";
    return result;
}

bool isWhole (double value)
{
    // The tolerance absorbs rounding in table values: 1.0000001 counts as whole, while 0.5 does
    // not.
    return std::abs (value - std::round (value)) < 1.0e-6;
}

juce::String parameterPort (size_t index)
{
    const auto& entry = parameterTable[index];
    juce::String port;
    port << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
         << "\t\tlv2:index " << (int) Lv2Ports::forParameter (index) << " ;\n"
         << "\t\tlv2:symbol " << quoted (entry.id) << " ;\n"
         << "\t\tlv2:name " << quoted (entry.name) << " ;\n"
         << "\t\tlv2:default " << decimal (entry.defaultValue) << " ;\n"
         << "\t\tlv2:minimum " << decimal (entry.minValue) << " ;\n"
         << "\t\tlv2:maximum " << decimal (entry.maxValue) << " ;\n";

    // The number of distinct values from minimum to maximum in step increments: with a minimum of
    // 0, a maximum of 100 and a step of 0.5, that is 200 + 1 = 201.
    const auto steps = (int) std::lround ((entry.maxValue - entry.minValue) / entry.step) + 1;
    port << "\t\tpprop:rangeSteps " << steps << " ;\n";

    juce::StringArray properties;
    // A port is marked integer only when both the step and the minimum are whole, so every
    // reachable value is whole. A minimum of 0.5 with a step of 1 would reach 1.5 and is not
    // marked.
    if (isWhole (entry.step) && isWhole (entry.minValue))
        properties.add ("lv2:integer");
    if (entry.isChoice)
        properties.add ("lv2:enumeration");
    if (! properties.isEmpty())
        port << "\t\tlv2:portProperty " << properties.joinIntoString (" , ") << " ;\n";

    if (entry.isChoice)
    {
        juce::StringArray points;
        // The scale points come from reverbTypeNames, labelled by name and valued 0, 1, 2 and so
        // on, in order.
        for (size_t choice = 0; choice < reverbTypeNames.size(); ++choice)
            points.add ("[\n\t\t\trdfs:label " + quoted (reverbTypeNames[choice]) + " ;\n\t\t\trdf:value " + juce::String ((int) choice)
                        + "\n\t\t]");
        port << "\t\tlv2:scalePoint " << points.joinIntoString (" , ") << " ;\n";
    }

    // A label with no known unit writes no units line.
    if (const auto unit = Lv2Turtle::unitFor (entry.label); unit.isNotEmpty())
        port << "\t\tunits:unit " << unit << " ;\n";
    return port;
}

juce::String audioPort (std::uint32_t index, bool isInput, int channel)
{
    juce::String port;
    // Channels are numbered from 1 in symbols and names, giving audio_in_1, audio_in_2,
    // audio_out_1 and audio_out_2.
    port << "\t\ta " << (isInput ? "lv2:InputPort" : "lv2:OutputPort") << " , lv2:AudioPort ;\n"
         << "\t\tlv2:index " << (int) index << " ;\n"
         << "\t\tlv2:symbol \"" << (isInput ? "audio_in_" : "audio_out_") << channel << "\" ;\n"
         << "\t\tlv2:name \"" << (isInput ? "Audio In " : "Audio Out ") << channel << "\" ;\n";
    return port;
}

juce::String enabledPort()
{
    juce::String port;
    // The lv2:enabled designation tells hosts to drive this port as their on/off switch; its
    // default of 1 makes a new instance process.
    port << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
         << "\t\tlv2:index " << (int) Lv2Ports::enabled << " ;\n"
         << "\t\tlv2:symbol " << quoted (Lv2Ports::enabledSymbol) << " ;\n"
         << "\t\tlv2:name \"Enabled\" ;\n"
         << "\t\tlv2:designation lv2:enabled ;\n"
         << "\t\tlv2:default 1 ;\n"
         << "\t\tlv2:minimum 0 ;\n"
         << "\t\tlv2:maximum 1 ;\n"
         << "\t\tlv2:portProperty lv2:toggled , lv2:integer ;\n";
    return port;
}

// The ports in index order.
juce::String allPorts()
{
    // The order follows the Lv2Ports indices: four audio ports, then the parameters in table
    // order, then the enabled port. Each port's lv2:index also comes from Lv2Ports.
    juce::StringArray ports { audioPort (Lv2Ports::audioInLeft, true, 1), audioPort (Lv2Ports::audioInRight, true, 2),
                              audioPort (Lv2Ports::audioOutLeft, false, 1), audioPort (Lv2Ports::audioOutRight, false, 2) };
    for (size_t i = 0; i < parameterTable.size(); ++i)
        ports.add (parameterPort (i));
    ports.add (enabledPort());
    // Joining with "] , [" closes each port's blank node and opens the next, so all the ports form
    // one lv2:port list.
    return "\tlv2:port [\n" + ports.joinIntoString ("\t] , [\n") + "\t] .\n";
}

// The state properties that the module stores and reads, so that hosts and
// checkers know the keys in saved states and presets.
juce::String stateProperties()
{
    juce::String turtle;
    turtle << "\n" << iri (Lv2Uris::stateString) << "\n"
           << "\ta rdf:Property ;\n"
           << "\trdfs:label \"state\" ;\n"
           << "\trdfs:comment \"The plug-in's settings: its state blob in base 64.\" ;\n"
           << "\trdfs:range atom:String .\n"
           << "\n" << iri (Lv2Uris::program) << "\n"
           << "\ta rdf:Property ;\n"
           << "\trdfs:label \"program\" ;\n"
           << "\trdfs:comment \"A program of the plug-in, by number; read, never written.\" ;\n"
           << "\trdfs:range atom:Int .\n";
    return turtle;
}
} // namespace

Lv2Turtle::Lv2Turtle (juce::String binaryFileName) : binary (std::move (binaryFileName)) {}

juce::String Lv2Turtle::unitFor (const juce::String& label)
{
    // Labels match only with their leading space: " ms" gives units:ms, while "ms" gives empty.
    if (label == "%") return "units:pc";
    if (label == " ms") return "units:ms";
    if (label == " Hz") return "units:hz";
    if (label == " kHz") return "units:khz";
    return {};
}

juce::String Lv2Turtle::manifest() const
{
    // The binary's name is percent-escaped, so a space or other reserved character still forms a
    // valid relative IRI.
    const auto binaryIri = iri (juce::URL::addEscapeChars (binary, false));
    juce::String turtle (prefixes);

    turtle << "\n" << iri (Lv2Uris::plugin) << "\n"
           << "\ta lv2:Plugin ;\n"
           << "\tlv2:binary " << binaryIri << " ;\n"
           << "\trdfs:seeAlso <" << pluginFileName << "> .\n";

    // The editor sets its own size (the preset column widens it) and the
    // user cannot; it draws at the host's scale where the host passes one.
    // Hosts built on lilv read an editor's features from the manifest, so
    // its whole description is here.
    turtle << "\n" << iri (Lv2Uris::ui) << "\n"
           << "\ta ui:X11UI ;\n"
           << "\tlv2:binary " << binaryIri << " ;\n"
           << "\tlv2:requiredFeature ui:idleInterface , ui:parent , " << instanceAccess << " ;\n"
           << "\tlv2:optionalFeature ui:noUserResize , ui:resize , ui:touch , opts:options , urid:map ;\n"
           << "\topts:supportedOption ui:scaleFactor ;\n"
           << "\tlv2:extensionData ui:idleInterface , opts:interface .\n";

    // Each preset is also listed in the manifest, so hosts find the presets without loading the
    // plug-in's file; their port values and state sit in presets.ttl.
    for (const auto& preset : PresetLibrary::factoryPresets())
        turtle << "\n" << iri (Lv2Uris::preset (preset.displayName)) << "\n"
               << "\ta pset:Preset ;\n"
               << "\tlv2:appliesTo " << iri (Lv2Uris::plugin) << " ;\n"
               << "\trdfs:seeAlso <" << presetsFileName << "> .\n";
    return turtle;
}

juce::String Lv2Turtle::plugin() const
{
    // The version string is split on dots: for 1.4.2, lv2:minorVersion is 4 and lv2:microVersion
    // is 2. A missing part reads as 0, since StringArray returns an empty string for an index out
    // of range.
    const auto version = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", "");
    juce::String turtle (prefixes);
    turtle << stateProperties();

    turtle << "\n" << iri (Lv2Uris::plugin) << "\n"
           << "\ta lv2:Plugin , lv2:ReverbPlugin , doap:Project ;\n"
           << "\tdoap:name " << quoted (JucePlugin_Name) << " ;\n"
           << "\tdoap:maintainer [\n"
           << "\t\ta foaf:Person ;\n"
           << "\t\tfoaf:name " << quoted (JucePlugin_Manufacturer) << " ;\n"
           << "\t\tfoaf:homepage " << iri (LUMAIRE_VENDOR_WEB_ADDRESS) << "\n"
           << "\t] ;\n"
           << "\tdoap:release [\n"
           << "\t\ta doap:Version ;\n"
           << "\t\tdoap:revision " << quoted (JucePlugin_VersionString) << "\n"
           << "\t] ;\n"
           << "\tlv2:minorVersion " << version[1].getIntValue() << " ;\n"
           << "\tlv2:microVersion " << version[2].getIntValue() << " ;\n"
           << "\tlv2:requiredFeature urid:map ;\n"
           << "\tlv2:optionalFeature lv2:hardRTCapable ;\n"
           << "\tlv2:extensionData state:interface ;\n"
           << "\tui:ui " << iri (Lv2Uris::ui) << " ;\n"
           << allPorts();
    return turtle;
}

// Each factory preset as hosts apply it: the parameters' port values, and
// the state, so that the plug-in's own settings restore too.
juce::String Lv2Turtle::presets() const
{
    juce::String turtle (prefixes);

    for (const auto& preset : PresetLibrary::factoryPresets())
    {
        // The preset's embedded document is looked up by display name; when it is missing, debug
        // builds assert and the preset is skipped.
        const auto document = PresetLibrary::embeddedFactoryDocument (preset.displayName);
        jassert (document != nullptr);
        if (document == nullptr)
            continue;

        juce::StringArray values;
        // Only parameters that the document holds get a port value.
        for (const auto& entry : parameterTable)
            if (const auto* param = document->getChildByAttribute ("id", entry.id))
                values.add ("[\n\t\tlv2:symbol " + quoted (entry.id) + " ;\n\t\tpset:value "
                            + decimal (param->getDoubleAttribute ("value")) + "\n\t]");

        // The state is the same base-64 string that save stores under the same key, so restore
        // reads a factory preset like a saved state.
        turtle << "\n" << iri (Lv2Uris::preset (preset.displayName)) << "\n"
               << "\ta pset:Preset ;\n"
               << "\tlv2:appliesTo " << iri (Lv2Uris::plugin) << " ;\n"
               << "\trdfs:label " << quoted (preset.displayName) << " ;\n"
               << "\tlv2:port " << values.joinIntoString (" , ") << " ;\n"
               << "\tstate:state [\n"
               << "\t\t" << iri (Lv2Uris::stateString) << " " << quoted (PluginState::blobOf (*document).toBase64Encoding()) << "\n"
               << "\t] .\n";
    }
    return turtle;
}
