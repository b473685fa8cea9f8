#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the keyboard back to the host once no text field of the editor is
// being typed into. A click anywhere in the editor takes the window system's
// keyboard focus into the plug-in's window (the framework does so for any
// click); left there, the host's own keys (its transport, its shortcuts)
// would stop working until the user clicked into the host again. Message
// thread only.
class HostKeyboardFocus final : private juce::FocusChangeListener
{
public:
    explicit HostKeyboardFocus (juce::Component& editor);
    ~HostKeyboardFocus() override;

private:
    void globalFocusChanged (juce::Component* focused) override;
    bool isTypingInto (juce::Component* focused) const;

    juce::Component& editor;

    JUCE_DECLARE_NON_COPYABLE (HostKeyboardFocus)
};
