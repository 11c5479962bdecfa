#include "CPositionListSetData.h"

#include <algorithm>
#include <cwchar>

namespace {

TRADE_POSTION_LIST_COL_ITEM Column(int id, const wchar_t* caption, int width, int compareMode) {
    TRADE_POSTION_LIST_COL_ITEM item;
    item.nId = id;
    wcsncpy(item.szCaption, caption, std::size(item.szCaption) - 1);
    item.nWidth = width;
    item.nCompareMode = compareMode;
    return item;
}

} // namespace

CPositionListSetData::CPositionListSetData() : m_columns(DefaultColumns()) {}

CPositionListSetData* CPositionListSetData::GetInstance() {
    static CPositionListSetData instance;
    return &instance;
}

std::vector<TRADE_POSTION_LIST_COL_ITEM> CPositionListSetData::DefaultColumns() {
    return {Column(0, L"合约名称", 100, 0), Column(1, L"合约代码", 90, 0),   Column(2, L"多空", 60, 0),
            Column(3, L"总仓", 60, 1),      Column(4, L"可用", 60, 1),       Column(5, L"开仓均价", 90, 1),
            Column(6, L"逐笔浮盈", 90, 1),  Column(7, L"盈亏比例", 80, 1),   Column(8, L"昨仓", 60, 1),
            Column(9, L"今仓", 60, 1),      Column(10, L"今可用", 60, 1),    Column(11, L"盯市浮盈", 90, 1),
            Column(12, L"保证金", 100, 1),  Column(13, L"投保", 60, 0),      Column(14, L"交易所", 70, 0),
            Column(15, L"类型", 60, 0),     Column(16, L"持仓市值", 100, 1), Column(17, L"保证金占比", 90, 1)};
}

int CPositionListSetData::GetPositionList(int listType, std::vector<TRADE_POSTION_LIST_COL_ITEM>& out) {
    out = listType == 0 ? GetInstance()->m_columns : std::vector<TRADE_POSTION_LIST_COL_ITEM>();
    return static_cast<int>(out.size());
}

bool CPositionListSetData::SwapPositionListCol(const TRADE_POSTION_LIST_COL_ITEM& first,
                                               const TRADE_POSTION_LIST_COL_ITEM& second, int listType) {
    if (listType != 0) {
        return false;
    }
    auto& columns = GetInstance()->m_columns;
    const auto byId = [&columns](int id) {
        return std::find_if(columns.begin(), columns.end(), [id](const auto& c) { return c.nId == id; });
    };
    const auto a = byId(first.nId);
    const auto b = byId(second.nId);
    if (a == columns.end() || b == columns.end()) {
        return false;
    }
    // The list moves the dragged column to the drop place; the stored order follows it.
    const TRADE_POSTION_LIST_COL_ITEM moved = *a;
    const auto to = b - columns.begin();
    columns.erase(a);
    columns.insert(columns.begin() + to, moved);
    return true;
}

void CPositionListSetData::SetColumns(int listType, std::vector<TRADE_POSTION_LIST_COL_ITEM> columns) {
    if (listType == 0) {
        m_columns = std::move(columns);
    }
}
