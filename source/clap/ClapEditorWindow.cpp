#include "ClapEditorWindow.h"

#include "X11Window.h"

namespace
{
// A host's toolkit counts in the same units for every window it makes, so
// the next editor in this process starts with what the last one learned and
// opens at its size straight away.
double unitsLearnedInThisProcess = 1.0;

// How long the host's window must keep one size before it counts as the
// host's answer, and how long the window is watched after the host was told
// a size.
constexpr juce::uint32 settledAfterMs = 100;
constexpr juce::uint32 watchedForMs = 3000;
} // namespace

ClapEditorWindow::ClapEditorWindow (juce::AudioProcessor& processor, std::function<bool (int, int)> onResized)
    : editor (processor.createEditorIfNeeded()),
      onEditorResized (std::move (onResized))
{
    setOpaque (true);
    hostUnits.set (unitsLearnedInThisProcess);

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

juce::Point<int> ClapEditorWindow::getHostSize() const
{
    return hostUnits.toHost (getPhysicalSize().getBottomRight());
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

    askHostForEditorSize();
}

void ClapEditorWindow::askHostForEditorSize()
{
    const auto size = getHostSize();
    if (onEditorResized != nullptr && onEditorResized (size.x, size.y))
        hostWasToldSize();
}

void ClapEditorWindow::hostWasToldSize()
{
    watchedSize = ToldSize { getHostSize(), juce::Time::getMillisecondCounter(), {} };
}

// The host's window is watched for a while after every size it was told,
// not only until its first settled answer: a toolkit that rescales its own
// windows (Qt, when the desktop's scale changes) may resize it once more a
// moment later.
void ClapEditorWindow::followHostWindow()
{
    auto* peer = getPeer();
    if (! watchedSize.has_value() || peer == nullptr)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    if (now - watchedSize->toldAtMs > watchedForMs)
    {
        watchedSize.reset();
        return;
    }

    const auto shown = X11Window (*peer).parentSize();
    if (! shown.has_value())
        return;

    if (shown != watchedSize->seen)
    {
        watchedSize->seen = shown;
        watchedSize->seenAtMs = now;
        watchedSize->judged = false;
        return;
    }
    if (watchedSize->judged || now - watchedSize->seenAtMs < settledAfterMs)
        return;

    watchedSize->judged = true;
    if (hostUnits.learn (watchedSize->size, *shown))
    {
        unitsLearnedInThisProcess = hostUnits.get();
        askHostForEditorSize();
    }
}
