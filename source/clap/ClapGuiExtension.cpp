/*
 * Fills the host-facing GUI table with lambdas that check the host's pointers and the requested
 * window API, then forward to the instance found from the plug-in pointer. Embedded X11 is the
 * only window type accepted: support and creation both test for it, and the preferred API always
 * names it. Reading the size and checking a proposed size both rely on the instance's current
 * editor size. Transient parents are refused and titles are ignored.
 */
#include "ClapGuiExtension.h"

#include "ClapPluginInstance.h"

#include <cstring>

bool ClapGuiExtension::isEmbeddedX11 (const char* api, bool isFloating)
{
    // A null API name or a floating request fails here, so neither ever reaches the instance.
    return api != nullptr && std::strcmp (api, clap::windowApiX11) == 0 && ! isFloating;
}

const clap::plugin_gui ClapGuiExtension::gui {
    [] (const clap::plugin* p, const char* api, bool isFloating)
    {
        // The instance can still refuse an embedded X11 window through offersEditor.
        return isEmbeddedX11 (api, isFloating) && ClapPluginInstance::from (p).offersEditor();
    },
    [] (const clap::plugin*, const char** api, bool* isFloating)
    {
        // Without both output pointers nothing is written and the host is told there is no
        // preference.
        if (api == nullptr || isFloating == nullptr)
            return false;
        *api = clap::windowApiX11;
        *isFloating = false;
        return true;
    },
    [] (const clap::plugin* p, const char* api, bool isFloating)
    {
        // The API check is repeated, so a host that skips is_api_supported still cannot create a
        // floating or non-X11 editor.
        return isEmbeddedX11 (api, isFloating) && ClapPluginInstance::from (p).createEditor();
    },
    [] (const clap::plugin* p) { ClapPluginInstance::from (p).destroyEditor(); },
    [] (const clap::plugin* p, double scale) { return ClapPluginInstance::from (p).setEditorScale (scale); },
    [] (const clap::plugin* p, std::uint32_t* width, std::uint32_t* height)
    {
        // Null output pointers fail before the instance is asked; otherwise the result and both
        // sizes come from tellHostEditorSize.
        return width != nullptr && height != nullptr && ClapPluginInstance::from (p).tellHostEditorSize (*width, *height);
    },
    [] (const clap::plugin*) { return false; },
    // Hints that the window cannot be resized, so hosts need not ask again.
    [] (const clap::plugin*, clap::gui_resize_hints* hints)
    {
        if (hints == nullptr)
            return false;
        *hints = {};
        return true;
    },
    // The editor takes only its own size, which it names in the window
    // API's units (physical pixels for X11), as get_size does.
    [] (const clap::plugin* p, std::uint32_t* width, std::uint32_t* height)
    {
        return width != nullptr && height != nullptr && ClapPluginInstance::from (p).getEditorSize (*width, *height);
    },
    // The editor has a fixed size; only that size is accepted.
    [] (const clap::plugin* p, std::uint32_t width, std::uint32_t height)
    {
        std::uint32_t currentWidth = 0, currentHeight = 0;
        // The check fails if the current size cannot be read. Example: with the editor at 800 by
        // 600, set_size(800, 600) returns true and changes nothing, while set_size(801, 600)
        // returns false.
        return ClapPluginInstance::from (p).getEditorSize (currentWidth, currentHeight) && width == currentWidth
               && height == currentHeight;
    },
    [] (const clap::plugin* p, const clap::window* window)
    {
        // Only a null window is refused here; everything else about the window is left to
        // setEditorParent.
        return window != nullptr && ClapPluginInstance::from (p).setEditorParent (*window);
    },
    [] (const clap::plugin*, const clap::window*) { return false; },
    [] (const clap::plugin*, const char*) {},
    [] (const clap::plugin* p) { return ClapPluginInstance::from (p).setEditorVisible (true); },
    [] (const clap::plugin* p) { return ClapPluginInstance::from (p).setEditorVisible (false); },
};
