#include "StateDocumentParser.h"

#include <cmath>
#include <cstring>

std::unique_ptr<juce::XmlElement> StateDocumentParser::parse (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    if (! isWellFormedUtf8 (utf8, std::strlen (utf8)) || hasProcessingInstructionAfterDeclaration (text)
        || hasDocumentType (text) || hasUnknownReference (utf8) || countElementTags (utf8) > maxElementTags)
        return nullptr;

    auto document = juce::parseXML (text);
    if (document == nullptr || hasRepeatedAttribute (*document))
        return nullptr;
    return document;
}

std::unique_ptr<juce::XmlElement> StateDocumentParser::parseBlob (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    constexpr int headerSize = 8;
    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (textLength <= 0)
        return nullptr;

    // Checked before it becomes a string, since the string functions are
    // among what ill-formed text derails.
    const auto* text = static_cast<const char*> (data) + headerSize;
    const auto length = juce::jmin (textLength, sizeInBytes - headerSize);
    if (! isWellFormedUtf8 (text, (size_t) length))
        return nullptr;

    return parse (juce::String::fromUTF8 (text, length));
}

StateDocumentParser::ParameterValue StateDocumentParser::readParameterValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (! hasReadableExponent (trimmed))
        return { ValueReading::unusable, 0.0f };

    const auto value = (float) trimmed.getDoubleValue();
    if (! std::isfinite (value))
        return { ValueReading::unusable, 0.0f };

    // Hex floats, "nan" and "inf" are not what a writer of these documents
    // writes, whatever the number reader makes of them.
    auto cursor = trimmed.getCharPointer();
    const auto start = cursor;
    juce::CharacterFunctions::readDoubleValue (cursor);
    const bool wholeNumber = cursor != start && cursor.isEmpty() && ! trimmed.containsAnyOf ("xXnNiI");
    return { wholeNumber ? ValueReading::number : ValueReading::notANumber, value };
}

// The framework's number reader gathers the exponent in an int, which
// overflows from ten digits on. No finite double needs more than three.
bool StateDocumentParser::hasReadableExponent (const juce::String& number)
{
    const auto exponentMark = number.indexOfAnyOf ("eE");
    if (exponentMark < 0)
        return true;
    const auto digits = number.substring (exponentMark + 1).trimStart().trimCharactersAtStart ("+-").trimCharactersAtStart ("0");
    return digits.length() <= 4;
}

// Up to the first zero byte or the given length: every multi-byte character
// complete, its continuation bytes 10xxxxxx, in its shortest form, no
// surrogates, nothing beyond U+10FFFF. The framework's own check lets lead
// bytes through that are followed by bytes that do not continue them.
bool StateDocumentParser::isWellFormedUtf8 (const char* text, size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (size_t i = 0; i < length && bytes[i] != 0;)
    {
        const auto lead = bytes[i];
        const int extra = lead < 0x80                   ? 0
                          : lead >= 0xc2 && lead <= 0xdf ? 1
                          : lead >= 0xe0 && lead <= 0xef ? 2
                          : lead >= 0xf0 && lead <= 0xf4 ? 3
                                                         : -1;
        if (extra < 0 || length - i <= (size_t) extra)
            return false;

        if (extra > 0)
        {
            // The second byte's range also rules out overlong forms,
            // surrogates and code points past U+10FFFF.
            const auto low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
            const auto high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
            if (bytes[i + 1] < low || bytes[i + 1] > high)
                return false;
            for (int k = 2; k <= extra; ++k)
                if ((bytes[i + (size_t) k] & 0xc0) != 0x80)
                    return false;
        }
        i += (size_t) extra + 1;
    }
    return true;
}

bool StateDocumentParser::hasProcessingInstructionAfterDeclaration (const juce::String& text)
{
    auto body = text.trimStart();
    if (body.startsWith ("<?"))
        body = body.fromFirstOccurrenceOf ("?>", false, false);
    return body.contains ("<?");
}

bool StateDocumentParser::hasDocumentType (const juce::String& text)
{
    return text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY");
}

// Every "&" starts one of the five predefined entities or a character
// reference: "&#" followed by one to eight decimal digits, or "x" and one to
// eight hex digits, then ";", naming a character: U+0001 to U+10FFFF without
// the surrogates.
bool StateDocumentParser::hasUnknownReference (const char* text)
{
    for (const char* p = std::strchr (text, '&'); p != nullptr; p = std::strchr (p + 1, '&'))
        if (! isPredefinedEntity (p) && ! isCharacterReference (p))
            return true;
    return false;
}

bool StateDocumentParser::isPredefinedEntity (const char* reference)
{
    for (const char* entity : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        if (std::strncmp (reference, entity, std::strlen (entity)) == 0)
            return true;
    return false;
}

bool StateDocumentParser::isCharacterReference (const char* reference)
{
    if (reference[1] != '#')
        return false;

    const bool hex = reference[2] == 'x' || reference[2] == 'X';
    const char* digits = reference + (hex ? 3 : 2);
    juce::int64 code = 0;
    int count = 0;
    for (; count < 8; ++count)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) digits[count]);
        if (digit < 0 || (! hex && digit > 9))
            break;
        code = code * (hex ? 16 : 10) + digit;
    }
    return count > 0 && digits[count] == ';' && code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
}

int StateDocumentParser::countElementTags (const char* text)
{
    int count = 0;
    for (const char* p = std::strchr (text, '<'); p != nullptr; p = std::strchr (p + 1, '<'))
        if (p[1] != '/' && p[1] != '?' && p[1] != '!')
            ++count;
    return count;
}

bool StateDocumentParser::hasRepeatedAttribute (const juce::XmlElement& element)
{
    for (int i = 1; i < element.getNumAttributes(); ++i)
        for (int j = 0; j < i; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;

    for (const auto* child : element.getChildIterator())
        if (hasRepeatedAttribute (*child))
            return true;
    return false;
}
