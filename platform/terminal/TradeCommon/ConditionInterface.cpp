#include "ConditionInterface.h"

namespace FUTURES {

ConditionInterface* ConditionInterface::GetInstance() {
    static ConditionInterface instance;
    return &instance;
}

void ConditionInterface::OpenConditionOrderPanel(const std::string& instrument, const std::string&, double, int, int,
                                                 bool, bool, HWND) {
    m_lastPanel = PanelRequest{1, instrument, m_nTradeSource, false, {}};
}

void ConditionInterface::OpenLossProfitOrderPanel(const std::string& instrument, const std::string&, double, int,
                                                  const MoxCCHZCXRes_FT30014* position, int, bool, bool, HWND) {
    m_lastPanel = PanelRequest{2, instrument, m_nTradeSource, position != nullptr,
                               position != nullptr ? *position : MoxCCHZCXRes_FT30014()};
}

} // namespace FUTURES
