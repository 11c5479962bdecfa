#pragma once

// The rounds of the latency test: each measurement of the fronts is one, begun with an empty latency store. A probe
// stores its result only while its round is still the current one, so a slow probe of an earlier round never
// overwrites a later round's result. The probe threads outlive the window that started them, so the rounds belong
// to the process.
class LatencyRound {
public:
    // Empties the trade-data manager's latency store and answers the new round.
    static unsigned Begin();
    // Stores the front's result when the round is still the current one.
    static void Store(unsigned round, int index, double milliseconds);
};
