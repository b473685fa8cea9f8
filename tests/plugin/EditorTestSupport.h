#pragma once

#include "LumaireVerbProcessor.h"
#include "SMKnob.h"

#include <gtest/gtest.h>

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

    void setParameter (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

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
