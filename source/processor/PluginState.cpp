/*
 * Saves the parameter tree's state as an XML document wrapped in the framework's binary form, and
 * restores it from such a blob. Restoring parses the blob, checks the root tag and every stored
 * value, and only then replaces the whole state. A document that fails any check leaves the tree
 * untouched, and restore then returns false.
 */
#include "PluginState.h"

#include "StateDocumentParser.h"

namespace
{
const juce::Identifier paramIdAttribute { "id" };
const juce::Identifier paramValueAttribute { "value" };
} // namespace

std::unique_ptr<juce::XmlElement> PluginState::createDocument (juce::AudioProcessorValueTreeState& parameters)
{
    return parameters.copyState().createXml();
}

juce::MemoryBlock PluginState::blobOf (const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return blob;
}

void PluginState::save (juce::AudioProcessorValueTreeState& parameters, juce::MemoryBlock& destData)
{
    // When no XML can be made, destData keeps whatever it held.
    if (auto document = createDocument (parameters))
        destData = blobOf (*document);
}

bool PluginState::restore (juce::AudioProcessorValueTreeState& parameters, const void* data, int sizeInBytes)
{
    const auto document = StateDocumentParser::parseBlob (data, sizeInBytes);
    // A blob that does not parse never reaches applyXml.
    return document != nullptr && applyXml (parameters, *document);
}

// A value that the parameter tree would turn into garbage (NaN, infinity, or
// text that is not a number) makes the whole document unusable.
bool PluginState::hasUsableValues (const juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document)
{
    for (const auto* child : document.getChildIterator())
    {
        const auto id = child->getStringAttribute (paramIdAttribute);
        // Children that name no parameter of this tree, or carry no value, are skipped rather than
        // refused, so extra or partial children do not block the document.
        if (parameters.getParameter (id) == nullptr || ! child->hasAttribute (paramValueAttribute))
            continue;

        const auto stored = StateDocumentParser::readParameterValue (child->getStringAttribute (paramValueAttribute));
        if (stored.reading != StateDocumentParser::ValueReading::number)
            return false;
    }
    return true;
}

bool PluginState::canApply (const juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document)
{
    // The root tag is compared ignoring letter case.
    return document.getTagName().equalsIgnoreCase (treeType) && hasUsableValues (parameters, document);
}

bool PluginState::applyXml (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& document)
{
    if (! canApply (parameters, document))
        return false;

    // This is reached only after every check has passed, so a refused document changes nothing.
    parameters.replaceState (juce::ValueTree::fromXml (document));
    return true;
}
