#pragma once

#include "abi/ClapExtensions.h"

// The editor as a host embeds it: an X11 window of its own inside the host's
// (never floating), of the editor's fixed size, which only the editor itself
// changes (the preset column), asking the host to follow.
class ClapGuiExtension
{
public:
    static const clap::plugin_gui gui;

private:
    static bool isEmbeddedX11 (const char* api, bool isFloating);
};
