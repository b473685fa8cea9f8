// lumaire-editor-layout: builds the editor without a host and writes, as a
// shell file for the host scenarios (tests/hosts), where its controls lie and
// the colours it fills with, read from the editor itself: its size with and
// without the preset column, the PRESETS toggle, two knobs and a value box,
// the preset browser's rows, name field and SAVE button. A control moved in
// the editor moves in the scenarios with it.
//   lumaire-editor-layout OUTPUT.sh

#include "LumaireVerbProcessor.h"
#include "PresetLibrary.h"
#include "SMKnob.h"
#include "SMPresetPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Walks the tree depth first: each child is tested before its own children, and the first match in
// that order wins, so the parent itself is never tested. An empty `matches` accepts any component
// of Type.
template <typename Type>
Type* findChild (juce::Component& parent, std::function<bool (Type&)> matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && (! matches || matches (*typed)))
            return typed;
        if (auto* found = findChild<Type> (*child, matches))
            return found;
    }
    return nullptr;
}

// Gathers the shell text line by line in `text`. Every position is taken in `editor`'s
// coordinates, so `editor` has to outlive the Layout.
struct Layout
{
    juce::Component& editor;
    juce::String text;

    juce::Rectangle<int> boundsOf (juce::Component& component) const
    {
        // The component's own bounds are mapped up through its parents into the editor's space, so
        // a label nested inside a slider comes out in the same coordinates as a top-level button.
        return editor.getLocalArea (&component, component.getLocalBounds());
    }

    void line (const juce::String& name, juce::Array<int> values, const juce::String& comment = {})
    {
        juce::StringArray numbers;
        for (auto value : values)
            numbers.add (juce::String (value));
        // One value is written bare and several as a shell array. For example, area with {10, 20,
        // 30, 40} writes NAME=(10 20 30 40), while a single width of 600 writes NAME=600.
        text << name << "=" << (values.size() > 1 ? "(" + numbers.joinIntoString (" ") + ")" : numbers[0])
             << (comment.isEmpty() ? "" : " # " + comment) << "\n";
    }

    void point (const juce::String& name, juce::Point<int> at, const juce::String& comment = {})
    {
        line (name, { at.x, at.y }, comment);
    }

    void area (const juce::String& name, juce::Rectangle<int> r, const juce::String& comment = {})
    {
        line (name, { r.getX(), r.getY(), r.getWidth(), r.getHeight() }, comment);
    }

    void colour (const juce::String& name, juce::Point<int> at)
    {
        // A fresh snapshot of the whole editor is rendered at scale 1 on each call, so the colour
        // reflects the editor's state at that moment, such as after the preset column has opened.
        // toDisplayString(false) gives the hex colour without alpha.
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        text << name << "=" << image.getPixelAt (at.x, at.y).toDisplayString (false) << "\n";
    }
};

SMKnob& knob (juce::Component& editor, const juce::String& parameterId)
{
    // findChildWithID looks only at the editor's direct children, so each knob has to sit directly
    // on the editor with its parameter ID as its component ID.
    auto* found = dynamic_cast<SMKnob*> (editor.findChildWithID (parameterId));
    if (found == nullptr)
        throw std::runtime_error ("no knob for " + parameterId.toStdString());
    return *found;
}

// A knob's dial: the slider without its value box below.
juce::Rectangle<int> dialOf (Layout& layout, SMKnob& k)
{
    auto slider = layout.boundsOf (k.slider);
    auto* valueBox = findChild<juce::Label> (k.slider);
    // The slider's rectangle is cut at the top of its value box, so the centre lands on the dial
    // and not on the number under it. A slider without a box keeps its full bounds.
    return valueBox != nullptr ? slider.withBottom (layout.boundsOf (*valueBox).getY()) : slider;
}

juce::Point<int> valueBoxOf (Layout& layout, SMKnob& k)
{
    auto* valueBox = findChild<juce::Label> (k.slider);
    if (valueBox == nullptr)
        throw std::runtime_error ("a knob without a value box");
    return layout.boundsOf (*valueBox).getCentre();
}

