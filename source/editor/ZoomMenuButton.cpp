#include "ZoomMenuButton.h"

#include "EditorZoom.h"

ZoomMenuButton::ZoomMenuButton()
    : juce::Button ("Zoom"), currentZoom (EditorZoom::followTheSystem)
{
    setTooltip ("Zoom");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // A click takes the keyboard into the plug-in's window (the framework's
    // menus close at once elsewhere); HostKeyboardFocus hands it back to the
    // host when the menu closes.
    setWantsKeyboardFocus (true);
}

juce::PopupMenu ZoomMenuButton::createMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("ZOOM");
    menu.addItem (EditorZoom::followTheSystem, "Follow the system", true, currentZoom == EditorZoom::followTheSystem);
    menu.addSeparator();
    for (const auto percent : EditorZoom::ownZooms)
        menu.addItem (percent, juce::String (percent) + " %", true, currentZoom == percent);
    return menu;
}

void ZoomMenuButton::clicked()
{
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                [safeThis = juce::Component::SafePointer<ZoomMenuButton> (this)] (int chosen)
                                {
                                    if (safeThis != nullptr && chosen != 0 && safeThis->onZoomChosen != nullptr)
                                        safeThis->onZoomChosen (chosen);
                                });
}
