// The fills of busy_day_bench.sh: a second trading session of investor 000001 that buys one lot of cu2702 at the
// price given, as many times as told and that many milliseconds apart, each filled at once against the book that the
// bench set on the front; every session of the investor, the program's too, gets the returns of each fill. Prints one
// line a fill, and exits 1 when the session could not start or a fill did not come.
//   busy_day_fills.exe ADDRESS PRICE [COUNT] [GAP-MS]
#include "FrontHarness.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Whether the order's returns reported it traded in full.
bool Filled(const std::vector<Callback>& answer) {
    return std::any_of(answer.begin(), answer.end(), [](const Callback& callback) {
        return callback.name == "OnRtnOrder" &&
               callback.As<CThostFtdcOrderField>().OrderStatus == THOST_FTDC_OST_AllTraded;
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: busy_day_fills.exe ADDRESS PRICE [COUNT] [GAP-MS]\n", stderr);
        return 2;
    }
    const double price = std::atof(argv[2]);
    const int count = argc > 3 ? std::atoi(argv[3]) : 8;
    const int gapMs = argc > 4 ? std::atoi(argv[4]) : 3000;
    TraderProbe session(argv[1]);
    if (!session.Ready("000001", "123456")) {
        std::fputs("busy_day_fills: the session could not log in\n", stderr);
        return 1;
    }
    for (int fill = 1; fill <= count; ++fill) {
        if (fill > 1) {
            Sleep(static_cast<DWORD>(gapMs));
        }
        if (!Filled(session.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, price, 1))) {
            std::fprintf(stderr, "busy_day_fills: order %d did not fill\n", fill);
            return 1;
        }
        std::printf("fill %d\n", fill);
        std::fflush(stdout);
    }
    return 0;
}
