/*
 * Answers the host's remote-controls queries with one fixed page. count always reports a single
 * page, and get fills the caller's page only for index 0, refusing a null page.
 */
#include "ClapRemoteControls.h"

#include "ClapParameterMap.h"

#include <cstring>

const clap::plugin_remote_controls ClapRemoteControls::extension {
    [] (const clap::plugin*) -> std::uint32_t { return 1; },
    [] (const clap::plugin*, std::uint32_t index, clap::remote_controls_page* page)
    {
        return page != nullptr && getPage (index, *page);
    },
};

bool ClapRemoteControls::getPage (std::uint32_t index, clap::remote_controls_page& page)
{
    if (index != 0)
        return false;

    // Zeroing first keeps both names terminated, since each copy stops one byte short of its
    // buffer.
    page = {};
    std::strncpy (page.section_name, sectionName, sizeof (page.section_name) - 1);
    std::strncpy (page.page_name, pageName, sizeof (page.page_name) - 1);
    page.page_id = pageId;
    for (size_t i = 0; i < parameters.size(); ++i)
        page.param_ids[i] = ClapParameterMap::idFor (parameterEntry (parameters[i]).id);
    page.is_for_preset = false;
    return true;
}
