#pragma once

#include "CThostFtdcMdApi.h"

// The callbacks of one market-data connection. The handler does not own the interface object it keeps.
class CMdHandler final : public CThostFtdcMdSpi {
public:
    explicit CMdHandler(CThostFtdcMdApi* pApi) : m_pApi(pApi) {}

    CThostFtdcMdApi* GetApi() const { return m_pApi; }

private:
    CThostFtdcMdApi* m_pApi;
};
