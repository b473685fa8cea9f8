#include "HostKeyboardFocus.h"

#include "X11Window.h"

HostKeyboardFocus::HostKeyboardFocus (juce::Component& editorToWatch)
    : editor (editorToWatch)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool HostKeyboardFocus::isTypingInto (juce::Component* focused) const
{
    return focused != nullptr && editor.isParentOf (focused) && dynamic_cast<juce::TextEditor*> (focused) != nullptr;
}

void HostKeyboardFocus::globalFocusChanged (juce::Component* focused)
{
    if (isTypingInto (focused))
        return;

    if (auto* peer = editor.getPeer())
    {
        const X11Window window (*peer);
        if (window.hasKeyboardFocus())
            window.giveKeyboardFocusToHost();
    }
}
