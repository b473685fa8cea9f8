#pragma once

#include "ClickRenderer.h"

#include <string>

// Measures every click case through a renderer (those whose name holds
// `only`, when it is not empty) and prints a Markdown table of the results.
// Returns false when the renderer could not start.
bool printClickReport (ClickRenderer& renderer, const std::string& only);
