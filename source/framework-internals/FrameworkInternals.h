#pragma once

// Where the plug-in's code leans on the framework's private insides. Each of
// these was written against one framework version and checked there; on any
// other version the build stops here, so that every place is looked at again
// before it is trusted. The build's own leans are in FrameworkInternals.cmake
// beside this file.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <type_traits>

// The version checked against is framework-version.txt beside this file,
// handed to every compile by the build.
static_assert (JUCE_MAJOR_VERSION == LUMAIRE_FRAMEWORK_VERSION_MAJOR && JUCE_MINOR_VERSION == LUMAIRE_FRAMEWORK_VERSION_MINOR
                   && JUCE_BUILDNUMBER == LUMAIRE_FRAMEWORK_VERSION_PATCH,
               "The framework's private insides used below were checked against the version in "
               "source/framework-internals/framework-version.txt only");

// Declared by the framework in a header of its plug-in wrappers that cannot
// be included on its own (see 3 below).
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace FrameworkInternals
{
// 1. The parameter tree privately listens to its own state tree and, on each
//    change there, compares the tree's value with the parameter's live value.
//    A writer that already set the live value passes this listener as the
//    one to exclude, which only an explicit cast to the private base reaches.
inline juce::ValueTree::Listener* parameterTreeSelfListener (juce::AudioProcessorValueTreeState& tree)
{
    static_assert (std::is_base_of_v<juce::ValueTree::Listener, juce::AudioProcessorValueTreeState>);
    return (juce::ValueTree::Listener*) &tree;
}

// 2. The framework's Linux message loop tells a listener of this internal
//    interface when its file descriptors change, which is how a host's own
//    run loop (CLAP's fd support) can serve them instead of a thread of ours.
using LinuxEventLoopListener = juce::LinuxEventLoopInternal::Listener;
using LinuxEventLoop = juce::LinuxEventLoopInternal;

// 3. Dispatches one message of the framework's queue, if one is waiting, as
//    the framework's own plug-in wrappers do on Linux; false when none was.
inline bool dispatchNextPendingMessage()
{
    return juce::detail::dispatchNextMessageOnSystemQueue (true);
}

// 4. The framework's own X11 display connection, its lock and its table of X
//    functions, which its headers declare only where
//    JUCE_GUI_BASICS_INCLUDE_XHEADERS is defined: X11Window.cpp beside this
//    file is the one place that uses them, and includes this header for the
//    version check.

// 5. The framework's plug-in message thread (juce::detail::MessageThread) and
//    the loop through which a host's UI thread takes its place
//    (juce::detail::HostDrivenEventLoop), as its own LV2 wrapper uses them:
//    PluginMessageThread.cpp beside this file is the one place that
//    includes their header.
} // namespace FrameworkInternals
