#pragma once

#include <juce_core/juce_core.h>

// Reads state documents from outside the program (a host's state blob, a
// preset file) with the framework's XML parser, but first refuses the text
// that parser cannot be trusted with: each of the faults below could crash
// or hang the host on one damaged project or preset file.
//
// - Text that is not well-formed UTF-8: the framework's UTF-8 cursor steps
//   over as many bytes as a lead byte announces, whatever follows, so its
//   string functions and its parser run past the end of the text.
// - A processing instruction after the declaration: inside an element, one
//   followed by text ("<a><?x?>b") sends the parser round a loop for ever.
//   No writer of these documents puts one there.
// - A reference other than the five predefined entities and well-formed
//   character references: "&#x" without its hex digits and ";" at the end
//   of the text sends the parser past the end; a reference to a code point
//   that is not a character gives text that is not UTF-8; an unknown entity
//   is kept as its own name, and a name starting with "<" is parsed again
//   as markup, where a reference cut short by the name's end runs past it.
// - A document type: its entities are expanded, each within the next, so a
//   few hundred bytes can grow to gigabytes, or refer to themselves for ever.
// - Deep nesting: the parser recurses once per level and runs out of stack
//   some thousands of levels down. A state has fifteen elements; more than
//   256 element tags of any nesting are refused.
// - An attribute given twice in one element, which XML does not allow: the
//   framework keeps both, its value tree reads the first while a save writes
//   the last, so the document would not read back as it was saved.
class StateDocumentParser
{
public:
    // The document in the text, or null when the text is refused or is not XML.
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    // The document inside a state blob (magic number "VC2!", text length, the
    // text), or null when the blob is too short, has the wrong magic number
    // or no text, or its text is refused or is not XML. A stored length
    // beyond the data is cut to the data.
    static std::unique_ptr<juce::XmlElement> parseBlob (const void* data, int sizeInBytes);

    // How the text of a parameter's "value" attribute reads: as a decimal
    // number and nothing else, as text that is not wholly a number (which
    // the framework reads as its leading number, or 0), or as nothing a
    // parameter can take: NaN, infinity, a number beyond the float range, or
    // an exponent too long for the framework's number reader.
    enum class ValueReading
    {
        number,
        notANumber,
        unusable
    };

    struct ParameterValue
    {
        ValueReading reading;
        float value; // the value the framework reads; 0 when unusable
    };

    // The one judge of a stored parameter value: states refuse anything but
    // a number, preset files read text as the framework does, and both
    // refuse what is unusable.
    static ParameterValue readParameterValue (const juce::String& text);

    static constexpr int maxElementTags = 256;

private:
    static bool hasReadableExponent (const juce::String& number);
    static bool isWellFormedUtf8 (const char* text, size_t length);
    static bool hasProcessingInstructionAfterDeclaration (const juce::String& text);
    static bool hasDocumentType (const juce::String& text);
    static bool hasUnknownReference (const char* text);
    static bool isPredefinedEntity (const char* reference);
    static bool isCharacterReference (const char* reference);
    static int countElementTags (const char* text);
    static bool hasRepeatedAttribute (const juce::XmlElement& element);
};
