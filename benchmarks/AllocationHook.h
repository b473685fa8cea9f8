#pragma once

// Counts the heap allocations made on the calling thread while counting is
// on: malloc and its relatives are replaced for the whole program, so
// allocations from the framework and the C++ library are seen as well as the
// plug-in's own.
namespace allocationHook
{
void startCounting();
long stopCounting(); // allocations since startCounting()

// True when the replacement is really the one the program and its libraries call.
bool isInstalled();
} // namespace allocationHook
