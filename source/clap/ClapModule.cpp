/*
 * Counts init and deinit calls under one mutex, so hosts calling from several threads see one
 * consistent count. Init never fails, and a deinit at zero leaves the count at zero.
 */
#include "ClapModule.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>

namespace
{
std::mutex countLock;
int initCount = 0;
} // namespace

bool ClapModule::init()
{
    const std::lock_guard<std::mutex> lock (countLock);
    if (initCount++ == 0)
        juce::initialiseJuce_GUI();
    return true;
}

void ClapModule::deinit()
{
    const std::lock_guard<std::mutex> lock (countLock);
    if (initCount == 0)
        return;
    if (--initCount == 0)
        juce::shutdownJuce_GUI();
}

bool ClapModule::isInitialised()
{
    const std::lock_guard<std::mutex> lock (countLock);
    return initCount > 0;
}
