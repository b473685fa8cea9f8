/*
 * Checks that the factory presets built into the plug-in are written as .vstpreset files into a
 * folder. Only missing files are written: user edits and entries already holding a preset's name
 * are left alone. The folder path is created as needed, and the installer gives up quietly when it
 * cannot create it. The last test checks that constructing a processor fills both the factory
 * folder and the browser preset folder under HOME.
 */
#include "FactoryPresetInstaller.h"
#include "LumaireVerbProcessor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// True only for a regular file whose bytes equal the embedded preset data exactly.
bool holdsPreset (const juce::File& file, const FactoryPresetInstaller::FactoryPreset& preset)
{
    return file.existsAsFile() && contentsOf (file) == juce::MemoryBlock (preset.data, (size_t) preset.size);
}
} // namespace

TEST (FactoryPresetInstaller, WritesMissingFilesAndLeavesWhatExists)
{
    TemporaryFolder temp;
    const auto target = temp.folder.getChildFile ("nested/Lumaire Verb");
    target.createDirectory();
    // A user-edited preset and a directory holding another preset's name must both survive the
    // install.
    target.getChildFile ("Long Verb.vstpreset").replaceWithText ("edited by the user");
    target.getChildFile ("Sheltering Sky.vstpreset").createDirectory();

    FactoryPresetInstaller::installMissingPresetsInto (target);

    const auto& presets = FactoryPresetInstaller::factoryPresets();
    EXPECT_TRUE (holdsPreset (target.getChildFile ("Ambient Wash.vstpreset"), presets[0]));
    EXPECT_TRUE (holdsPreset (target.getChildFile ("Guitar Starting Point.vstpreset"), presets[1]));
    EXPECT_EQ (target.getChildFile ("Long Verb.vstpreset").loadFileAsString(), "edited by the user");
    EXPECT_TRUE (target.getChildFile ("Sheltering Sky.vstpreset").isDirectory());
    // Four entries: the two presets written plus the two left as they were.
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 4);
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no temporary file is left behind";
}

TEST (FactoryPresetInstaller, CreatesTheFolderAndIgnoresOneItCannotCreate)
{
    TemporaryFolder temp;
    const auto fresh = temp.folder.getChildFile ("a/b/c");
    FactoryPresetInstaller::installMissingPresetsInto (fresh);
    // All four factory presets are written, with the folders a, b and c created on the way.
    EXPECT_EQ (fresh.getNumberOfChildFiles (juce::File::findFiles), 4);

    // A file stands where a parent folder should be; the install must return without error and
    // leave the file's text untouched.
    const auto blocker = temp.folder.getChildFile ("not-a-folder");
    blocker.replaceWithText ("a file where a folder should be");
    FactoryPresetInstaller::installMissingPresetsInto (blocker.getChildFile ("Lumaire Verb"));
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
}

TEST (FactoryPresetInstaller, EveryNewProcessorFillsBothPresetFolders)
{
    // The test runner points HOME at a private folder.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto factory = home.getChildFile (".config/Audio/Presets/Farrowgate Plugins/Lumaire Verb");
    const auto browser = home.getChildFile (".vst3/presets/Farrowgate Plugins/Lumaire Verb");
    EXPECT_EQ (FactoryPresetInstaller::factoryPresetFolder(), factory);
    EXPECT_EQ (FactoryPresetInstaller::browserPresetFolder(), browser);

    // Removing the whole factory folder and one browser file sets up both cases a new processor
    // must repair.
    factory.deleteRecursively();
    browser.getChildFile ("Ambient Wash.vstpreset").deleteFile();

    LumaireVerbProcessor processor;

    for (const auto& preset : FactoryPresetInstaller::factoryPresets())
    {
        const auto name = preset.displayName + ".vstpreset";
        EXPECT_TRUE (holdsPreset (factory.getChildFile (name), preset)) << name;
        EXPECT_TRUE (holdsPreset (browser.getChildFile (name), preset)) << name;
    }
}
