#pragma once

#include "FrameworkInternals.h"
#include "LumaireVerbProcessor.h"
#include "ProcessorHarness.h"
#include "SMKnob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// Runs the framework's messages, as a host's run loop does between its own
// work, until `done` holds (checked after each message) or the time is up.
inline bool runMessagesUntil (const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds (5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (! done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (! FrameworkInternals::dispatchNextPendingMessage())
            juce::Thread::sleep (1);
    }
    return true;
}

// Runs every message waiting now, and those they post in turn.
inline void runPendingMessages()
{
    while (FrameworkInternals::dispatchNextPendingMessage())
    {
    }
}

// A processor with its editor open, as a host has them while the window shows.
struct OpenEditor
{
    LumaireVerbProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };

    // Closes the window and opens a new one on the same processor.
    void reopen()
    {
        editor.reset();
        editor.reset (processor.createEditor());
    }

    SMKnob& knob (const juce::String& parameterID) const
    {
        auto* knob = dynamic_cast<SMKnob*> (editor->findChildWithID (parameterID));
        EXPECT_NE (knob, nullptr) << parameterID;
        return *knob;
    }

    template <typename ComponentType>
    ComponentType* findChild (std::function<bool (ComponentType&)> matches = {}) const
    {
        for (auto* child : editor->getChildren())
            if (auto* typed = dynamic_cast<ComponentType*> (child); typed != nullptr && (! matches || matches (*typed)))
                return typed;
        return nullptr;
    }

    juce::TextButton& presetsButton() const
    {
        return *findChild<juce::TextButton> ([] (auto& b) { return b.getButtonText() == "PRESETS"; });
    }

    void clickPresets() const { presetsButton().onClick(); }

    void setParameter (const char* id, float value) { harness::setParameter (processor, id, value); }

    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    juce::Image snapshot (float scale = 1.0f) const
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
    }
};

// The slider's own value box: the label the framework puts inside it.
inline juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}
