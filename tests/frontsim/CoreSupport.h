#pragma once

#include "ContractTable.h"

#include <string>

// The contract table of data/, loaded once for the unit tests.
const frontsim::ContractTable& Contracts();
std::string CoreDataDir();
