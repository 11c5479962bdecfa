/*
 * Builds and styles the one grid a query list owns and passes the grid's cell and sort requests on
 * to the subclass. Init creates the grid, registers two static callbacks with the list as their
 * context, and registers the list as a message filter. From then on painting goes through
 * OnGridCellData to the subclass's GetCellData, a sort goes through OnGridSort to Sort, and a skin
 * change goes through MessageHandler to ApplySkin. Fonts, colours and scroll bars are applied by
 * the same helpers at creation and on a skin change.
 */
#include "DListBase.h"

#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "CTradeCoperation.h"
#include "DGridCtrl.h"
#include "DPositionList.h"
#include "DialogMessages.h"
#include "DuiPalette.h"
#include "GlobalConfig.h"
#include "NearZero.h"
#include "ScrollBarStyles.h"
#include "TradeFormat.h"

namespace {

// Child, visible, tab stop: the grid takes the keyboard focus for its arrow keys.
constexpr DWORD kGridStyle = 0x50010020;
constexpr int kGridWheelRows = 1;

} // namespace

DListBase::DListBase() : m_pTradeCoperation(CTradeCoperation::GetInstance()) {}

DListBase::~DListBase() {
    // Init hands the manager a raw pointer to this list, so it is withdrawn before the object
    // goes. The manager is null when the list was never attached to a window.
    if (m_pManager != nullptr) {
        m_pManager->RemoveMessageFilter(this);
    }
    // A subclass that never added the grid to itself leaves it to the list.
    if (m_pGrid != nullptr && GetItemIndex(m_pGrid) < 0) {
        delete m_pGrid;
    }
}

// The flag is read here, at Init time, and not in the base constructor, so a subclass constructor
// still has its chance to set it.
DGridCtrl* DListBase::CreateGrid() const {
    return m_bPositionGrid ? new DPositionList(0, 0, 0, 0) : new DGridCtrl(0, 0, 0, 0);
}

// The order matters: the grid exists, with its callbacks, fonts and width factor, before the base
// Init at the end lets the subclass's DoInit run, which uses them.
void DListBase::Init() {
    m_pGrid = CreateGrid();
    m_pGrid->SetManager(m_pManager, this, false);
    m_pGrid->Create(RECT{0, 0, 500, 300}, m_pManager->GetPaintWindow(), 0, kGridStyle, kGridWheelRows, SB_BOTH);
    m_pGrid->SetVirtualMode(TRUE);
    m_pGrid->SetListMode(TRUE);
    m_pGrid->SetGridLines(GRID_LINES_HORZ);
    m_pGrid->SetHoverRowHighlight(TRUE);
    m_pGrid->SetFrameFocusRow(TRUE);
    m_pGrid->SetSwapColumnByUser(FALSE);
    m_pGrid->SetCellDataCallback(&DListBase::OnGridCellData, this);
    m_pGrid->SetSortCallback(&DListBase::OnGridSort, this);
    ApplyScrollBars();
    ApplyFonts();
    m_pManager->AddMessageFilter(this);
    m_fColumnWidthFactor = m_pManager->IsUseDPIScale() ? 0.85f : 1.0f;
    CVerticalLayoutUI::Init();
}

LRESULT DListBase::MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& bHandled) {
    if (uMsg == WM_SKIN_CHANGED) {
        ApplySkin();
    }
    // Left unhandled for the skin change too, so the other filters see it and re-apply their own
    // skins.
    bHandled = false;
    return 0;
}

void DListBase::ApplySkin() {
    ApplyFonts();
    ApplyScrollBars();
}

int DListBase::ReservedHook(int, int, int, int) {
    return 0;
}

bool DListBase::Sort(int, bool) {
    return true;
}

