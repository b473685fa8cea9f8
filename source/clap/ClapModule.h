#pragma once

// The module's lifetime as a host sees it: the entry's init and deinit. The
// framework is set up by the first init and shut down by the deinit that
// matches it, so a host that calls init more than once (each with its deinit)
// is safe, and so is a stray deinit.
namespace ClapModule
{
bool init();
void deinit();
bool isInitialised();
} // namespace ClapModule
