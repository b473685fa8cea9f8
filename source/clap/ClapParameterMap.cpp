/*
 * Maps between host parameter ids and the processor's ranged parameters. The constructor fills
 * parameters and ids in table order and puts a bypass parameter owned by the map in the
 * bypassIndex slot. Lookups by id search ids linearly, and every id-based query returns false for
 * an unknown id. Values cross to the host in plain units, converted through each parameter's 0..1
 * range.
 */
#include "ClapParameterMap.h"

namespace
{
void copyText (const juce::String& text, char* destination, size_t capacity)
{
    // With capacity 0 nothing is written; otherwise copyToUTF8 truncates the text to fit and
    // terminates it.
    if (capacity > 0)
        text.copyToUTF8 (destination, capacity);
}

// The framework reads any text as a number, garbage as 0; a host asking for
// the value of text that does not start with one gets no value instead.
bool startsWithNumber (const juce::String& text)
{
    auto cursor = text.trimStart().getCharPointer();
    const auto start = cursor;
    // readDoubleValue moves the cursor past any number it reads, so an unmoved cursor means no
    // number. Example: "3.5 dB" moves it, "dB" does not.
    juce::CharacterFunctions::readDoubleValue (cursor);
    return cursor != start;
}
} // namespace

ClapParameterMap::ClapParameterMap (juce::AudioProcessor& processor)
{
    const auto& all = processor.getParameters();
    jassert (all.size() == numParameters);

    // Precondition: the processor's parameters come in parameterTable's order. A parameter that is
    // not ranged leaves a null slot.
    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        parameters[i] = dynamic_cast<juce::RangedAudioParameter*> (all[(int) i]);
        ids[i] = idFor (parameterTable[i].id);
    }
    parameters[bypassIndex] = &bypass;
    ids[bypassIndex] = idFor (bypassParameterId);
}

clap::id ClapParameterMap::idFor (const char* parameterId)
{
    // Ids come from the same conversion the framework's VST 3 wrapper uses, so both formats share
    // one numbering.
    return juce::VST3ClientExtensions::convertJuceParameterId (parameterId, true);
}

std::optional<size_t> ClapParameterMap::indexOf (clap::id id) const noexcept
{
    // The first match wins, so if two string ids hash alike, the later parameter is never found.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return i;
    return std::nullopt;
}

const juce::RangedAudioParameter* ClapParameterMap::find (clap::id id) const noexcept
{
    const auto index = indexOf (id);
    return index ? parameters[*index] : nullptr;
}

bool ClapParameterMap::getInfo (std::uint32_t index, clap::param_info& info) const
{
    if (index >= count)
        return false;

    const auto& parameter = *parameters[index];
    info = {};
    info.id = ids[index];
    info.cookie = nullptr;
    // The name is cut to clap::nameSize characters, and the UTF-8 copy then truncates it again to
    // fit the field.
    copyText (parameter.getName (clap::nameSize), info.name, sizeof (info.name));

    // The bypass is the host's switch, kept with its session rather than in
    // the plug-in's state, so it is not offered for automation either.
    if (index == bypassIndex)
    {
        info.flags = clap::PARAM_IS_STEPPED | clap::PARAM_IS_BYPASS;
        info.min_value = 0.0;
        info.max_value = 1.0;
        info.default_value = parameter.getDefaultValue();
        return true;
    }

    const auto& entry = parameterTable[index];
    info.flags = clap::PARAM_IS_AUTOMATABLE;
    if (entry.isChoice)
        info.flags |= clap::PARAM_IS_STEPPED | clap::PARAM_IS_ENUM;
    info.min_value = entry.minValue;
    info.max_value = entry.maxValue;
    info.default_value = entry.defaultValue;
    return true;
}

bool ClapParameterMap::getValue (clap::id id, double& value) const
{
    const auto* parameter = find (id);
    if (parameter == nullptr)
        return false;

    // getValue is normalised, so it is converted back to the plain range the host was given in
    // min_value and max_value.
    value = parameter->convertFrom0to1 (parameter->getValue());
    return true;
}

bool ClapParameterMap::valueToText (clap::id id, double value, char* display, std::uint32_t size) const
{
    const auto* parameter = find (id);
    if (parameter == nullptr || display == nullptr || size == 0 || ! std::isfinite (value))
        return false;

    // getText takes a 0..1 value, so the host's plain value is normalised first. The label is
    // appended with no space between.
    const auto normalised = parameter->convertTo0to1 ((float) value);
    copyText (parameter->getText (normalised, 0) + parameter->getLabel(), display, size);
    return true;
}

bool ClapParameterMap::textToValue (clap::id id, const char* display, double& value) const
{
    const auto* parameter = find (id);
    if (parameter == nullptr || display == nullptr)
        return false;

    const auto text = juce::String::fromUTF8 (display).trim();

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
    {
        // Choice text must equal one of the choice names exactly, case included, after trimming.
        if (! choice->choices.contains (text))
            return false;
    }
    else if (dynamic_cast<const juce::AudioParameterBool*> (parameter) != nullptr)
    {
        // A bool accepts only its own off or on text.
        if (text != parameter->getText (0.0f, 0) && text != parameter->getText (1.0f, 0))
            return false;
    }
    else if (! startsWithNumber (text))
    {
        return false;
    }

    // getValueForText yields a normalised value, which is converted back to plain units for the
    // host.
    value = parameter->convertFrom0to1 (parameter->getValueForText (text));
    return true;
}
