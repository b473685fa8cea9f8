#include "BinaryData.h"
#include "LumaireVerbProcessor.h"
#include "PresetLibrary.h"
#include "ProcessorHarness.h"
#include "TemporaryFolder.h"
#include "VstPresetFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
using harness::parameterValues;
using harness::setParameter;

// A library on a folder of its own.
struct LibraryFolder : TemporaryFolder
{
    PresetLibrary library { folder };
};
} // namespace

// The embedded document, applied as the browser applies it, sets the values
// a host gets when it restores the file's state blob: the renderer's road
// and the hosts' give the same preset.
TEST (PresetLibrary, EmbeddedFactoryPresetsSetWhatTheirStateBlobRestores)
{
    for (const auto& preset : PresetLibrary::factoryPresets())
    {
        SCOPED_TRACE (preset.displayName);
        LumaireVerbProcessor restored, loaded;
        const auto blob = VstPresetFile::stateBlob (preset.data, (size_t) preset.size);
        ASSERT_FALSE (blob.isEmpty());
        restored.setStateInformation (blob.getData(), (int) blob.getSize());

        setParameter (loaded, "reverbMix", 3.0f); // so that the load must change something
        ASSERT_TRUE (PresetLibrary::loadEmbeddedFactoryPreset (loaded.parameters, preset.displayName));
        EXPECT_EQ (parameterValues (loaded), parameterValues (restored));
    }
    LumaireVerbProcessor processor;
    EXPECT_FALSE (PresetLibrary::loadEmbeddedFactoryPreset (processor.parameters, "long verb"));
}

// What each road reads when the folder holds an edited "Long Verb" (reverb
// mix 77) and a user preset (reverb mix 12): the browser's factory row and a
// load by path take the folder's file, the embedded road ignores it.
TEST (PresetLibrary, EachRoadReadsItsOwnSource)
{
    LibraryFolder f;
    LumaireVerbProcessor editor;
    setParameter (editor, "reverbMix", 77.0f);
    ASSERT_TRUE (PresetLibrary::writeUserPresetFile (editor.parameters, f.folder.getChildFile ("edited.preset")));
    const auto editedText = f.folder.getChildFile ("edited.preset").loadFileAsString();
    // A factory file holds its document somewhere after a header, ended by a zero byte.
    juce::MemoryBlock factoryFile ("VST3 header ", 12);
    factoryFile.append (editedText.toRawUTF8(), editedText.getNumBytesAsUTF8());
    factoryFile.append ("\0trailing", 9);
    const auto longVerbFile = f.write ("Long Verb.vstpreset", factoryFile.getData(), factoryFile.getSize());
    setParameter (editor, "reverbMix", 12.0f);
    ASSERT_EQ (f.library.saveUserPreset (editor.parameters, "Mine"), PresetLibrary::SaveResult::saved);
    const auto mine = f.folder.getChildFile ("Mine.preset");

    const struct
    {
        const char* road;
        std::function<bool (juce::AudioProcessorValueTreeState&)> load;
        float reverbMix;
    } cases[] = {
        { "factory row", [&] (auto& tree) { return f.library.loadFactoryPreset (tree, "Long Verb"); }, 77.0f },
        { "factory file by path", [&] (auto& tree) { return PresetLibrary::loadPresetFile (tree, longVerbFile); }, 77.0f },
        { "embedded factory preset", [] (auto& tree) { return PresetLibrary::loadEmbeddedFactoryPreset (tree, "Long Verb"); }, 21.0f },
        { "factory row without its file", [&] (auto& tree) { return f.library.loadFactoryPreset (tree, "Sheltering Sky"); }, 0.0f },
        { "user row", [&] (auto& tree) { return f.library.loadUserPreset (tree, "Mine"); }, 12.0f },
        { "user file by path", [&] (auto& tree) { return PresetLibrary::loadPresetFile (tree, mine); }, 12.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.road);
        LumaireVerbProcessor processor;
        setParameter (processor, "reverbMix", 50.0f);
        EXPECT_TRUE (c.load (processor.parameters));
        EXPECT_EQ (processor.parameters.getRawParameterValue ("reverbMix")->load(), c.reverbMix);
    }

    LumaireVerbProcessor untouched, defaults;
    EXPECT_FALSE (f.library.loadUserPreset (untouched.parameters, "Missing"));
    EXPECT_FALSE (PresetLibrary::loadPresetFile (untouched.parameters, f.folder.getChildFile ("Missing.vstpreset")));
    EXPECT_EQ (parameterValues (untouched), parameterValues (defaults));
}

