#include "ClapEditorWindow.h"

#include "X11Window.h"

ClapEditorWindow::ClapEditorWindow (juce::AudioProcessor& processor, std::function<void (int, int)> onResized)
    : editor (processor.createEditorIfNeeded()),
      onEditorResized (std::move (onResized))
{
    setOpaque (true);

    if (editor == nullptr)
        return;

    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    fitToEditor();
}

ClapEditorWindow::~ClapEditorWindow()
{
    // The editor tells the processor that it goes; the processor outlives this window.
    editor.reset();
}

bool ClapEditorWindow::embedInto (unsigned long x11Window)
{
    if (editor == nullptr || x11Window == 0)
        return false;

    addToDesktop (0, reinterpret_cast<void*> (x11Window));
    setVisible (true);
    return isOnDesktop();
}

void ClapEditorWindow::setEditorScale (float scale)
{
    if (editor != nullptr)
        editor->setScaleFactor (scale);
}

juce::Rectangle<int> ClapEditorWindow::getSizeToContainEditor() const
{
    return editor != nullptr ? getLocalArea (editor.get(), editor->getLocalBounds()).withZeroOrigin() : juce::Rectangle<int>();
}

juce::Rectangle<int> ClapEditorWindow::getPhysicalSize() const
{
    const auto desktopScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    return (getSizeToContainEditor().toFloat() * desktopScale).getSmallestIntegerContainer();
}

void ClapEditorWindow::fitToEditor()
{
    setBounds (getSizeToContainEditor());
}

void ClapEditorWindow::childBoundsChanged (juce::Component*)
{
    if (getSizeToContainEditor() == getLocalBounds())
        return;

    fitToEditor();

    // The window has its new size before the host enlarges the space around
    // it, so the host's own background never shows where the editor will be.
    if (auto* peer = getPeer())
        X11Window (*peer).flush();

    if (onEditorResized != nullptr)
    {
        const auto size = getPhysicalSize();
        onEditorResized (size.getWidth(), size.getHeight());
    }
}
