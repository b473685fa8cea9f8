// A preset file as the preset browser reads it: whatever bytes lie in a user
// preset (".preset") or a factory preset file (".vstpreset") in its folder,
// read and applied to the parameters as a click on the row does.

#include "FuzzHost.h"
#include "PresetFiles.h"
#include "SMPresetPanel.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct Browser
{
    Browser()
    {
        folder.createDirectory();
        panel.init (FuzzHost::get().processor().parameters, folder, {});
    }

    ~Browser() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lumaire-fuzz-presets", "");
    SMPresetPanel panel;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Browser browser;

    // One file read both ways: the readers do not look at the extension.
    const auto file = browser.folder.getChildFile ("Fuzz.preset");
    if (! file.replaceWithData (data, size))
        FuzzHost::fail ("the preset folder cannot be written");

    const auto userText = PresetFiles::readUserPreset (file);
    if (userText)
        browser.panel.applyXml (*userText);
    FuzzHost::checkRestoredState (FuzzHost::get().processor());

    // A document that both readers give alike would only be applied again.
    const auto factoryText = PresetFiles::readFactoryPreset (file);
    if (factoryText && factoryText != userText)
    {
        browser.panel.applyXml (*factoryText);
        FuzzHost::checkRestoredState (FuzzHost::get().processor());
    }
    return 0;
}
