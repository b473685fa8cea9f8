// lumaire-editor-snapshot: builds the processor and its editor without a host
// and writes what a user would see as PNG files: the default window and the
// preset column open with a factory preset loaded, each also drawn at 125,
// 150 and 200 % (as on a scaled desktop, in a host's own scale or with the
// user's zoom), and a changed setting.

#include "LumaireVerbProcessor.h"
#include "PluginState.h"
#include "PresetLibrary.h"
#include "SMPresetPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool writePng (juce::Component& editor, float scale, const juce::File& file)
{
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const bool written = out.openedOk() && png.writeImageToStream (image, out);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << " ("
              << image.getWidth() << " x " << image.getHeight() << ")" << std::endl;
    return written;
}

void clickPresetsButton (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "PRESETS")
            button->onClick();
}

void loadPreset (juce::Component& editor, const juce::String& name)
{
    for (auto* child : editor.getChildren())
        if (auto* panel = dynamic_cast<SMPresetPanel*> (child))
            for (int row = 0; row < panel->getRows().size(); ++row)
                if (panel->getRows()[row].name == name)
                    panel->loadRow (row);
}

void setParameter (LumaireVerbProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The window at 100 % and at each larger scale, "<name>.png" and
// "<name>-125.png" and so on.
bool writePngsAtEveryScale (juce::Component& editor, const juce::File& outputFolder, const juce::String& name)
{
    bool ok = writePng (editor, 1.0f, outputFolder.getChildFile (name + ".png"));
    for (const auto percent : { 125, 150, 200 })
        ok &= writePng (editor, (float) percent / 100.0f, outputFolder.getChildFile (name + "-" + juce::String (percent) + ".png"));
    return ok;
}

int run (const juce::File& outputFolder)
{
    outputFolder.createDirectory();

    LumaireVerbProcessor processor, defaults;
    PresetLibrary().saveUserPreset (processor.parameters, "My Default");

    bool ok = true;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ok &= writePngsAtEveryScale (*editor, outputFolder, "editor-default");
        clickPresetsButton (*editor);
        loadPreset (*editor, "Long Verb");
        ok &= writePngsAtEveryScale (*editor, outputFolder, "editor-presets");
    }

    PluginState::applyXml (processor.parameters, *PluginState::createDocument (defaults.parameters));

    setParameter (processor, "reverbType", 2.0f);
    setParameter (processor, "reverbDecay", 90.0f);
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ok &= writePng (*editor, 1.0f, outputFolder.getChildFile ("editor-dattorro-decay-90.png"));
    }
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const auto outputFolder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : juce::File::getCurrentWorkingDirectory();

    // The processor installs its factory presets under the home folder; a
    // home of the tool's own keeps the user's folders untouched and the
    // preset column the same on every machine.
    const auto home = juce::File::createTempFile ("lumaire-snapshot-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = run (outputFolder);
    }
    home.deleteRecursively();
    return result;
}