// What a preset-discovery client enumerates: the factory presets with their
// embedded data, and the user presets with the paths it can load them by.
TEST (PresetLibrary, ListsFactoryPresetsWithTheirDataAndUserPresetsWithTheirPaths)
{
    EXPECT_EQ (PresetLibrary::factoryPresetNames(),
               juce::StringArray ({ "Ambient Wash", "Guitar Starting Point", "Long Verb", "Sheltering Sky" }));
    EXPECT_EQ (PresetLibrary::factoryPresets()[2].data, BinaryData::Long_Verb_vstpreset);

    LibraryFolder f;
    EXPECT_TRUE (f.library.userPresets().empty());
    LumaireVerbProcessor processor;
    for (const auto* name : { "One", "x.y" })
        ASSERT_EQ (f.library.saveUserPreset (processor.parameters, name), PresetLibrary::SaveResult::saved);
    f.write ("notes.txt", "text", 4);
    f.folder.getChildFile ("Folder.preset").createDirectory();

    std::map<juce::String, juce::File> listed;
    for (const auto& preset : f.library.userPresets())
        listed[preset.name] = preset.file;
    const std::map<juce::String, juce::File> expected { { "One", f.folder.getChildFile ("One.preset") },
                                                        { "x.y", f.folder.getChildFile ("x.y.preset") } };
    EXPECT_EQ (listed, expected);

    EXPECT_TRUE (PresetLibrary (f.folder.getChildFile ("absent")).userPresets().empty());
}

TEST (PresetLibrary, SavingRefusesUnsafeNamesAndCreatesTheFolder)
{
    LibraryFolder f;
    LumaireVerbProcessor processor;
    for (const auto* name : { "", "   ", "../Escape", "a/b", ".hidden" })
        EXPECT_EQ (f.library.saveUserPreset (processor.parameters, name), PresetLibrary::SaveResult::refusedName) << name;

    const PresetLibrary nested (f.folder.getChildFile ("new").getChildFile ("folder"));
    EXPECT_EQ (nested.saveUserPreset (processor.parameters, "Kept"), PresetLibrary::SaveResult::saved);
    EXPECT_TRUE (nested.getFolder().getChildFile ("Kept.preset").existsAsFile());
}

// What a host's preset indexer is told holds a preset: exactly the files that
// loadPresetFile would apply a document from.
TEST (PresetLibrary, HoldsPresetOnlyWhereALoadWouldApplyOne)
{
    const LibraryFolder f;
    const auto& embedded = PresetLibrary::factoryPresets()[2];
    const juce::String userDocument = "<?xml version=\"1.0\"?>\n<Parameters><PARAM id=\"width\" value=\"-40.0\"/></Parameters>";
    const struct
    {
        const char* name;
        juce::String text; // empty: the embedded factory file's bytes
        bool holdsPreset;
    } cases[] = {
        { "Long Verb.vstpreset", {}, true },
        { "Saved.preset", userDocument, true },
        { "Lower case root.preset", userDocument.replace ("Parameters", "parameters"), true },
        { "Other root.preset", "<?xml version=\"1.0\"?>\n<Settings/>", false },
        { "Not XML.preset", "<html>nothing for the plug-in", false },
        { "Empty.preset", " ", false },
        { "Text without a document.vstpreset", "VST3 and nothing else", false },
    };
    for (const auto& c : cases)
    {
        const auto file = c.text.isEmpty() ? f.write (c.name, embedded.data, (size_t) embedded.size)
                                           : f.write (c.name, c.text.toRawUTF8(), c.text.getNumBytesAsUTF8());
        EXPECT_EQ (PresetLibrary::holdsPreset (file), c.holdsPreset) << c.name;

        LumaireVerbProcessor processor;
        const auto before = parameterValues (processor);
        PresetLibrary::loadPresetFile (processor.parameters, file);
        EXPECT_EQ (parameterValues (processor) != before, c.holdsPreset) << c.name << ": the load agrees";
    }
    EXPECT_FALSE (PresetLibrary::holdsPreset (f.folder)) << "a folder";
    EXPECT_FALSE (PresetLibrary::holdsPreset (f.folder.getChildFile ("Missing.preset")));
}
