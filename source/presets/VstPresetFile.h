#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The one reader of a VST 3 preset file (".vstpreset") of this plug-in, for
// the preset browser, the hosts' preset browsers and every tool and test.
// Such a file is a header, the component-state chunk and a chunk list; the
// chunk starts with the state blob ("VC2!", the text's length, the state
// document, a zero byte). The document is found as the browser always found
// it, so that an edited file loads as long as its text is there: from the
// first "<?xml" in the file up to the first zero byte or the end.
class VstPresetFile
{
public:
    // The state document, each byte one character of the same code.
    static std::optional<juce::String> stateDocument (const void* data, size_t size);

    // The state blob around that document, as a host restores it: empty
    // unless the eight bytes before the document are the blob's magic number
    // and the document's length, and a zero byte follows it.
    static juce::MemoryBlock stateBlob (const void* data, size_t size);

private:
    struct Span
    {
        size_t start, length;
    };

    // Where the document stands in the data, and how long it is.
    static std::optional<Span> findDocument (const void* data, size_t size);
};
