#include "Lv2EditorWindow.h"

#include "X11Window.h"

Lv2EditorWindow::Lv2EditorWindow (juce::AudioProcessor& processor, std::function<void (juce::Rectangle<int>)> onChanged)
    : editor (processor.createEditorIfNeeded()),
      onSizeChanged (std::move (onChanged))
{
    setOpaque (true);

    if (editor == nullptr)
        return;

    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    setBounds (getSizeToContainEditor());
}

Lv2EditorWindow::~Lv2EditorWindow()
{
    // The editor tells the processor that it goes; the processor outlives this window.
    editor.reset();
}

bool Lv2EditorWindow::embedInto (void* parentWindow)
{
    if (editor == nullptr || parentWindow == nullptr)
        return false;

    addToDesktop (0, parentWindow);
    setVisible (true);
    return isOnDesktop();
}

juce::Rectangle<int> Lv2EditorWindow::getSizeToContainEditor() const
{
    return editor != nullptr ? getLocalArea (editor.get(), editor->getLocalBounds()).withZeroOrigin() : juce::Rectangle<int>();
}

juce::Rectangle<int> Lv2EditorWindow::getSizeForHost() const
{
    const auto desktopScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    return (getSizeToContainEditor().toFloat() * desktopScale).getSmallestIntegerContainer();
}

void Lv2EditorWindow::childBoundsChanged (juce::Component*)
{
    if (getSizeToContainEditor() == getLocalBounds())
        return;

    setBounds (getSizeToContainEditor());

    // The window has its new size before the host enlarges the space around
    // it, so the host's own background never shows where the editor will be.
    if (auto* peer = getPeer())
        X11Window (*peer).flush();

    if (onSizeChanged != nullptr)
        onSizeChanged (getSizeForHost());
}
