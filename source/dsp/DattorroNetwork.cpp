#include "DattorroNetwork.h"

// Placeholder until the network lands: the wet signal is the input.
void DattorroNetwork::prepare (float*, double) {}
void DattorroNetwork::updateCoefficients (double, double, double) {}
void DattorroNetwork::process (double xL, double xR, double& uL, double& uR) { uL = xL; uR = xR; }
