#include "BloomNetwork.h"

// Placeholder until the network lands: the wet signal is the input.
void BloomNetwork::prepare (float*) {}
void BloomNetwork::updateCoefficients (double, double, double) {}
void BloomNetwork::process (double xL, double xR, ReverbCycle&, double& uL, double& uR) { uL = xL; uR = xR; }
