#pragma once

#include <string>

namespace frontsim {

class Broker;

// A busy trading day for one investor, for the tests and benchmarks of large answers: orders that all traded in full
// on a few contracts, and a trade of each (more trades than orders when trades outnumber them), time-stamped through
// the day. The broker is one built from its settings; the records join what it holds.
void FillBusyDay(Broker& broker, const std::string& investorId, int orders, int trades);

// Writes the state file of the built-in settings with such a day; false, with the reason, when it could not.
bool WriteBusyDayState(const std::string& dataDir, const std::string& statePath, const std::string& investorId,
                       int orders, int trades, std::string& error);

} // namespace frontsim
