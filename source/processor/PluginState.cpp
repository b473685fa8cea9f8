#include "PluginState.h"

#include "StateDocumentParser.h"

namespace
{
const juce::Identifier paramIdAttribute { "id" };
const juce::Identifier paramValueAttribute { "value" };

// A value that the parameter tree would turn into garbage (NaN, infinity, or
// text that is not a number) makes the whole document unusable.
bool isFiniteDecimalNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || trimmed.containsAnyOf ("xXnNiI") // hex floats, nan, inf
        || ! StateDocumentParser::hasReadableExponent (trimmed))
        return false;

    auto cursor = trimmed.getCharPointer();
    const auto start = cursor;
    const double value = juce::CharacterFunctions::readDoubleValue (cursor);
    return cursor != start && cursor.isEmpty() && std::isfinite (value);
}
} // namespace

std::unique_ptr<juce::XmlElement> PluginState::createDocument (juce::AudioProcessorValueTreeState& parameters)
{
    return parameters.copyState().createXml();
}

void PluginState::save (juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destData)
{
    if (auto document = createDocument (parameters))
        juce::AudioProcessor::copyXmlToBinary (*document, destData);
}

void PluginState::restore (juce::AudioProcessorValueTreeState& parameters, const void* data, int sizeInBytes)
{
    if (auto document = StateDocumentParser::parseBlob (data, sizeInBytes))
        applyXml (parameters, *document);
}

bool PluginState::hasUsableValues (const juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document)
{
    for (const auto* child : document.getChildIterator())
    {
        const auto id = child->getStringAttribute (paramIdAttribute);
        if (parameters.getParameter (id) == nullptr || ! child->hasAttribute (paramValueAttribute))
            continue;

        if (! isFiniteDecimalNumber (child->getStringAttribute (paramValueAttribute)))
            return false;
    }
    return true;
}

bool PluginState::applyXml (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document)
{
    if (! document.getTagName().equalsIgnoreCase (treeType))
        return false;

    if (! hasUsableValues (parameters, document))
        return false;

    parameters.replaceState (juce::ValueTree::fromXml (document));
    return true;
}