juce::TextButton& button (juce::Component& parent, const juce::String& text)
{
    // The first TextButton in depth-first order whose text equals `text` is returned. A button
    // with the same text deeper in the tree is never reached.
    auto* found = findChild<juce::TextButton> (parent, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    if (found == nullptr)
        throw std::runtime_error ("no button " + text.toStdString());
    return *found;
}

juce::String describe (LumaireVerbProcessor& processor)
{
    // The editor is owned here and destroyed when describe returns, after every position has been
    // measured.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    Layout layout { *editor, {} };
    // The size is kept before PRESETS is clicked, because the click widens the editor.
    const auto closed = editor->getLocalBounds();

    layout.text << "# Where things lie on the plug-in's editor (its own coordinates at scale 1)\n"
                   "# and the colours it fills with, for the scenarios that click into it and\n"
                   "# judge its pictures. Written by lumaire-editor-layout from the editor\n"
                   "# itself; sourced by harness.sh.\n\n";
    layout.line ("EDITOR_WIDTH", { closed.getWidth() });
    layout.line ("EDITOR_HEIGHT", { closed.getHeight() });
    auto& presets = button (*editor, "PRESETS");
    layout.point ("EDITOR_PRESETS_TOGGLE", layout.boundsOf (presets).getCentre());

    auto& level = knob (*editor, "chorusLevel");
    auto& decay = knob (*editor, "reverbDecay");
    layout.point ("EDITOR_CHORUS_LEVEL_KNOB", dialOf (layout, level).getCentre());
    layout.point ("EDITOR_DECAY_KNOB", dialOf (layout, decay).getCentre());
    layout.point ("EDITOR_DECAY_VALUE", valueBoxOf (layout, decay), "the value under the knob, which takes a typed number");
    layout.area ("EDITOR_DECAY_DIAL", dialOf (layout, decay), "x y width height: the knob above its value");

    // The REVERB section's knobs, which every factory preset sets differently.
    juce::Rectangle<int> reverbKnobs;
    // The first knob seeds the rectangle and each later one widens it to the union. A missing ID
    // throws through knob().
    for (const auto* id : { "reverbSize", "reverbDecay", "reverbDampen", "preDelay", "highPass", "lowPass", "width", "reverbMix" })
        reverbKnobs = reverbKnobs.isEmpty() ? layout.boundsOf (knob (*editor, id))
                                            : reverbKnobs.getUnion (layout.boundsOf (knob (*editor, id)));
    layout.area ("EDITOR_REVERB_SECTION", reverbKnobs, "x y width height: the REVERB section's knobs");
    // The background is sampled 5 pixels in from the left edge at half height. For a 400-high
    // editor that is the point (5, 200).
    layout.colour ("EDITOR_BACKGROUND", { 5, closed.getHeight() / 2 });

    // The toggle's handler is called directly, without a mouse event, to open the preset column.
    // The width read next is the wider one.
    presets.onClick();
    layout.line ("EDITOR_WIDTH_WITH_PRESETS", { editor->getWidth() }, "with the preset column open");

    // The panel is searched only after the click, since its list and name field are what the
    // column shows.
    auto* panel = findChild<SMPresetPanel> (*editor);
    auto* list = panel != nullptr ? findChild<juce::ListBox> (*panel) : nullptr;
    auto* nameField = panel != nullptr ? findChild<juce::TextEditor> (*panel) : nullptr;
    if (list == nullptr || nameField == nullptr)
        throw std::runtime_error ("no preset column");

    const auto listArea = layout.boundsOf (*list);
    // A row's centre is measured from the list's top with no scroll offset taken into account. For
    // example, row 2 with a row height of 24 in a list starting at y 100 gives y = 100 + 48 + 12 =
    // 160. A name with no row throws.
    const auto rowCentre = [&] (const juce::String& name)
    {
        for (int row = 0; row < panel->getRows().size(); ++row)
            if (panel->getRows()[row].name == name)
                return juce::Point<int> (listArea.getCentreX(), listArea.getY() + row * list->getRowHeight() + list->getRowHeight() / 2);
        throw std::runtime_error ("no preset row " + name.toStdString());
    };
    layout.text << "# The preset column: the browser's rows, the name field and SAVE.\n";
    layout.point ("EDITOR_BROWSER_LONG_VERB", rowCentre ("Long Verb"));
    layout.point ("EDITOR_BROWSER_SHELTERING_SKY", rowCentre ("Sheltering Sky"));
    layout.area ("EDITOR_PRESET_LIST", listArea, "x y width height");
    layout.point ("EDITOR_PRESET_NAME_FIELD", layout.boundsOf (*nameField).getCentre());
    layout.point ("EDITOR_PRESET_SAVE_BUTTON", layout.boundsOf (button (*panel, "SAVE")).getCentre());
    // The point lies four row heights above the list's bottom. A list ending at 500 with 24-pixel
    // rows gives y = 404.
    const juce::Point<int> belowTheRows { listArea.getCentreX(), listArea.getBottom() - 4 * list->getRowHeight() };
    layout.point ("EDITOR_PRESET_COLUMN_EMPTY", belowTheRows, "a point of the column that shows only its background");
    layout.colour ("EDITOR_PRESET_COLUMN_BACKGROUND", belowTheRows);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The path is written relative to the temporary home that main sets up.
    layout.text << "# Where the browser keeps user presets, under the user's home folder.\n"
                << "EDITOR_PRESET_FOLDER_IN_HOME=\"" << PresetLibrary().getFolder().getRelativePathFrom (home) << "\"\n";
    return layout.text;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: lumaire-editor-layout OUTPUT.sh" << std::endl;
        return 2;
    }
    // A relative OUTPUT is resolved against the current directory.
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // The processor installs its factory presets under the home folder; a
    // home of the tool's own keeps the user's folders untouched and the
    // preset column the same on every machine.
    const auto home = juce::File::createTempFile ("lumaire-layout-home");
    // createTempFile only picks an unused name, so the directory is created here.
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Unsetting XDG_CONFIG_HOME leaves HOME as the only base for configuration paths.
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    try
    {
        // The JUCE initialiser and the processor live inside the try block, so both are torn down
        // before the temporary home is deleted.
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        LumaireVerbProcessor processor;
        const auto text = describe (processor);
        // The text is written as plain 8-bit text without a byte-order mark and with "\n" line
        // ends. A failed write makes the exit status 1.
        result = output.replaceWithText (text, false, false, "\n") ? 0 : 1;
        std::cout << (result == 0 ? "wrote " : "could not write ") << output.getFullPathName() << std::endl;
    }
    catch (const std::exception& e)
    {
        std::cerr << "lumaire-editor-layout: " << e.what() << std::endl;
        result = 1;
    }
    // The temporary home is removed whether describe succeeded or threw.
    home.deleteRecursively();
    return result;
}
