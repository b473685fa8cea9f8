// The framework declares its plug-in message thread and host-driven loop in
// a header of its plug-in wrappers that needs the X headers' declarations
// (XWindowSystem), which only a file that defines
// JUCE_GUI_BASICS_INCLUDE_XHEADERS sees.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "PluginMessageThread.h"

#include "FrameworkInternals.h"
#include "X11Window.h"

// It declares the dispatch function once more, as FrameworkInternals.h does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wredundant-decls"
#include <juce_audio_plugin_client/detail/juce_LinuxMessageThread.h>
#pragma GCC diagnostic pop

struct PluginMessageThread::WhileNoEditor::Thread
{
    juce::SharedResourcePointer<juce::detail::MessageThread> messageThread;
};

PluginMessageThread::WhileNoEditor::WhileNoEditor() : thread (std::make_unique<Thread>()) {}
PluginMessageThread::WhileNoEditor::~WhileNoEditor() = default;

struct PluginMessageThread::HostDriven::Loop
{
    juce::SharedResourcePointer<juce::detail::HostDrivenEventLoop> hostDriven;
};

PluginMessageThread::HostDriven::HostDriven() : loop (std::make_unique<Loop>()) {}
PluginMessageThread::HostDriven::~HostDriven() = default;

void PluginMessageThread::HostDriven::dispatchPendingMessages()
{
    constexpr int maxMessages = 64;

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    for (int i = 0; i < maxMessages; ++i)
        if (! FrameworkInternals::dispatchNextPendingMessage())
            break;
    X11Window::dispatchEventsAlreadyRead();
}
