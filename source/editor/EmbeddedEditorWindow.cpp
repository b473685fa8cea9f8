#include "EmbeddedEditorWindow.h"

#include "SMPalette.h"
#include "X11Window.h"

#include <cstdlib>
#include <dlfcn.h>

namespace
{
// A GTK 3 host (jalv.gtk3, or any host showing an X11 editor through suil's
// GTK 3 wrapper) counts every size it is named, and reads from the window's
// size hints, in its own logical pixels: the whole window scale GTK takes
// from GDK_SCALE or from the desktop's Gdk/WindowScalingFactor. Any other
// host starts at physical pixels, and its window shows otherwise if it does
// not.
double unitsOfTheHostsToolkit()
{
    auto* gtk = dlopen ("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (gtk == nullptr)
        return 1.0;
    dlclose (gtk);

    if (const auto* variable = std::getenv ("GDK_SCALE"); variable != nullptr && std::atoi (variable) >= 1)
        return std::atoi (variable);
    if (const auto setting = X11Window::desktopSetting ("Gdk/WindowScalingFactor"); setting.has_value() && *setting >= 1)
        return *setting;
    return 1.0;
}

// A host's toolkit counts in the same units for every window it makes, so
// the next editor in this process starts with what the last one learned and
// opens at its size straight away.
double unitsOfThisProcess()
{
    static const double guessed = unitsOfTheHostsToolkit();
    return guessed;
}
std::optional<double> unitsLearnedInThisProcess;

// How long the host's window must keep one size before it counts as the
// host's answer, and how long the window is watched after the host was told
// a size.
constexpr juce::uint32 settledAfterMs = 100;
constexpr juce::uint32 watchedForMs = 3000;
} // namespace

EmbeddedEditorWindow::EmbeddedEditorWindow (juce::AudioProcessor& processor, std::function<bool (int, int)> onResized)
    : editor (processor.createEditorIfNeeded()),
      onEditorResized (std::move (onResized))
{
    setOpaque (true);
    hostUnits.set (unitsLearnedInThisProcess.value_or (unitsOfThisProcess()));

    if (editor == nullptr)
        return;

    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    fitToEditor();
}

EmbeddedEditorWindow::~EmbeddedEditorWindow()
{
    cancelPendingUpdate();
    // The editor tells the processor that it goes; the processor outlives this window.
    editor.reset();
    // The editor's window goes before the frame around it.
    removeFromDesktop();
    X11Window::destroySizeStandIn (sizeStandIn);
    X11Window::destroyFrame (frame);
}

bool EmbeddedEditorWindow::embedInto (void* parentWindow)
{
    if (editor == nullptr || parentWindow == nullptr)
        return false;

    addToDesktop (0, parentWindow);
    setVisible (true);
    fitToEditor();
    return isOnDesktop();
}

// suil's GTK 3 wrapper resizes the window it is handed to the size it
// allocates, in GTK's logical pixels: on a scaled desktop the editor's own
// window would shrink to a part of itself at every resize. In Debian 13 it
// also keeps every window placed directly in its own from resizing itself,
// so the editor's window could not even take its size back; inside a frame
// of the editor's own it can.
void* EmbeddedEditorWindow::embedForHostThatSizesItsWindow (void* parentWindow)
{
    if (juce::approximatelyEqual (hostUnits.get(), 1.0))
        return embedInto (parentWindow) ? getWindowHandle() : nullptr;

    frame = X11Window::createFrame (parentWindow, sm::BG);
    sizeStandIn = X11Window::createSizeStandIn (parentWindow, getHostSize());
    if (frame == 0 || sizeStandIn == 0 || ! embedInto (reinterpret_cast<void*> (frame)))
        return nullptr;
    return reinterpret_cast<void*> (sizeStandIn);
}

void EmbeddedEditorWindow::paint (juce::Graphics& g)
{
    g.fillAll (sm::BG);
}

void EmbeddedEditorWindow::setEditorScale (float scale)
{
    if (editor != nullptr)
        editor->setScaleFactor (scale);
}

juce::Rectangle<int> EmbeddedEditorWindow::getSizeToContainEditor() const
{
    return editor != nullptr ? getLocalArea (editor.get(), editor->getLocalBounds()).withZeroOrigin() : juce::Rectangle<int>();
}

juce::Rectangle<int> EmbeddedEditorWindow::getPhysicalSize() const
{
    const auto desktopScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    return (getSizeToContainEditor().toFloat() * desktopScale).getSmallestIntegerContainer();
}

juce::Point<int> EmbeddedEditorWindow::getHostSize() const
{
    return hostUnits.toHost (getPhysicalSize().getBottomRight());
}

void EmbeddedEditorWindow::fitToEditor()
{
    setBounds (getSizeToContainEditor());
    if (sizeStandIn != 0)
        X11Window::resizeSizeStandIn (sizeStandIn, getHostSize());
    else if (auto* peer = getPeer())
        X11Window (*peer).setSizeHints (getHostSize());
}

void EmbeddedEditorWindow::childBoundsChanged (juce::Component*)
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

// A host may resize this window itself: suil's GTK 3 wrapper makes it the
// size it was named, which on a scaled desktop is the size in GTK's logical
// pixels, a part of the editor. The editor keeps its size; the window takes
// it back once the host's resize is through (the framework does not resize
// a window while it handles the window system's news of its size).
void EmbeddedEditorWindow::resized()
{
    if (editor != nullptr && getLocalBounds() != getSizeToContainEditor())
        triggerAsyncUpdate();
}

void EmbeddedEditorWindow::handleAsyncUpdate()
{
    if (getLocalBounds() == getSizeToContainEditor())
        return;

    fitToEditor();
    if (auto* peer = getPeer())
        X11Window (*peer).flush();
}

void EmbeddedEditorWindow::askHostForEditorSize()
{
    const auto size = getHostSize();
    if (onEditorResized != nullptr && onEditorResized (size.x, size.y))
        hostWasToldSize();
}

void EmbeddedEditorWindow::hostWasToldSize()
{
    watchedSize = ToldSize { getHostSize(), juce::Time::getMillisecondCounter(), {} };
}

// The host's window is watched for a while after every size it was told,
// not only until its first settled answer: a toolkit that rescales its own
// windows (Qt, when the desktop's scale changes) may resize it once more a
// moment later.
void EmbeddedEditorWindow::followHostWindow()
{
    auto* peer = getPeer();
    if (! watchedSize.has_value() || peer == nullptr || frame != 0)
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
        fitToEditor();
        askHostForEditorSize();
    }
}
