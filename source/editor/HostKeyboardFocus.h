#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Keeps the window system's keyboard focus where the user needs it while the
// editor sits inside a host's window. Message thread only.
//
// A click anywhere in the editor takes the keyboard into the plug-in's window
// (the framework does so for any click); left there, the host's own keys (its
// transport, its shortcuts) would stop working until the user clicked into
// the host again, so the keyboard goes back to the host once no text field is
// being typed into.
//
// The same click also makes the window manager focus the host's top-level
// window, and some hosts' toolkits answer that by moving the keyboard to a
// window of their own inside it (GTK 2 does, in Ardour). Now and then that
// answer comes a moment after the editor took the keyboard, and the text
// field just clicked into loses it: the keys typed next reach the host, as
// its shortcuts. So after a click onto a text field, the keyboard is taken
// back once when it has gone elsewhere inside the host's window within a
// second; a click anywhere else, or the user's own move into the host's
// part of the window (the pointer then lies outside the editor), leaves it.
//
// The framework closes its pop-up menus (the reverb type's list, the zoom
// menu) the moment its windows no longer hold the keyboard, so the keyboard
// stays in the plug-in's window while one of them is open or opening, and
// goes back to the host when it closes.
class HostKeyboardFocus final : private juce::FocusChangeListener,
                                private juce::MouseListener
{
public:
    explicit HostKeyboardFocus (juce::Component& editor);
    ~HostKeyboardFocus() override;

private:
    void globalFocusChanged (juce::Component* focused) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool isTypingInto (juce::Component* focused) const;
    juce::TextEditor* textFieldUnderPointer() const;
    bool takeKeyboardBackFromHost();
    void giveKeyboardToHost();
    bool menuIsOpenOrOpening() const;
    void giveKeyboardToHostWhenMenuCloses();

    // How long after a click the host's answer to the window manager may
    // still arrive and be undone.
    static constexpr juce::uint32 hostAnswerWindowMs = 1000;

    juce::Component& editor;
    std::optional<juce::uint32> lastPressMs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HostKeyboardFocus)
    JUCE_DECLARE_NON_COPYABLE (HostKeyboardFocus)
};
