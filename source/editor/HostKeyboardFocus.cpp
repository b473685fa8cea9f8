/*
 * Listens to every focus change on the desktop and to presses and releases anywhere inside the
 * editor, and moves the X11 keyboard focus between the plug-in's window and the host's. A press
 * records its time. A release, or a focus change, within a second of that press may take the
 * keyboard back for the text field under the pointer. Otherwise a focus change hands the keyboard
 * to the host, unless a text field inside the editor is focused or a menu is open or opening; in
 * that case the handover waits until the menu closes.
 */
#include "HostKeyboardFocus.h"

#include "X11Window.h"

HostKeyboardFocus::HostKeyboardFocus (juce::Component& editorToWatch)
    : editor (editorToWatch)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    // The second argument also covers every child, so a click on any knob or box counts.
    editor.addMouseListener (this, true);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    editor.removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool HostKeyboardFocus::isTypingInto (juce::Component* focused) const
{
    // Only a text editor inside this editor counts as typing; focus in a menu or anywhere else
    // does not.
    return focused != nullptr && editor.isParentOf (focused) && dynamic_cast<juce::TextEditor*> (focused) != nullptr;
}

juce::TextEditor* HostKeyboardFocus::textFieldUnderPointer() const
{
    auto* under = editor.getComponentAt (editor.getMouseXYRelative());
    if (auto* field = dynamic_cast<juce::TextEditor*> (under))
        return field;
    // A click on a part inside the field, rather than on the field itself, still finds the field
    // by walking up its parents.
    return under != nullptr ? under->findParentComponentOfClass<juce::TextEditor>() : nullptr;
}

void HostKeyboardFocus::mouseDown (const juce::MouseEvent&)
{
    lastPressMs = juce::Time::getMillisecondCounter();
}

// A knob's value box opens its text field only when the button is released.
void HostKeyboardFocus::mouseUp (const juce::MouseEvent&)
{
    takeKeyboardBackFromHost();
}

void HostKeyboardFocus::globalFocusChanged (juce::Component* focused)
{
    // Taking the keyboard back is tried first, so that a focus move the host made within the
    // answer window is undone rather than passed on.
    if (takeKeyboardBackFromHost() || isTypingInto (focused))
        return;

    if (menuIsOpenOrOpening())
    {
        giveKeyboardToHostWhenMenuCloses();
        return;
    }

    giveKeyboardToHost();
}

bool HostKeyboardFocus::menuIsOpenOrOpening() const
{
    // Any modal component counts as an open menu.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return true;

    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->isPopupActive())
            return true;
    return false;
}

// A combo box opens its menu on the message after the click: until then
// there is no menu to follow, and this looks again then.
void HostKeyboardFocus::giveKeyboardToHostWhenMenuCloses()
{
    // Through the weak reference, both callbacks do nothing once this object is gone.
    const juce::WeakReference<HostKeyboardFocus> self (this);
    if (auto* menu = juce::Component::getCurrentlyModalComponent())
    {
        juce::ModalComponentManager::getInstance()->attachCallback (menu, juce::ModalCallbackFunction::create ([self] (int)
        {
            if (self != nullptr && ! self->menuIsOpenOrOpening() && ! self->isTypingInto (juce::Component::getCurrentlyFocusedComponent()))
                self->giveKeyboardToHost();
        }));
    }
    else if (menuIsOpenOrOpening())
    {
        // Nothing is modal yet, so this looks again on the next message, until a menu appears or
        // no box is opening any more.
        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr)
                self->giveKeyboardToHostWhenMenuCloses();
        });
    }
}

bool HostKeyboardFocus::takeKeyboardBackFromHost()
{
    // The millisecond counter is unsigned, so the subtraction still gives the elapsed time across
    // a wrap.
    if (! lastPressMs.has_value() || juce::Time::getMillisecondCounter() - *lastPressMs > hostAnswerWindowMs)
        return false;

    auto* field = textFieldUnderPointer();
    auto* peer = editor.getPeer();
    if (field == nullptr || peer == nullptr || ! X11Window (*peer).keyboardFocusIsElsewhereInHost())
        return false;

    // Cleared first, so that one press can take the keyboard back only once.
    lastPressMs.reset();
    // The window gets the window system's focus before the field takes the framework's.
    peer->grabFocus();
    if (! field->hasKeyboardFocus (false))
        field->grabKeyboardFocus();
    return true;
}

void HostKeyboardFocus::giveKeyboardToHost()
{
    if (auto* peer = editor.getPeer())
    {
        const X11Window window (*peer);
        // The keyboard is handed over only when this window holds it, so focus is never taken from
        // some other window.
        if (window.hasKeyboardFocus())
            window.giveKeyboardFocusToHost();
    }
}