void DListBase::ApplyGridColors() {
    using namespace GlobalConfig;
    m_pGrid->SetFixedBkPressColor(g_ClrGridHeaderBkPress);
    m_pGrid->SetCellBkColor(g_ClrGridItemBkNormal);
    m_pGrid->SetTextBkColor(g_ClrGridItemBkNormal);
    m_pGrid->SetTitleBkColor(g_ClrGridItemBkNormal);
    m_pGrid->SetGridLineColor(g_ClrFrameLine);
    m_pGrid->SetHeaderBorderColor(g_ClrGridHeaderBorderNormal);
    m_pGrid->SetFixedBkColor(g_ClrGridHeaderBorderNormal);
    m_pGrid->SetSelectedRowBkColor(g_ClrGridSelectedLineBk_Trade);
    m_pGrid->SetSelectedRowFrameColor(g_ClrGridSelectedLineBk_Trade);
    m_pGrid->SetSortArrowColor(g_ClrGridHeaderSortArrow);
    m_pGrid->SetHoverRowBkColor(g_ClrGridHoverLineBk_Trade);
    m_pGrid->SetBmpArray();
    // The tooltip is a window of its own, which invalidating this list does not repaint.
    if (HWND tooltip = m_pManager->GetTooltipWindow()) {
        ::InvalidateRect(tooltip, nullptr, TRUE);
    }
    Invalidate();
}

void DListBase::ApplyFonts() {
    ApplyGridColors();
    const bool dpi = m_pManager->IsUseDPIScale();
    m_hHeaderFont = DuiPalette::Font(L"CommonFont.ChineseCharacters", dpi);
    // Text cells share the header's font handle; numbers have their own.
    m_hTextFont = m_hHeaderFont;
    m_hNumberFont = DuiPalette::Font(L"CommonFont.Numbers", dpi);
    m_pGrid->SetHeaderFont(m_hHeaderFont);
    m_pGrid->SetArrowFont(DuiPalette::Font(L"CommonFont.Grid.Arrow.Normal", dpi));
}

void DListBase::ApplyScrollBars() {
    const bool scale = m_pManager->IsUseDPIScale();
    if (CScrollBarUI* bar = m_pGrid->GetVerticalScrollBar()) {
        bar->ApplyAttributeList(MakeVScrollBarAttributes(scale));
    }
    if (CScrollBarUI* bar = m_pGrid->GetHorizontalScrollBar()) {
        bar->ApplyAttributeList(MakeHScrollBarAttributes(scale));
    }
}

bool DListBase::OnGridCellData(tagGridCell* cell, void* list) {
    auto* self = static_cast<DListBase*>(list);
    if (self == nullptr || cell == nullptr) {
        return false;
    }
    // These defaults go in before GetCellData runs, so a subclass can still replace alignment and
    // margin for a cell. Row 0 is the header, which is why data rows are counted from 1.
    cell->format |= DT_VCENTER | DT_SINGLELINE;
    if (cell->row == 0) {
        cell->format |= DT_CENTER;
    }
    cell->margin = 4;
    return self->GetCellData(cell);
}

bool DListBase::OnGridSort(void* list) {
    auto* self = static_cast<DListBase*>(list);
    if (self == nullptr) {
        return false;
    }
    return self->Sort(self->m_pGrid->GetRelativeSortColumn(), self->m_pGrid->GetSortAscending() == 1);
}

// Puts both texts into a two-entry key set and compares entry 0 with entry 1. The test is strict:
// equal texts give false whichever comes first, as a sort predicate must.
bool DListBase::CompareCellText(CString first, CString second, int mode) {
    CellSortKeys keys;
    keys.Reset(mode, 2);
    keys.Add(first);
    keys.Add(second);
    return keys.Compare(0, 1) < 0;
}

COLORREF DListBase::SignColor(double value, bool selected) {
    using namespace GlobalConfig;
    if (value > kNearZero) {
        return selected ? g_ClrQuoteRedPress : g_ClrQuoteHighlightTextRed;
    }
    if (value < -kNearZero) {
        return selected ? g_ClrQuoteGreenPress : g_ClrQuoteHighlightTextGreen;
    }
    return g_ClrPankouDataValueText;
}

void DListBase::SignColor(tagGridCell* cell, double value) {
    cell->textColor = SignColor(value, (cell->state & UISTATE_SELECTED) != 0);
}
