/*
 * Tests how the processor saves and restores its state. The saved form is a blob: a 32-bit magic,
 * a 32-bit text length, the XML document text, and a trailing zero byte. The helpers build such
 * blobs from text, patch one parameter's value into the default document, and save or restore
 * through getStateInformation and setStateInformation. Each test makes fresh processors, so no
 * state carries over between cases. The later tests check the byte layout of the embedded factory
 * preset files and the line endings of user preset files.
 */
#include "BinaryData.h"
#include "FactoryPresetInstaller.h"
#include "LumaireVerbProcessor.h"
#include "PluginState.h"
#include "PresetLibrary.h"
#include "ProcessorHarness.h"
#include "StateDocumentParser.h"
#include "VstPresetFile.h"

#include <gtest/gtest.h>

namespace
{
// The exact text that a newly constructed processor saves. The ids are in alphabetical order and
// each value has one decimal. Every other document here is built by patching or extending it.
const char* const defaultDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters>"
    "<PARAM id=\"chorusEQ\" value=\"50.0\"/><PARAM id=\"chorusLevel\" value=\"45.0\"/>"
    "<PARAM id=\"delayFeedback\" value=\"26.0\"/><PARAM id=\"delayMix\" value=\"30.0\"/>"
    "<PARAM id=\"delayTime\" value=\"375.0\"/><PARAM id=\"highPass\" value=\"140.0\"/>"
    "<PARAM id=\"lowPass\" value=\"10.0\"/><PARAM id=\"preDelay\" value=\"0.0\"/>"
    "<PARAM id=\"reverbDampen\" value=\"25.0\"/><PARAM id=\"reverbDecay\" value=\"65.0\"/>"
    "<PARAM id=\"reverbMix\" value=\"50.0\"/><PARAM id=\"reverbSize\" value=\"75.0\"/>"
    "<PARAM id=\"reverbType\" value=\"0.0\"/><PARAM id=\"width\" value=\"100.0\"/>"
    "</Parameters>";

// Writes the magic, the length (the text size unless overridden), the text, and a zero byte, so
// the blob is text.size() + 9 bytes. JUCE's writeInt writes little-endian. Passing a length lets a
// test pair a zero, negative or overlong length with a real text.
juce::MemoryBlock blobOf (const std::string& text, juce::uint32 magic = 0x21324356, std::optional<juce::int32> length = {})
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt (length.value_or ((juce::int32) text.size()));
    out.write (text.data(), text.size());
    // This trailing zero is why readers below strip 9 bytes: 8 of header and this 1.
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Replaces everything between `id="<id>" value="` and the next quote. For example, ("delayTime",
// "500.0") turns value="375.0" into value="500.0". The id must appear in defaultDocument. A value
// holding quotes adds attributes: "500.0\" note=\"x" yields value="500.0" note="x", because the
// original closing quote stays.
std::string documentWith (const std::string& id, const std::string& value)
{
    std::string doc = defaultDocument;
    const auto key = "id=\"" + id + "\" value=\"";
    const auto start = doc.find (key) + key.size();
    doc.replace (start, doc.find ('"', start) - start, value);
    return doc;
}

// Elements nested the given number of levels deep.
std::string nested (int levels)
{
    // For example, nested(2) gives "<a><a></a></a>".
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

juce::MemoryBlock saved (LumaireVerbProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Reads the raw value in the parameter's own range, such as 375.0 for delayTime, not a normalised
// 0..1 value.
float valueOf (LumaireVerbProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

void restore (LumaireVerbProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}
} // namespace

// Pins the whole framing: the magic, the length field equal to the text size, the text itself and
// the zero byte.
TEST (PluginState, SaveAfterConstructionIsTheDefaultBlob)
{
    LumaireVerbProcessor processor;
    EXPECT_EQ (saved (processor), blobOf (defaultDocument));
}

TEST (PluginState, RejectsMalformedDataAndChangesNothing)
{
    const std::string changed = documentWith ("delayTime", "500.0");
    // The 12 characters replaced are "<Parameters>". The closing tag is swapped in the "other root
    // tag" case, so that document is well formed but has another root.
    const std::string wrongRoot = std::string (changed).replace (changed.find ("<Parameters>"), 12, "<Settings>");
    auto truncated = blobOf (changed);
    // Keeps only the 8-byte header, whose length field still promises the whole text.
    truncated.setSize (8);
    const auto swappedMagic = blobOf (changed, 0x56433221);

    const struct { const char* what; juce::MemoryBlock blob; } cases[] = {
        { "eight bytes", truncated },
        { "byte-swapped magic", swappedMagic },
        { "zero length", blobOf (changed, 0x21324356, 0) },
        { "negative length", blobOf (changed, 0x21324356, -5) },
        { "not XML", blobOf ("this is not a document") },
        { "other root tag", blobOf (std::string (wrongRoot).replace (wrongRoot.find ("</Parameters>"), 13, "</Settings>")) },
        { "NaN value", blobOf (documentWith ("delayTime", "nan")) },
        { "infinite value", blobOf (documentWith ("delayTime", "inf")) },
        { "huge value", blobOf (documentWith ("delayTime", "1e999")) },
        { "an exponent too long for the number reader", blobOf (documentWith ("delayTime", "1e92370605490")) },
        { "text value", blobOf (documentWith ("delayTime", "loud")) },
        // Text that is not UTF-8: the framework's parser can step past the
        // end of such text (the first case ran on without end under the
        // fuzzer) or misread what follows it.
        { "a stray byte that is not UTF-8", blobOf ("<P>\xff") },
        { "a multi-byte character cut short by the end", blobOf (documentWith ("delayTime", "500.0") + "\xe2") },
        { "lead bytes not followed by continuation bytes",
          blobOf (documentWith ("delayTime", "500.0\" note=\"\xe0\xe0\xe0\xe0\xe0\xe0")) },
        { "an overlong form", blobOf (documentWith ("delayTime", "500.0\" note=\"\xc0\xaf")) },
        { "an attribute given twice", blobOf (documentWith ("delayTime", "500.0\" value=\"600.0")) },
        { "an empty character reference", blobOf (documentWith ("delayTime", "500.0\" note=\"&#x;")) },
        { "a reference to no character", blobOf (documentWith ("delayTime", "500.0\" note=\"&#1114112;")) },
        { "a character reference cut short by the end", blobOf ("<Parameters>&#x") },
        // An unknown entity is kept as its name and parsed again as markup,
        // where the reference cut off by the ";" ran past the name's end.
        { "an unknown entity whose name is markup",
          blobOf ("<Parameters><e>&<s>&#xA;</e></Parameters>") },
        { "an unknown entity", blobOf (documentWith ("delayTime", "500.0\" note=\"&nbsp;")) },
        { "a document type, whose entities expand",
          blobOf ("<?xml version=\"1.0\"?><!DOCTYPE Parameters [<!ENTITY e \"500.0\">]>"
                  "<Parameters><PARAM id=\"delayTime\" value=\"&e;\"/></Parameters>") },
        // Nesting thousands of levels deep ran the parser out of stack.
        { "nesting deeper than any state", blobOf (std::string (changed).insert (changed.find ("</Parameters>"), nested (300))) },
        // A processing instruction and text inside an element sent the
        // parser round one loop for ever.
        { "a processing instruction before text", blobOf ("<P><?" "?>a") },
        { "a processing instruction inside the document",
          blobOf (std::string (changed).insert (changed.find ("<PARAM"), "<?note?>")) },
        { "empty", juce::MemoryBlock() },
    };

    for (const auto& c : cases)
    {
        // reverbMix is moved off its default first. A rejected blob must then leave that change in
        // place, so a restore that reset everything to defaults would also fail the comparison.
        LumaireVerbProcessor processor;
        processor.parameters.getParameter ("reverbMix")->setValueNotifyingHost (0.25f);
        const auto before = saved (processor);
        restore (processor, c.blob);
        // Comparing whole saved blobs catches a change to any parameter, not only to delayTime.
        EXPECT_EQ (saved (processor), before) << c.what;
    }

    LumaireVerbProcessor processor;
    // A null pointer with a nonzero size must also be ignored, leaving delayTime at its default of
    // 375.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (valueOf (processor, "delayTime"), 375.0f);
}

// The framework's parser keeps an unknown entity as its own name and, when
// that name starts with "<", parses it again as markup, past its end when a
// reference in it was cut off by the ";". Only the five predefined entities
// and character references naming a character get through.
TEST (StateDocumentParser, AcceptsOnlyPredefinedEntitiesAndCharacterReferences)
{
    // "&amp" lacks its semicolon, a bare "&" starts no reference, "&#x;" has no digits, and both 0
    // and the surrogate 0xD800 name no character, so all are rejected.
    const struct { const char* text; bool accepted; } cases[] = {
        { "&amp; &lt; &gt; &quot; &apos;", true },
        { "caf&#233; &#x2615;", true },
        { "&nbsp;", false },
        { "&<s>&#xA;", false },
        { "&amp", false },
        { "a & b", false },
        { "&#x;", false },
        { "&#0;", false },
        { "&#xD800;", false },
    };

    for (const auto& c : cases)
    {
        // Each text sits inside an element under the expected root. A null result means rejection,
        // so non-null must match accepted.
        const auto document = StateDocumentParser::parse (juce::String ("<Parameters><e>") + c.text + "</e></Parameters>");
        EXPECT_EQ (document != nullptr, c.accepted) << c.text;
    }
}

TEST (PluginState, AcceptsTheRootInAnyCaseAnOverlongLengthAndUtf8Text)
{
    // The root tag is matched without regard to case.
    LumaireVerbProcessor lower;
    std::string doc = documentWith ("delayTime", "500.0");
    doc.replace (doc.find ("<Parameters>"), 12, "<parameters>");
    doc.replace (doc.find ("</Parameters>"), 13, "</parameters>");
    restore (lower, blobOf (doc));
    EXPECT_EQ (valueOf (lower, "delayTime"), 500.0f);

    LumaireVerbProcessor overlong;
    // A length field of 1 << 30, far above the text's real size, is still accepted, and the text
    // that follows is read.
    restore (overlong, blobOf (documentWith ("delayTime", "600.0"), 0x21324356, 1 << 30));
    EXPECT_EQ (valueOf (overlong, "delayTime"), 600.0f);

    LumaireVerbProcessor accented;
    // Raw UTF-8 bytes and character references in an extra attribute do not stop the value from
    // being applied.
    restore (accented, blobOf (documentWith ("delayTime", "700.0\" note=\"caf\xc3\xa9 \xe2\x98\x95 &#233;&#x2615;")));
    EXPECT_EQ (valueOf (accented, "delayTime"), 700.0f);
}

TEST (PluginState, ClampsSnapsAndDefaultsMissingValues)
{
    // Out-of-range values are clamped (chorusLevel 500 gives 100, -3 gives 0) and off-grid values
    // are snapped (highPass 142.4 gives 140, preDelay 0.26 gives 0.3). reverbType 7 ends at 2, and
    // highPass 12.3 rises to 50.
    const struct { const char* id; const char* stored; float expected; } cases[] = {
        { "chorusLevel", "500", 100.0f },
        { "chorusLevel", "-3", 0.0f },
        { "highPass", "12.3", 50.0f },
        { "highPass", "142.4", 140.0f },
        { "preDelay", "0.26", 0.3f },
        { "reverbType", "7", 2.0f },
        { "width", "-0.4", 0.0f },
    };
    for (const auto& c : cases)
    {
        LumaireVerbProcessor processor;
        restore (processor, blobOf (documentWith (c.id, c.stored)));
        EXPECT_NEAR (valueOf (processor, c.id), c.expected, 1e-6f) << c.id << " = " << c.stored;
    }

    LumaireVerbProcessor processor;
    // delayTime is moved away from its default first. Restoring a document without its PARAM must
    // then give the default, 375, rather than keep the current value.
    processor.parameters.getParameter ("delayTime")->setValueNotifyingHost (0.9f);
    std::string doc = defaultDocument;
    doc.erase (doc.find ("<PARAM id=\"delayTime\""), std::string ("<PARAM id=\"delayTime\" value=\"375.0\"/>").size());
    restore (processor, blobOf (doc));
    EXPECT_EQ (valueOf (processor, "delayTime"), 375.0f);
}

TEST (PluginState, KeepsUnknownChildrenAndAttributesAndSavesThemAgain)
{
    // Adds an unknown attribute to one PARAM, plus an unknown PARAM and an unknown element before
    // the closing tag. All must come back in the same places when saved.
    std::string doc = documentWith ("width", "20.0\" colour=\"red");
    doc.insert (doc.find ("</Parameters>"), "<PARAM id=\"futureKnob\" value=\"3.0\"/><Note text=\"hi\"/>");
    LumaireVerbProcessor processor;
    restore (processor, blobOf (doc));
    EXPECT_EQ (valueOf (processor, "width"), 20.0f);
    const auto again = saved (processor);
    // Strips the 8-byte header and the trailing zero, leaving only the document text.
    const std::string text (static_cast<const char*> (again.getData()) + 8, again.getSize() - 9);
    // Only width changed, and every unknown piece survived, so the saved text equals the input
    // exactly.
    EXPECT_EQ (text, doc);
}

TEST (PluginState, RoundTripsBetweenInstancesByteForByte)
{
    LumaireVerbProcessor first;
    const struct { const char* id; float value; } settings[] = {
        { "preDelay", 10.6f }, { "lowPass", 8.3f }, { "width", -150.0f }, { "reverbType", 1.0f }, { "reverbMix", 0.0f },
    };
    for (const auto& s : settings)
        harness::setParameter (first, s.id, s.value);
    const auto state = saved (first);
    const std::string text (static_cast<const char*> (state.getData()) + 8, state.getSize() - 9);
    // Saved values carry the float's full decimal expansion (10.6f is written as
    // 10.60000038146973), while whole numbers keep one decimal, as in -150.0.
    EXPECT_NE (text.find ("<PARAM id=\"preDelay\" value=\"10.60000038146973\"/>"), std::string::npos) << text;
    EXPECT_NE (text.find ("<PARAM id=\"width\" value=\"-150.0\"/>"), std::string::npos) << text;

    LumaireVerbProcessor second;
    restore (second, state);
    // Every parameter must match after the restore, not just the five that were set. The re-save
    // must also equal the first blob byte for byte.
    for (const auto& entry : parameterTable)
        EXPECT_EQ (valueOf (second, entry.id), valueOf (first, entry.id)) << entry.id;
    EXPECT_EQ (saved (second), state);
}

TEST (FactoryPresets, EmbeddedFilesHaveTheirSizesAndRestoreTheirValues)
{
    // chorusLevel, chorusEQ, delayMix, delayTime, delayFeedback, reverbType, reverbSize,
    // reverbDecay, reverbDampen, preDelay, highPass, lowPass, width, reverbMix
    const struct { int size; int textLength; std::array<float, 14> values; } expected[] = {
        // Ambient Wash stores width as 99.99999237060547, which snaps to 100.
        { 730, 585, { 56, 76, 42, 303, 46, 1, 80, 76, 30, 0, 140, 10, 100, 100 } },
        { 727, 582, { 0, 8, 18, 167, 24, 2, 40, 15, 20, 10.60000038146973f, 50, 10, 36, 16 } },
        { 730, 585, { 31, 62, 18, 348, 56, 0, 87, 72, 57, 8.800000190734863f, 300, 10, 36, 21 } },
        { 743, 598, { 88, 58, 31, 348, 72, 0, 87, 60, 25, 16.60000038146973f, 160, 8.300000190734863f, 150, 0 } },
    };

    const auto& presets = FactoryPresetInstaller::factoryPresets();
    // The installer must ship exactly as many presets as there are rows here.
    ASSERT_EQ (presets.size(), std::size (expected));
    for (size_t p = 0; p < presets.size(); ++p)
    {
        const auto& preset = presets[p];
        SCOPED_TRACE (preset.displayName);
        ASSERT_EQ (preset.size, expected[p].size);
        // Every file carries the same fixed 32-character id at offset 8.
        EXPECT_EQ (std::memcmp (preset.data + 8, "ABCDEF019182FAEB467267744C6D5276", 32), 0);

        // The layout of the file: the component chunk at 48, then the chunk
        // list, whose one entry names that chunk.
        const auto chunkSize = (size_t) preset.size - 76;
        const auto* list = preset.data + 48 + chunkSize;
        // The 64-bit field at 40 holds the list's offset, size − 28, because 48 + (size − 76) =
        // size − 28.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (preset.data + 40), (juce::uint64) preset.size - 28);
        EXPECT_EQ (std::memcmp (list, "List", 4), 0);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (list + 4), 1u);
        EXPECT_EQ (std::memcmp (list + 8, "Comp", 4), 0);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (list + 12), 48u);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (list + 20), chunkSize);

        // The whole component chunk goes to the processor; the wrapper's block after the blob is ignored.
        const juce::MemoryBlock chunk (preset.data + 48, chunkSize);
        LumaireVerbProcessor processor;
        // For the first file, the chunk is 654 bytes but the blob is 585 + 9 = 594. The processor
        // must ignore the 60 bytes after the blob.
        restore (processor, chunk);
        for (size_t i = 0; i < 14; ++i)
            EXPECT_EQ (valueOf (processor, parameterTable[i].id), expected[p].values[i]) << parameterTable[i].id;

        // The chunk starts with the state blob, which the preset reader finds.
        const auto blob = VstPresetFile::stateBlob (preset.data, (size_t) preset.size);
        // The reader returns exactly the blob: the text length plus the 9 framing bytes.
        ASSERT_EQ (blob.getSize(), (size_t) expected[p].textLength + 9);
        EXPECT_EQ (std::memcmp (chunk.getData(), blob.getData(), blob.getSize()), 0);

        // Saving those values again gives the embedded blob: the files agree with the processor.
        EXPECT_EQ (saved (processor), blob);
    }
}

TEST (PluginState, UserPresetFileIsTheDocumentWithCrLfAndNoByteOrderMark)
{
    LumaireVerbProcessor processor;
    const auto file = juce::File::createTempFile (".preset");
    // Writes the current parameters, all at their defaults in a new processor.
    ASSERT_TRUE (PresetLibrary::writeUserPresetFile (processor.parameters, file));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // The file is removed right after reading and before the checks.
    file.deleteFile();

    // rfind with position 0 is a starts-with check. Offset 0 rules out a byte order mark and also
    // pins the declaration, the blank line and the CR LF endings.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters>\r\n", 0), 0u) << text;
    // Children are indented by two spaces on CR LF lines.
    EXPECT_NE (text.find ("\r\n  <PARAM id=\"chorusEQ\" value=\"50.0\"/>\r\n"), std::string::npos);
    // The last 15 characters are the 13-character closing tag plus CR LF.
    EXPECT_EQ (text.substr (text.size() - 15), "</Parameters>\r\n");
    // A blank line ended with LF alone would show as "\n\n". With CR LF, a blank line appears as
    // "\r\n\r\n" and has no such pair.
    EXPECT_EQ (text.find ("\n\n"), std::string::npos) << "every line ends with CR LF";
}
