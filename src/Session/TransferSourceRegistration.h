#pragma once

// Hands the terminal's futures service (FUTURES::FuturesInterface) the session's transfer banks, signed accounts,
// transfer records and trading account, read from whichever manager is in place when it asks.
void RegisterTransferSource();
