#include "Verbity2Network.h"

// Placeholder until the network lands: the wet signal is the input.
void Verbity2Network::prepare (float*, GlibcRandom&) {}
void Verbity2Network::updateCoefficients (double, double, double) {}
void Verbity2Network::process (double xL, double xR, ReverbCycle&, double& uL, double& uR) { uL = xL; uR = xR; }
void Verbity2Network::drawRandom (GlibcRandom&) {}
