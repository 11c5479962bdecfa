// frontsim_busy_state.exe STATE [ORDERS] [TRADES]: writes a state file of the built-in settings in which investor
// 000001 has a busy day (100,000 orders and trades unless told), for measuring the client against it:
//   frontsim_busy_state.exe busy.state && frontsim.exe --state busy.state
// then log in as 000001 (123456) and time the way to the trading window against a front with a fresh state.

#include "BusyDay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: frontsim_busy_state.exe STATE [ORDERS] [TRADES]\n", stderr);
        return 2;
    }
    const int orders = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int trades = argc > 3 ? std::atoi(argv[3]) : orders;
    std::string error;
    if (orders < 0 || trades < 0 || !frontsim::WriteBusyDayState("data", argv[1], "000001", orders, trades, error)) {
        std::fprintf(stderr, "frontsim_busy_state: %s\n", error.empty() ? "bad counts" : error.c_str());
        return 1;
    }
    std::printf("%s: %d orders, %d trades for 000001\n", argv[1], orders, trades);
    return 0;
}
