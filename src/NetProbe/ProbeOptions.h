#pragma once

#include "ProbeSettings.h"

// What the probe's command line asked for. Every element is matched against the options; an option with a value
// takes the next element. The host is the element after the last one an option took.
struct ProbeArguments {
    ProbeSettings settings;
    bool help = false;
    int last = 0;           // the last element an option or its value took
    bool portGiven = false; // "-p" set the port
};

// Messages of the options ("-t", "-c", "-b") go to the console as they are read.
ProbeArguments ReadProbeArguments(int argc, const char* const argv[]);
