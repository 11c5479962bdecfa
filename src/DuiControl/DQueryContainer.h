#pragma once

#include "CChildLayoutUI.h"

// The lower half of the trading window: the tab strip and the lists of QueryContainerCTP.xml.
class DQueryContainer : public CChildLayoutUI {
public:
    DQueryContainer();

    // Once a second from the trading window: the positions' and the account's figures follow the quotes before the
    // lists show them.
    void RefreshAllData();
};
