#include "ClapStateExtensions.h"

#include "ClapPluginInstance.h"

namespace
{
// The processor's state blob is well under a kilobyte; a stream that goes on
// far past any plausible state is not one.
constexpr std::int64_t maxStateBytes = 16 * 1024 * 1024;
constexpr std::uint64_t statePieceBytes = 4096;
} // namespace

bool ClapStateExtensions::save (const clap::plugin* p, const clap::ostream& stream)
{
    juce::MemoryBlock blob;
    return stream.write != nullptr && ClapPluginInstance::from (p).saveState (blob) && writeAll (stream, blob);
}

bool ClapStateExtensions::load (const clap::plugin* p, const clap::istream& stream)
{
    const auto blob = stream.read != nullptr ? readAll (stream) : std::nullopt;
    return blob.has_value() && ClapPluginInstance::from (p).loadState (*blob);
}

const clap::plugin_state ClapStateExtensions::state {
    [] (const clap::plugin* p, const clap::ostream* stream) { return stream != nullptr && save (p, *stream); },
    [] (const clap::plugin* p, const clap::istream* stream) { return stream != nullptr && load (p, *stream); },
};

const clap::plugin_preset_load ClapStateExtensions::presetLoad {
    [] (const clap::plugin* p, std::uint32_t kind, const char* location, const char* loadKey)
    {
        return ClapPluginInstance::from (p).loadPreset (kind, location, loadKey);
    },
};

bool ClapStateExtensions::writeAll (const clap::ostream& stream, const juce::MemoryBlock& blob)
{
    const auto* bytes = static_cast<const char*> (blob.getData());
    std::uint64_t written = 0;
    while (written < blob.getSize())
    {
        const auto count = stream.write (&stream, bytes + written, blob.getSize() - written);
        if (count <= 0 || (std::uint64_t) count > blob.getSize() - written)
            return false;
        written += (std::uint64_t) count;
    }
    return true;
}

// Hosts may hand the stream out in smaller pieces than asked for. A stream
// grows its buffer by a share of what it holds, so a host that hands out a
// byte at a time costs no more than one that hands out pages.
std::optional<juce::MemoryBlock> ClapStateExtensions::readAll (const clap::istream& stream)
{
    juce::MemoryOutputStream blob;
    char piece[statePieceBytes];
    for (;;)
    {
        const auto count = stream.read (&stream, piece, sizeof (piece));
        if (count == 0)
            break;
        if (count < 0 || (std::uint64_t) count > sizeof (piece) || (std::int64_t) blob.getDataSize() + count > maxStateBytes)
            return std::nullopt;
        blob.write (piece, (size_t) count);
    }
    return blob.getMemoryBlock();
}
