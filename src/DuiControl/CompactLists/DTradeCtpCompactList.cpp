/*
 * Builds, finds, fills and colours the rows that the compact lists share. A list's column table
 * gives each label its name and width; MakeRow creates the labels under those names and RowLabel
 * finds them again by the same names, so both sides must use the same strings. Colours are read
 * from one of two constant tables, chosen by the current skin at each call.
 */
#include "DTradeCtpCompactList.h"

#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"
#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "CSimTradeDataMgr.h"
#include "TerminalDialogs.h"
#include "CtpFieldText.h"
#include "ColorConfig.h"
#include "QuoteColours.h"
#include "ScrollBarStyles.h"
#include "TextHelpers.h"

namespace {

// The values follow the order of RowLook: background, selected, hot, border, text.
constexpr DTradeCtpCompactList::RowLook kDarkRows = {0xFF191919, 0xFF1F2734, 0xFF272C34, 0xFF242424, 0xFFABAEB6};
// The dark rows are unreadable under the white skin's dark quote colours; these keep the same contrast.
constexpr DTradeCtpCompactList::RowLook kWhiteRows = {0xFFFFFFFF, 0xFFE6ECF6, 0xFFF0F3F9, 0xFFE5E5E5, 0xFF333333};

// Attributes take colours as text: 0xFF191919 becomes "0xFF191919", ten characters and a
// terminator within the 16.
CDuiString ColourText(DWORD colour) {
    wchar_t text[16] = {};
    swprintf(text, 16, L"0x%08X", static_cast<unsigned>(colour));
    return CDuiString(text);
}

} // namespace

// Skin 2 gets the light rows and any other value the dark ones. The reference is to a constant, so
// it stays valid after a skin change but keeps the old skin's colours.
const DTradeCtpCompactList::RowLook& DTradeCtpCompactList::CurrentRowLook() {
    return ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? kWhiteRows : kDarkRows;
}

// The offset is tested before the direction, so a close loses its buy or sell colour: '0' with
// offset '1' gives the close colour, '0' with offset '0' the rise colour.
DWORD DTradeCtpCompactList::DirectionColour(char direction, char offsetFlag) {
    if (offsetFlag >= '1' && offsetFlag <= '4') {
        return CloseColour();
    }
    if (direction == '0') {
        return RiseColour();
    }
    return direction == '1' ? FallColour() : NeutralColour();
}

CString DTradeCtpCompactList::InstrumentNameOf(const CThostFtdcInstrumentField& instrument) {
    // An empty name in the simulated record makes the CTP field the source; either text is
    // converted from GBK.
    const STInstrumentInfo info =
        CSimTradeDataMgr::GetInstance()->GetInstrumentInfo(FieldText(instrument.InstrumentID));
    return GbkToWide(info.InstrumentName.empty() ? FieldText(instrument.InstrumentName) : info.InstrumentName);
}

// Border, hover and initial text colours are fixed here from the skin of the moment; later fills
// set just the label texts and their colours.
CControlUI* DTradeCtpCompactList::MakeRow(std::initializer_list<Column> columns) {
    const RowLook& look = CurrentRowLook();
    auto* row = new CHorizontalLayoutUI;
    row->SetFixedHeight(TerminalScale(24));
    row->SetAttribute(L"bordersize", L"0,0,0,1");
    row->SetAttribute(L"bordercolor", ColourText(look.border));
    row->SetAttribute(L"hotbkcolor", ColourText(look.hot));
    row->SetAttribute(L"menu", L"true");
    row->SetAttribute(L"event", L"true");
    int width = 0;
    for (const Column& column : columns) {
        auto* label = new CLabelUI;
        label->SetName(column.name);
        label->SetFixedWidth(TerminalScale(column.width));
        label->SetAttribute(L"textcolor", ColourText(look.text));
        label->SetAttribute(L"dpi_textpadding", L"6,0,2,0");
        label->SetAttribute(L"endellipsis", L"true");
        row->Add(label);
        // Adds up the widths the labels really got rather than scaling the total, so that rounding
        // at odd DPI values cannot make the row narrower than its labels.
        width += label->GetFixedWidth();
    }
    // As wide as its labels, so that a narrower list scrolls to them rather than squeezing them.
    row->SetFixedWidth(width);
    return row;
}

// Gives null without a manager, for an unknown name, or for a control that offers no Label
// interface; SetLabel accepts that null.
CLabelUI* DTradeCtpCompactList::RowLabel(CControlUI* row, const wchar_t* name) const {
    CPaintManagerUI* manager = GetManager();
    CControlUI* control = manager != nullptr ? manager->FindSubControlByName(row, name) : nullptr;
    return control != nullptr ? static_cast<CLabelUI*>(control->GetInterface(L"Label")) : nullptr;
}

void DTradeCtpCompactList::ApplyListScrollBar() {
    if (CScrollBarUI* bar = GetVerticalScrollBar()) {
        bar->ApplyAttributeList(MakeVScrollBarAttributes(true));
    }
}

void DTradeCtpCompactList::SetLabel(CLabelUI* label, const CString& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

void DTradeCtpCompactList::SetLabel(CLabelUI* label, const CString& text, DWORD colour) {
    if (label != nullptr) {
        label->SetText(text);
        label->SetTextColor(colour, true);
    }
}

// The colour is reset along with the text, so a rise or fall colour from an earlier record does
// not stay on the label.
void DTradeCtpCompactList::ClearLabels(CControlUI* row, std::initializer_list<Column> columns) const {
    for (const Column& column : columns) {
        SetLabel(RowLabel(row, column.name), CString(), CurrentRowLook().text);
    }
}
