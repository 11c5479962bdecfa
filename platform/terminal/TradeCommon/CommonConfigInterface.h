#pragma once

// The terminal's common configuration request.
class CommonConfigInterface {
public:
    static CommonConfigInterface* GetInstance();

    // Reads the broker settings (config\TradeServers.ini) again; nonzero when the file was read. The skin
    // settings are left as they are: the program may run with a skin it did not store.
    int RequestCommonConfig();
};
