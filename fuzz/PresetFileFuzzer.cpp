// A preset file as the preset library reads it for the browser: whatever
// bytes lie in a user preset (".preset") or a factory preset file
// (".vstpreset") in its folder, read and applied to the parameters as a click
// on the row does.

#include "FuzzHost.h"
#include "PresetFiles.h"
#include "PresetLibrary.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct PresetFolder
{
    PresetFolder() { folder.createDirectory(); }
    ~PresetFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lumaire-fuzz-presets", "");
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static PresetFolder browser;
    auto& parameters = FuzzHost::get().processor().parameters;

    // One file read both ways: the readers do not look at the extension.
    const auto file = browser.folder.getChildFile ("Fuzz.preset");
    if (! file.replaceWithData (data, size))
        FuzzHost::fail ("the preset folder cannot be written");

    const auto userText = PresetFiles::readUserPreset (file);
    if (userText)
        PresetLibrary::applyDocument (parameters, *userText);
    FuzzHost::checkRestoredState (FuzzHost::get().processor());

    // A document that both readers give alike would only be applied again.
    const auto factoryText = PresetFiles::readFactoryPreset (file);
    if (factoryText && factoryText != userText)
    {
        PresetLibrary::applyDocument (parameters, *factoryText);
        FuzzHost::checkRestoredState (FuzzHost::get().processor());
    }
    return 0;
}
