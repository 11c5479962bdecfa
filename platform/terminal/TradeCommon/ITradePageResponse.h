#pragma once

// A control of a trade page that keeps a selection of its own (the positions list of the firm-trading page).
class ITradePageResponse {
public:
    // Another control of the page took the selection: this one drops its own.
    virtual void ClearTradePageResponse() = 0;
    // Whether the control wants the page's next selection for itself.
    virtual bool IsTradePageResponseActive() = 0;

protected:
    ~ITradePageResponse() = default;
};
