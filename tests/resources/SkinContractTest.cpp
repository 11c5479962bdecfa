// The program's DuiLib skins: every control name that the windows look up or react to is there, with the tag (and
// so the class) and the place the windows expect; each skin builds, lays out at 100 % and 150 % without a control
// leaving its parent or a text that does not fit, and is shot in the dark and the white skin.
#include "CComboUI.h"
#include "CContainerUI.h"
#include "CEditUI.h"
#include "CLabelUI.h"
#include "CListLabelElementUI.h"
#include "CMarkup.h"
#include "COptionUI.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "CScrollBarUI.h"
#include "CTabLayoutUI.h"
#include "DButtonDeal.h"
#include "DTradeCTP.h"
#include "ResLoadColor.h"
#include "SkinPreviewWindow.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One row of what a window needs from its skin. The markup test checks name, tag, parent and
// direct against the XML; the layout test checks name and kind against the built window. The
// pointers are borrowed, so what they point to must live as long as the list in Skins(): string
// literals do, a name put together at run time needs storage that lasts. With direct set, parent
// must be a tag, because that check compares it with the tag of the element right around, not with
// its name.
struct ExpectedControl {
    const wchar_t* name;
    const wchar_t* tag;    // the skin element that creates it
    const wchar_t* parent; // tag or name of an element it must sit in; nullptr: anywhere
    const wchar_t* kind;   // interface the built control answers; nullptr: a class of the program, not built here
    bool direct = false;   // parent must be the element right around it (the window takes it with GetParent)
};

// A null windowClass and a size of 0 by 0 mark a skin file that gets no window of its own here,
// which is the case for QueryContainerCTP.xml. Its rows are checked in the markup and once more
// inside the built trade window. The layout test scales size by the DPI and expects the result as
// the client area, not as the outer window rectangle.
struct SkinCase {
    const wchar_t* file;
    const wchar_t* windowClass;
    SIZE size; // at 100 %
    std::vector<ExpectedControl> controls;
};

// The rows for DTradeCTP.xml itself. The query pane appears here as the single element
// query_container; what stands inside it is listed by QueryContainerControls(). Rows with a null
// kind, such as the three trade lists, still have their tag and place checked in the XML.
std::vector<ExpectedControl> TradeWindowControls() {
    std::vector<ExpectedControl> controls = {
        {L"positin_cc", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"logon_panel", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"trade_panel", L"HorizontalLayout", nullptr, L"HorizontalLayout"},
        {L"trade_title_bar", L"TitleRowLayout", nullptr, L"HorizontalLayout"},
        {L"trade_signout", L"Button", L"trade_title_bar", L"Button"},
        {L"trade_close", L"Button", L"trade_title_bar", L"Button"},
        {L"trade_min", L"Button", L"trade_title_bar", L"Button"},
        {L"Edt_Title_Search", L"DuiSmartKeyBoard", L"DEditBorderLayout", L"EditCtrl", true},
        {L"Btn_Title_Search", L"Button", nullptr, L"Button"},
        {L"priceEdit", L"EditCtrl", L"DEditBorderLayout", L"EditCtrl", true},
        {L"numberEdit", L"EditCtrl", L"DEditBorderLayout", L"EditCtrl", true},
        {L"priceType", L"Combo", nullptr, L"Combo"},
        {L"minusPrice", L"Button", nullptr, L"Button"},
        {L"plusPrice", L"Button", nullptr, L"Button"},
        {L"minusNumber", L"Button", nullptr, L"Button"},
        {L"plusNumber", L"Button", nullptr, L"Button"},
        {L"resetTradeCount", L"Button", nullptr, L"Button"},
        {L"order_panel_link", L"Button", nullptr, L"Button"},
        {L"order_trade_buy", L"ButtonDeal", nullptr, L"Button"},
        {L"order_trade_sell", L"ButtonDeal", nullptr, L"Button"},
        {L"order_trade_closePosition", L"ButtonDeal", nullptr, L"Button"},
        {L"order_eCounter_buy", L"Button", nullptr, L"Button"},
        {L"order_eCounter_sell", L"Button", nullptr, L"Button"},
        {L"order_eCounter_closePosition", L"Button", nullptr, L"Button"},
        {L"order_news_extra", L"Label", nullptr, L"Label"},
        {L"account_user", L"Label", nullptr, L"Label"},
        {L"account_detail", L"Label", nullptr, L"Label"},
        {L"account_detail2", L"Label", nullptr, L"Label"},
        {L"account_kqzj_tip", L"Button", nullptr, L"Button"},
        {L"account_yqzz", L"Button", nullptr, L"Button"},
        {L"account_container", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"position_container", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"hang_container", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"deal_container", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"trade_position_list", L"DTradeCtpPositionList", L"position_container", nullptr},
        {L"trade_hang_list", L"DTradeCtpHangList", L"hang_container", nullptr},
        {L"trade_deal_list", L"DTradeCtpDealList", L"deal_container", nullptr},
        {L"index_description", L"RichEdit", nullptr, L"RichEdit"},
        {L"query_container", L"QueryContainer", nullptr, nullptr},
    };
    // These labels differ in nothing but their name: same tag, same kind, no required place. The
    // loop runs over string literals, so storing the bare pointer in the row is enough.
    for (const wchar_t* label : {L"pankou_code_name",      L"CodeName",           L"pankou_code",
                                 L"pankou_cur_price",      L"pankou_delta_price", L"pankou_percent_price",
                                 L"pankou_sell1_price",    L"pankou_buy1_price",  L"pankou_sell1_vol",
                                 L"pankou_buy1_vol",       L"pankou_sell1_bar",   L"pankou_buy1_bar",
                                 L"pankou_sell1_inc",      L"pankou_buy1_inc",    L"pankou_zt1_price",
                                 L"pankou_dt1_price",      L"pankou_total_vol",   L"pankou_position",
                                 L"pankou_position_delta", L"pankou_pre_close",   L"pankou_pre_settle"}) {
        controls.push_back({label, L"Label", nullptr, L"Label"});
    }
    // The generated names need an owner that outlives this function, since the rows keep just the
    // pointer from c_str(). A local vector would leave those pointers dangling as soon as the
    // function returns; the static one lasts until the program ends. The lambda fills it once, on
    // the first call.
    static const std::vector<std::wstring> values = [] {
        std::vector<std::wstring> names;
        // Gives account_value_0 to account_value_14, so i = 14 is the last name and
        // account_value_15 is not expected.
        for (int i = 0; i < 15; ++i) {
            names.push_back(L"account_value_" + std::to_wstring(i));
        }
        return names;
    }();
    // The pointers are taken after the list is complete. Taking them while it still grew would be
    // wrong, because a growing vector moves its strings, and a short string keeps its characters
    // inside the object that moves.
    for (const std::wstring& value : values) {
        controls.push_back({value.c_str(), L"Label", L"account_container", L"Label"});
    }
    return controls;
}

// The parents in this list are control names, not tags, which works because Collect() records both
// for the elements around a control. The match is case-sensitive: DQueryDRWT is the name of the
// page whose tag is DQueryDrwt, and click2HistoryEntrust must sit inside the name. The parent may
// be several levels up, as no row here sets direct.
std::vector<ExpectedControl> QueryContainerControls() {
    return {
        {L"query_container_title_bk", L"TitleRowLayout", nullptr, L"HorizontalLayout"},
        {L"position_btn", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"drwt_btn", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"drcj_btn", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"tjd_btn", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"zj_btn", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"query_container_log", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"query_container_history_order", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"option_btn", L"OptionTab", L"query_container_title_bk", L"OptionTab"},
        {L"position_func", L"HorizontalLayout", nullptr, L"HorizontalLayout"},
        {L"drwt_func", L"HorizontalLayout", nullptr, L"HorizontalLayout"},
        {L"gdb_func", L"HorizontalLayout", nullptr, L"HorizontalLayout"},
        {L"query_container_backhand", L"Button", L"position_func", L"Button"},
        {L"query_container_lossprofit", L"Button", L"position_func", L"Button"},
        {L"query_container_cancel_drwt", L"Button", L"drwt_func", L"Button"},
        {L"query_container_cancel_drwt_all", L"Button", L"drwt_func", L"Button"},
        {L"query_container_risktip_btn", L"Button", nullptr, L"Button"},
        {L"query_container_close", L"CloseButton", nullptr, L"Button"},
        {L"query_container_tip", L"Button", nullptr, L"Button"},
        {L"query_container_position_bk", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"tab_trade", L"TabLayout", L"query_container_position_bk", L"TabLayout"},
        {L"position", L"DPosition", L"tab_trade", nullptr},
        {L"DQueryDRWT", L"DQueryDrwt", L"tab_trade", nullptr},
        {L"DQueryDRCJ", L"DQueryDrcj", L"tab_trade", nullptr},
        {L"click2HistoryEntrust", L"Button", L"DQueryDRWT", L"Button"},
        {L"click2HistoryDeal", L"Button", L"DQueryDRCJ", L"Button"},
        {L"DAsset", L"DAsset", L"tab_trade", nullptr},
        {L"cloudOrderRunningBtn", L"OptionTab", nullptr, L"OptionTab"},
        {L"cloudOrderFinishedBtn", L"OptionTab", nullptr, L"OptionTab"},
        {L"query_container_order_bk", L"VerticalLayout", nullptr, L"VerticalLayout"},
        {L"query_container_order_title", L"TitleRowLayout", L"query_container_order_bk", L"HorizontalLayout"},
        {L"query_container_order_trust", L"Button", L"query_container_order_title", L"Button"},
        {L"query_container_cancel", L"Button", L"query_container_order_title", L"Button"},
        {L"query_container_cancel_all", L"Button", L"query_container_order_title", L"Button"},
        {L"query_container_shrink", L"Button", L"query_container_order_title", L"Button"},
        {L"query_container_expand", L"Button", L"query_container_order_title", L"Button"},
        {L"hang_order", L"DHangOrder", L"query_container_order_bk", nullptr},
    };
}

// Built once, on the first call, and not changed afterwards. The tests rely on that: SkinNamed()
// returns a reference into this list, and the layout test keeps pointers to single rows of it. The
// trade window takes its size from the constants of DTradeCTP, so a change there moves the
// expected size along with it.
const std::vector<SkinCase>& Skins() {
    static const std::vector<SkinCase> skins = {
        {L"DTradeCTP.xml", L"DTradeCTP", {DTradeCTP::kDefaultWidth, DTradeCTP::kDefaultHeight}, TradeWindowControls()},
        {L"QueryContainerCTP.xml", nullptr, {0, 0}, QueryContainerControls()},
        {L"DPasswordModifyFirst.xml",
         L"DPasswordModifyFirst",
         {440, 330},
         {
             {L"password_modify_trade", L"Option", nullptr, L"Option"},
             {L"password_modify_trade_line", L"Control", nullptr, L"Control"},
             {L"password_modify_money_line", L"Control", nullptr, L"Control"},
             {L"password_modify_old_pw", L"Edit", nullptr, L"Edit"},
             {L"password_modify_new_pw", L"Edit", nullptr, L"Edit"},
             {L"password_modify_confirm_pw", L"Edit", nullptr, L"Edit"},
             {L"password_modify_clear", L"Button", nullptr, L"Button"},
             {L"password_modify_confirm", L"Button", nullptr, L"Button"},
             {L"password_modify_cancel", L"Button", nullptr, L"Button"},
             {L"password_modify_close", L"Button", nullptr, L"Button"},
         }},
        {L"DConfirm.xml",
         L"DConfirm",
         {282, 162},
         {
             {L"confirm_close", L"Button", nullptr, L"Button"},
             {L"confirm_logonout", L"Button", nullptr, L"Button"},
             {L"confirm_ok", L"Button", nullptr, L"Button"},
         }},
        {L"DTestNetSpeed.xml",
         L"DTestNetSpeed",
         {478, 515},
         {
             {L"trade_close", L"Button", nullptr, L"Button"},
             {L"test_again", L"Button", nullptr, L"Button"},
             {L"test_confirm", L"Button", nullptr, L"Button"},
             {L"net_list", L"DTradeCtpNetList", nullptr, nullptr},
         }},
        {L"DBankTransferCTP.xml",
         L"DBankTransferCTP",
         {873, 358},
         {
             {L"y2q_option", L"Option", nullptr, L"Option"},
             {L"q2y_option", L"Option", nullptr, L"Option"},
             {L"y2q_option_line", L"VerticalLayout", nullptr, L"VerticalLayout"},
             {L"q2y_option_line", L"VerticalLayout", nullptr, L"VerticalLayout"},
             {L"y2q_bankcombo", L"Combo", L"y2q_option_line", L"Combo"},
             {L"q2y_bankcombo", L"Combo", L"q2y_option_line", L"Combo"},
             {L"y2q_yhmm", L"Edit", L"y2q_option_line", L"Edit"},
             {L"y2q_zjmm", L"Edit", L"y2q_option_line", L"Edit"},
             {L"y2q_zzje", L"Edit", L"y2q_option_line", L"Edit"},
             {L"q2y_yhmm", L"Edit", L"q2y_option_line", L"Edit"},
             {L"q2y_zjmm", L"Edit", L"q2y_option_line", L"Edit"},
             {L"q2y_zzje", L"Edit", L"q2y_option_line", L"Edit"},
             {L"y2q_transButton", L"Button", L"y2q_option_line", L"Button"},
             {L"q2y_transButton", L"Button", L"q2y_option_line", L"Button"},
             {L"q2y_kzje", L"Edit", L"q2y_option_line", L"Edit"},
             {L"y2q_cxyhye", L"Button", L"y2q_option_line", L"Button"},
             {L"y2q_yhye", L"Edit", L"y2q_option_line", L"Edit"},
             {L"bank_transfer_account", L"Label", nullptr, L"Label"},
             {L"bank_transfer_close", L"Button", nullptr, L"Button"},
             {L"bank_transfer_guide", L"Button", nullptr, L"Button"},
             {L"bank_transfer_guide_sub", L"Button", nullptr, L"Button"},
             {L"bank_transfer_forger", L"Button", L"y2q_option_line", L"Button"},
             {L"bank_transfer_forger_sub", L"Button", L"q2y_option_line", L"Button"},
             {L"HistoryTransferBtnLayout", L"HorizontalLayout", nullptr, L"HorizontalLayout"},
             {L"bank_transfer_cur_list", L"CheckBox", nullptr, L"CheckBox"},
             {L"bank_transfer_history_list", L"CheckBox", nullptr, L"CheckBox"},
             {L"bank_transfer_list", L"List", nullptr, L"List"},
             {L"none_list_tip", L"Label", nullptr, L"Label"},
             {L"trade_history_order_date_from", L"DateTime", nullptr, L"DateTime"},
             {L"trade_history_order_date_to", L"DateTime", nullptr, L"DateTime"},
             {L"trade_history_order_date_interval", L"Label", nullptr, L"Label"},
             {L"trade_history_order_date_query", L"Button", nullptr, L"Button"},
         }},
        {L"DLogonCTP.xml",
         L"DLogonCTP",
         {670, 502},
         {
             {L"user_name_edit", L"EditCtrl", nullptr, L"EditCtrl"},
             {L"user_pass_edit", L"EditCtrl", nullptr, L"EditCtrl"},
             {L"user_pass_btn", L"Button", nullptr, L"Button"},
             {L"trade_close", L"Button", nullptr, L"Button"},
             {L"trade_setting", L"Button", nullptr, L"Button"},
         }},
    };
    return skins;
}

// Compares the file name by content, as the test parameters are separate literals whose addresses
// need not match those in the list. An unknown name throws instead of returning an empty case,
// which would pass with nothing checked.
const SkinCase& SkinNamed(const wchar_t* file) {
    for (const SkinCase& skin : Skins()) {
        if (wcscmp(skin.file, file) == 0) {
            return skin;
        }
    }
    throw std::invalid_argument("unknown skin");
}

// Turns wide text into UTF-8 for the messages of the test framework. With a length of -1 the first
// call counts the terminating null too, so two Chinese characters of three bytes each give 7; the
// second call fills those 7 bytes and pop_back() removes the null, leaving 6. An empty text gives
// 1 and ends up empty.
std::string Narrow(const std::wstring& text) {
    std::string out(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

// The condition handed over is constantly false, which leaves the time limit as what ends the
// wait. Use it to let a window handle its pending messages when there is no state to wait for.
void Pump(DWORD ms) {
    PumpMessagesUntil([](void*) { return false; }, nullptr, ms);
}

// The named controls of a skin file, each with its tag and the tags and names of the elements around it.
struct MarkupEntry {
    std::wstring tag;
    std::wstring parentTag;
    std::set<std::wstring> enclosing;
    // Starts at 0 so that the entry which the map creates on first sight of a name reads 1 after
    // that element is counted. If a name occurs twice, tag and parentTag are those of the later
    // element and enclosing is the union of both places, so the other fields mean something
    // definite just when count is 1.
    int count = 0;
};

// Walks the tree depth first and uses enclosing as a stack of the tags and names between the root
// and the current node. Each call leaves the stack as it found it, which the loop in the caller
// depends on. The root's own tag is not pushed: it reaches an entry as parentTag of the top
// elements, but not through enclosing.
void Collect(const CMarkupNode& node, std::vector<std::wstring>& enclosing,
             std::map<std::wstring, MarkupEntry>& names) {
    for (CMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
        const std::wstring tag = child.GetName();
        // In DuiLib skins these two elements also carry a name attribute, but there it holds a
        // font face or the control class that the defaults are for. Without the skip they would be
        // taken for controls and could be reported as duplicate names.
        if (tag == L"Font" || tag == L"Default") {
            continue;
        }
        const wchar_t* name = child.GetAttributeValue(L"name");
        if (name != nullptr) {
            MarkupEntry& entry = names[name];
            entry.tag = tag;
            entry.parentTag = node.GetName();
            // Copied before the element pushes its own tag and name, so that an element does not
            // count as lying inside itself.
            entry.enclosing.insert(enclosing.begin(), enclosing.end());
            ++entry.count;
        }
        enclosing.push_back(tag);
        if (name != nullptr) {
            enclosing.push_back(name);
        }
        Collect(child, enclosing, names);
        // Takes off what this child pushed: two strings if it had a name, one if not. Keep it in
        // step with the pushes above, or later siblings would seem to lie inside this child.
        enclosing.resize(enclosing.size() - (name != nullptr ? 2 : 1));
    }
}

// Uses FindControl() as a plain tree walk. The callback returns null for each control, which means
// not found yet, so the search goes through the whole tree while the callback gathers the
// pointers. The lambda has no capture, because it must convert to a function pointer; the vector
// reaches it through the data argument. The pointers belong to the window and are of no use once
// it is destroyed.
std::vector<CControlUI*> AllControls(CControlUI* root) {
    std::vector<CControlUI*> controls;
    root->FindControl(
        [](CControlUI* control, LPVOID data) -> CControlUI* {
            static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
            return nullptr;
        },
        &controls, UIFIND_ALL);
    return controls;
}

// Unnamed controls are common in a skin, so a fault in one is reported with its class and text in
// brackets; otherwise the message would not tell which control is meant.
std::wstring Describe(CControlUI* control) {
    std::wstring name = control->GetName().str();
    if (name.empty()) {
        name = L"(" + std::wstring(control->GetClass()) + L" \"" + control->GetText().str() + L"\")";
    }
    return name;
}

int Width(const RECT& rc) {
    return rc.right - rc.left;
}
int Height(const RECT& rc) {
    return rc.bottom - rc.top;
}

// Every text the control shows, with the rectangle and font it is drawn in.
struct ShownText {
    // One line of text, not the full text of a control: TextsOf() splits at line breaks. The
    // rectangle is in the same coordinates as the control positions and is already scaled. The
    // html flag decides how the line is measured.
    std::wstring text;
    RECT rect;
    int font;
    bool html;
};

// The order button's two lines: below a margin of 5, a price line of 20, a gap of 1 and an action line of 27 (at
// 100 %), across the whole button.
std::vector<ShownText> OrderButtonTexts(DButtonDeal& deal) {
    const int dpi = deal.GetManager()->GetDPIScale();
    // The DPI scale is a percentage. MulDiv rounds to the nearest whole number, and each length is
    // rounded by itself: at 150 the margin of 5 becomes 8, the 20 becomes 30, the gap of 1 becomes
    // 2 and the 27 becomes 41. The second line then ends 81 below the top of the button, while
    // scaling the sum of 53 in one go would give 80.
    const auto scale = [dpi](int length) { return MulDiv(length, dpi, 100); };
    const RECT& pos = deal.GetPos();
    RECT first{pos.left, pos.top + scale(5), pos.right, 0};
    first.bottom = first.top + scale(20);
    RECT second{pos.left, first.bottom + scale(1), pos.right, 0};
    second.bottom = second.top + scale(27);
    // The price line is measured as markup and the action line as plain text, each with its own
    // font, so the two cannot share one rectangle or one measurement.
    return {{deal.FirstLineText().str(), first, deal.GetFont1(), true},
            {deal.SecondLineText().str(), second, deal.GetFont2(), false}};
}

std::vector<ShownText> TextsOf(CControlUI* control) {
    // Has to come before the label branch. The order button draws two lines at places of its own,
    // whereas the code below would measure the ordinary button text against the whole button.
    if (auto* deal = dynamic_cast<DButtonDeal*>(control)) {
        return OrderButtonTexts(*deal);
    }
    std::vector<ShownText> texts;
    const RECT& pos = control->GetPos();
    // GetInterface() hands back an untyped pointer, so the cast must name the class that belongs
    // to the interface asked for. A control that does not answer as a label gives an empty list,
    // and LayoutFaults() then checks its position alone.
    auto* label = static_cast<CLabelUI*>(control->GetInterface(L"Label"));
    if (label == nullptr) {
        return texts;
    }
    const RECT pad = label->GetTextPadding();
    const RECT inner{pos.left + pad.left, pos.top + pad.top, pos.right - pad.right, pos.bottom - pad.bottom};
    std::wstringstream lines(label->GetText().str());
    // An empty text yields no line at all, and the edit branch below relies on that. An empty line
    // in the middle is kept: a text of A, a blank line and B gives three entries, so the blank
    // line still counts towards the height.
    for (std::wstring line; std::getline(lines, line);) {
        texts.push_back({line, inner, label->GetFont(), label->IsShowHtml()});
    }
    // An edit without text shows its tip, so the tip is what has to fit. Once the edit holds text,
    // the tip is left out, since the two are not seen together.
    if (auto* edit = static_cast<CEditUI*>(control->GetInterface(L"Edit")); edit != nullptr && texts.empty()) {
        texts.push_back({edit->GetTipValue(), inner, label->GetFont(), false});
    }
    return texts;
}

// Returns the size the line needs when nothing limits it; comparing that with the available place
// is up to the caller.
SIZE MeasureText(CPaintManagerUI& pm, const ShownText& shown) {
    if (shown.html) {
        // The rectangle is input and output. It starts far larger than any line here, so that the
        // bounds do not cut the result, and DT_CALCRECT makes the call shrink it to the text
        // without drawing. Measuring markup as plain text would count tags such as <f 0> as
        // visible characters.
        RECT rc{0, 0, 9999, 9999};
        // Room for zero links, matching the two null arrays passed in the call.
        int links = 0;
        CRenderEngine::DrawHtmlText(pm.GetPaintDC(), &pm, rc, shown.text.c_str(), 0, nullptr, nullptr, links,
                                    shown.font, DT_SINGLELINE | DT_CALCRECT);
        return SIZE{Width(rc), Height(rc)};
    }
    return CRenderEngine::GetTextSize(pm.GetPaintDC(), &pm, shown.text.c_str(), shown.font, DT_SINGLELINE);
}

// Layout faults of the visible controls: one that leaves its parent, a text wider or taller than its place.
std::vector<std::string> LayoutFaults(CPaintManagerUI& pm) {
    // Faults are gathered as text instead of being asserted on the spot, so one run reports all
    // that were found and the calling test still takes its picture. The window must have been laid
    // out before, because positions are read as they stand.
    std::vector<std::string> faults;
    for (CControlUI* control : AllControls(pm.GetRoot())) {
        // Null for the root, which therefore skips the containment check but still has its texts
        // measured. Hidden controls are left out since their rectangle need not be current, and
        // floating ones since they are placed apart from the parent's layout.
        CControlUI* parent = control->GetParent();
        // A combo's items are laid out in its drop-down, not in the combo.
        if (!control->IsVisible() || control->IsFloat() ||
            (parent != nullptr && parent->GetInterface(L"Combo") != nullptr)) {
            continue;
        }
        const RECT& pos = control->GetPos();
        if (parent != nullptr) {
            const RECT& outer = parent->GetPos();
            // Both rectangles are in window coordinates, so they compare directly. Sharing an edge
            // with the parent is allowed; one pixel beyond it is a fault.
            if (pos.left < outer.left || pos.top < outer.top || pos.right > outer.right || pos.bottom > outer.bottom) {
                faults.push_back(Narrow(Describe(control)) + " leaves its parent " + Narrow(Describe(parent)));
            }
        }
        std::vector<ShownText> texts = TextsOf(control);
        // Includes blank lines, which are skipped when measuring but take up height all the same.
        const int lineCount = static_cast<int>(texts.size());
        for (const ShownText& shown : texts) {
            if (shown.text.empty()) {
                continue;
            }
            const SIZE size = MeasureText(pm, shown);
            // The lines of a label share one rectangle, so the height of one is multiplied by
            // their number: three lines of 16 need 48. The order button is the exception, as its
            // two lines each bring a rectangle of their own. Width is judged line by line, so a
            // text that is too tall is reported once for each line that is not blank.
            const bool multiline = lineCount > 1 && dynamic_cast<DButtonDeal*>(control) == nullptr;
            const int height = multiline ? size.cy * lineCount : size.cy;
            // A text that fills its place exactly still fits.
            if (size.cx > Width(shown.rect) || height > Height(shown.rect)) {
                faults.push_back(Narrow(Describe(control)) + ": \"" + Narrow(shown.text) + "\" needs " +
                                 std::to_string(size.cx) + "x" + std::to_string(height) + ", has " +
                                 std::to_string(Width(shown.rect)) + "x" + std::to_string(Height(shown.rect)));
            }
        }
    }
    return faults;
}

// Builds a skin window at a DPI in one of the terminal's skins (1 dark, 2 white).
std::unique_ptr<SkinPreviewWindow> Build(const SkinCase& skin, int dpi, int colours) {
    // Called for its effect, the result is not needed here. It must come before the window is
    // created, because the window gets a bare file name without a folder.
    UseProgramResourceFolder();
    auto window = std::make_unique<SkinPreviewWindow>(skin.file, skin.windowClass, dpi);
    // A null result tells the caller that no window came up. The tests assert on it first, as
    // everything after that uses the paint manager.
    if (window->CreatePopup() == nullptr) {
        return nullptr;
    }
    // The colours go to controls that exist, so this follows the creation. The layout comes next,
    // since the tests read positions and texts straight after this function returns, and the short
    // pumping lets the window paint before it is measured or shot.
    ResLoadColor::SetControlColor(colours, window->GetPaintManager());
    window->GetPaintManager()->UpdateLayout();
    InvalidateRect(window->GetHWND(), nullptr, FALSE);
    Pump(60);
    return window;
}

// Paints again before taking the picture, because tests change texts and states after Build() has
// shown the window. An empty result from SaveWindowPng() counts as a failure, but not a fatal one,
// so the test goes on to destroy its window.
void Shoot(SkinPreviewWindow& window, const std::wstring& name) {
    InvalidateRect(window.GetHWND(), nullptr, FALSE);
    Pump(60);
    EXPECT_FALSE(SaveWindowPng(window.GetHWND(), name.c_str()).empty()) << Narrow(name);
}

// For DTradeCTP.xml in skin 2 at 150 with the suffix _quote this gives DTradeCTP_quote_skin2_150.
// Tests that shoot the same skin need different suffixes, or the later picture would take the name
// of the earlier one.
std::wstring ShotName(const SkinCase& skin, int colours, int dpi, const wchar_t* suffix = L"") {
    std::wstring file(skin.file);
    return file.substr(0, file.find(L'.')) + suffix + L"_skin" + std::to_wstring(colours) + L"_" + std::to_wstring(dpi);
}

// Works on the XML alone and opens no window. That makes it the one check of tag and place for the
// program's own classes, whose rows have a null kind and are passed over by the layout test.
TEST(SkinMarkup, NamesEveryControlOnceWithItsTagAndPlace) {
    const std::wstring folder = UseProgramResourceFolder();
    for (const SkinCase& skin : Skins()) {
        SCOPED_TRACE(Narrow(skin.file));
        CMarkup markup;
        // Fatal, so one unreadable skin ends the test and the skins after it in the list are not
        // looked at in that run.
        ASSERT_TRUE(markup.LoadFromFile((folder + skin.file).c_str())) << Narrow(markup.GetLastErrorMessage());
        std::map<std::wstring, MarkupEntry> names;
        std::vector<std::wstring> enclosing;
        Collect(markup.GetRoot(), enclosing, names);
        // Goes through the names found in the file, not just the expected ones, because a lookup
        // by name can return one control at most and a second one would stay out of reach. Names
        // must be unique within a file, not across files: trade_close stands in three of the
        // skins.
        for (const auto& [name, entry] : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(entry.count, 1) << Narrow(name) << " is named more than once";
        }
        for (const ExpectedControl& expected : skin.controls) {
            SCOPED_TRACE(expected.name);
            auto it = names.find(expected.name);
            // Fatal because the lines below read through the iterator.
            ASSERT_NE(it, names.end()) << Narrow(expected.name);
            EXPECT_EQ(it->second.tag, expected.tag) << Narrow(expected.name);
            if (expected.parent != nullptr) {
                // The direct form looks at the tag of the nearest element alone. The other form
                // accepts a tag or a name at any depth, so a layout added in between breaks the
                // rows for priceEdit and numberEdit but not the one for trade_signout.
                EXPECT_TRUE(expected.direct ? it->second.parentTag == expected.parent
                                            : it->second.enclosing.count(expected.parent) != 0)
                    << Narrow(expected.name) << " is not inside " << Narrow(expected.parent);
            }
        }
    }
}

// Looks at the direct children of the root, where the fonts are declared, and compares the ids as
// text, so an id written 011 would not count as 11.
TEST(SkinMarkup, TradeWindowDeclaresTheNumberAndAccountFonts) {
    CMarkup markup;
    ASSERT_TRUE(markup.LoadFromFile((UseProgramResourceFolder() + L"DTradeCTP.xml").c_str()));
    std::set<std::wstring> fonts;
    for (CMarkupNode node = markup.GetRoot().GetChild(); node.IsValid(); node = node.GetSibling()) {
        if (wcscmp(node.GetName(), L"Font") == 0) {
            fonts.insert(node.GetAttributeValue(L"id"));
        }
    }
    // <f 0> in the order buttons and the account header, font 11 for measuring the account figures.
    EXPECT_TRUE(fonts.count(L"0"));
    EXPECT_TRUE(fonts.count(L"11"));
}

// The parameters are a skin file and a DPI percentage. The rows come from SkinNamed() and are not
// copied, so a test case costs little to set up.
class SkinLayoutTest : public ::testing::TestWithParam<std::tuple<const wchar_t*, int>> {
protected:
    const SkinCase& skin() const { return SkinNamed(std::get<0>(GetParam())); }
    int dpi() const { return std::get<1>(GetParam()); }
    // The same rounding as for the order button: the net speed window, 515 high, must be 773 at
    // 150, since 772.5 is rounded up.
    int S(int v) const { return MulDiv(v, dpi(), 100); }
};

TEST_P(SkinLayoutTest, BuildsFindsLaysOutAndShoots) {
    // Both colour skins are tried on a fresh window, so nothing set for the dark one carries over
    // to the white one.
    for (int colours : {1, 2}) {
        SCOPED_TRACE("skin " + std::to_string(colours));
        auto window = Build(skin(), dpi(), colours);
        ASSERT_NE(window, nullptr);
        CPaintManagerUI& pm = *window->GetPaintManager();
        RECT client{};
        GetClientRect(window->GetHWND(), &client);
        EXPECT_EQ(Width(client), S(skin().size.cx));
        EXPECT_EQ(Height(client), S(skin().size.cy));

        std::vector<const ExpectedControl*> expected;
        for (const ExpectedControl& control : skin().controls) {
            expected.push_back(&control);
        }
        // The query pane is built as part of the trade window, so its rows are looked up there, in
        // addition to the window's own.
        if (wcscmp(skin().file, L"DTradeCTP.xml") == 0) {
            for (const ExpectedControl& control : SkinNamed(L"QueryContainerCTP.xml").controls) {
                expected.push_back(&control);
            }
        }
        for (const ExpectedControl* control : expected) {
            SCOPED_TRACE(control->name);
            // The class is not built in this test program, so there is no interface to ask for;
            // the markup test covers the row.
            if (control->kind == nullptr) {
                continue;
            }
            CControlUI* found = pm.FindControl(control->name);
            // Fatal, since the next line calls into the control. The check after it asks for an
            // interface and not for the exact class, so TitleRowLayout passes as a
            // HorizontalLayout and ButtonDeal as a Button.
            ASSERT_NE(found, nullptr) << Narrow(control->name);
            EXPECT_NE(found->GetInterface(control->kind), nullptr) << Narrow(control->name);
        }
        // One failure for each fault, so that a single run shows the full list for this skin and
        // DPI.
        for (const std::string& fault : LayoutFaults(pm)) {
            ADD_FAILURE() << fault;
        }
        Shoot(*window, ShotName(skin(), colours, dpi()));
        // Comes last: the controls and the paint manager used above belong to this window.
        DestroyWindow(window->GetHWND());
    }
}

// Six files at two DPI values give twelve cases. QueryContainerCTP.xml is not among them, as it
// has neither a window class nor a size.
INSTANTIATE_TEST_SUITE_P(Skins, SkinLayoutTest,
                         ::testing::Combine(::testing::Values(L"DTradeCTP.xml", L"DPasswordModifyFirst.xml",
                                                              L"DConfirm.xml", L"DLogonCTP.xml", L"DTestNetSpeed.xml",
                                                              L"DBankTransferCTP.xml"),
                                            ::testing::Values(100, 150)),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name and wants each one unique. The extension with its dot is
                             // therefore cut off and the DPI added, as in DLogonCTPAt150.
                             std::wstring file(std::get<0>(info.param));
                             return Narrow(file.substr(0, file.find(L'.'))) + "At" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace

namespace {

class TradeWindowTest : public ::testing::TestWithParam<int> {
protected:
    int dpi() const { return GetParam(); }
    // Above 100 % the fonts are looked up under their id plus 2000, so font 1 is measured as 2001
    // at 150 and as 1 at 100. Measuring with the plain id in a scaled window would compare text of
    // one size with room of another.
    int Font(int id) const { return dpi() > 100 ? id + 2000 : id; }
};

TEST_P(TradeWindowTest, OffersThePriceTypesInTheirOrderAndEachFits) {
    auto window = Build(SkinNamed(L"DTradeCTP.xml"), dpi(), 1);
    ASSERT_NE(window, nullptr);
    CPaintManagerUI& pm = *window->GetPaintManager();
    auto* combo = window->Find<CComboUI>(L"priceType");
    ASSERT_NE(combo, nullptr);
    const wchar_t* const types[] = {L"排队价", L"对手价", L"市价", L"最新价", L"限价"};
    // Fatal, as the loop below uses the items by index without checking them.
    ASSERT_EQ(combo->GetCount(), 5);
    const RECT pos = combo->GetPos();
    const RECT pad = combo->GetTextPadding();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(combo->GetItemAt(i)->GetText().str(), types[i]);
        const SIZE size = CRenderEngine::GetTextSize(pm.GetPaintDC(), &pm, types[i], Font(1), DT_SINGLELINE);
        // Just the width inside the text padding is available to the entry. The entries are
        // checked one by one because the layout test can see nothing but the text the combo shows
        // at the time.
        EXPECT_LE(size.cx, Width(pos) - pad.left - pad.right) << Narrow(types[i]);
    }
    // Positions count from 0, so 1 is the second entry of the array above. Reordering the entries
    // in the skin means this number has to be looked at again.
    EXPECT_EQ(combo->GetCurSel(), 1) << "the panel starts on the counterparty price";
    DestroyWindow(window->GetHWND());
}

// DuiLib creates a scroll bar when the skin switches it on and returns null otherwise, so a
// non-null pointer proves the attribute is set. The three list hosts need the horizontal bar, the
// description and the account pane the vertical one. DuiLib's rich edit is itself a container,
// which is why index_description can be looked up the same way.
TEST_P(TradeWindowTest, GivesTheListHostsTheScrollBarsTheWindowStyles) {
    auto window = Build(SkinNamed(L"DTradeCTP.xml"), dpi(), 1);
    ASSERT_NE(window, nullptr);
    for (const wchar_t* name : {L"position_container", L"hang_container", L"deal_container"}) {
        SCOPED_TRACE(name);
        auto* container = window->Find<CContainerUI>(name);
        ASSERT_NE(container, nullptr);
        EXPECT_NE(container->GetHorizontalScrollBar(), nullptr) << Narrow(name);
    }
    for (const wchar_t* name : {L"index_description", L"account_container"}) {
        SCOPED_TRACE(name);
        auto* container = window->Find<CContainerUI>(name);
        ASSERT_NE(container, nullptr);
        EXPECT_NE(container->GetVerticalScrollBar(), nullptr) << Narrow(name);
    }
    DestroyWindow(window->GetHWND());
}

TEST_P(TradeWindowTest, QueryContainerStartsOnPositionsWithThePagesInTabOrder) {
    auto window = Build(SkinNamed(L"DTradeCTP.xml"), dpi(), 1);
    ASSERT_NE(window, nullptr);
    auto* tabs = window->Find<CTabLayoutUI>(L"tab_trade");
    ASSERT_NE(tabs, nullptr);
    // Page i is shown by tab button i (positions, orders, trades, conditional, funds, log, history), then options.
    const wchar_t* const pages[] = {L"position",
                                    L"DQueryDRWT",
                                    L"DQueryDRCJ",
                                    L"query_container_condition_page",
                                    L"DAsset",
                                    L"query_container_log_page",
                                    L"query_container_history_page",
                                    L"query_container_option_page"};
    // The count comes first and is fatal: it makes the index in the loop valid and catches a page
    // added at the end, which comparing the names alone would miss.
    ASSERT_EQ(tabs->GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(tabs->GetItemAt(i)->GetName().str(), pages[i]);
    }
    // The page and the tab button are separate controls with their own state, so both are checked;
    // a skin could otherwise open on one page and highlight the button of another.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    auto* positions = window->Find<COptionUI>(L"position_btn");
    ASSERT_NE(positions, nullptr);
    EXPECT_TRUE(positions->IsSelected());
    // Exactly one of the pane's two toggles shows; the pane starts expanded.
    EXPECT_TRUE(window->Find<CControlUI>(L"query_container_shrink")->IsVisible());
    EXPECT_FALSE(window->Find<CControlUI>(L"query_container_expand")->IsVisible());
    DestroyWindow(window->GetHWND());
}

// What the panel shows for a traded contract, written the way the window writes it.
void ShowSampleQuote(SkinPreviewWindow& window, int colours) {
    // Opaque colours in ARGB order, one pair for each skin. Red marks rising values and green
    // falling ones, as is usual in China: +30 is red, -12 is green.
    const DWORD red = colours == 2 ? 0xFFE61E1E : 0xFFFF3232;
    const DWORD green = colours == 2 ? 0xFF00A03C : 0xFF00E600;
    struct Text {
        const wchar_t* name;
        const wchar_t* text;
        // 0 means that the label keeps the colour it has from the skin.
        DWORD colour;
    };
    const Text texts[] = {
        {L"CodeName", L"螺纹钢2410", 0},
        {L"pankou_code_name", L"螺纹钢2410", 0},
        {L"pankou_code", L"rb2410", 0},
        {L"pankou_cur_price", L"3512.00", red},
        {L"pankou_delta_price", L"+12.00", red},
        {L"pankou_percent_price", L"0.34%", red},
        {L"pankou_sell1_price", L"3513.00", red},
        {L"pankou_buy1_price", L"3512.00", red},
        {L"pankou_sell1_vol", L"1250", 0},
        {L"pankou_buy1_vol", L"886", 0},
        {L"pankou_sell1_inc", L"+30", red},
        {L"pankou_buy1_inc", L"-12", green},
        {L"pankou_zt1_price", L"3780.00", 0},
        {L"pankou_dt1_price", L"3245.00", 0},
        {L"pankou_total_vol", L"1234567", 0},
        {L"pankou_position", L"2345678", 0},
        {L"pankou_position_delta", L"-12345", 0},
        {L"pankou_pre_close", L"3498.00", 0},
        {L"pankou_pre_settle", L"3500.00", 0},
        {L"order_eCounter_buy", L"可开≤1234手", 0},
        {L"order_eCounter_sell", L"可开≤1234手", 0},
        {L"order_eCounter_closePosition", L"可平≤20手", 0},
        {L"order_news_extra", L"交易1手预计需要保证金3,512元", 0},
        {L"account_user", L"<f 2000>12******78</f>(**明)", 0},
        {L"account_detail", L"权益: 12,345,678.90    可用资金: 11,234,567.89    资金使用率: 8.99%    ", 0},
        {L"account_detail2", L"平仓盈亏: -1,250.00   ", green},
    };
    CPaintManagerUI& pm = *window.GetPaintManager();
    // The ASSERT inside returns from this helper, not from the calling test, and for that to
    // compile the function has to return void.
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        // The counters are buttons, which in DuiLib are labels too, so one lookup type serves the
        // whole table.
        auto* label = window.Find<CLabelUI>(t.name);
        ASSERT_NE(label, nullptr) << Narrow(t.name);
        std::wstring text(t.text);
        // The table holds the scaled id of font 0, which is 2000. A window without DPI scaling
        // gets the plain id instead: the 8 characters of the opening tag are replaced and the rest
        // of the text stays. Searching backwards from position 0 tests the beginning of the text
        // and nothing further in.
        if (!pm.IsUseDPIScale() && text.rfind(L"<f 2000>", 0) == 0) {
            text.replace(0, 8, L"<f 0>");
        }
        label->SetText(text.c_str());
        if (t.colour != 0) {
            label->SetTextColor(t.colour);
        }
    }
    for (const wchar_t* counter : {L"order_eCounter_buy", L"order_eCounter_sell", L"order_eCounter_closePosition"}) {
        window.Find<CControlUI>(counter)->SetEnabled(true);
    }
    // The account figures are as wide as their text in font 11 (2011 when scaled).
    for (const wchar_t* name : {L"account_detail", L"account_detail2"}) {
        auto* label = window.Find<CLabelUI>(name);
        // Has to follow the loop that sets the texts, because the estimate is for the text the
        // label holds at that moment.
        label->SetFixedWidth(label->EstimateTextWidth());
    }
    window.Find<CEditUI>(L"Edt_Title_Search")->SetText(L"rb2410");
    window.Find<CEditUI>(L"numberEdit")->SetText(L"2");
    const wchar_t* const orders[][3] = {{L"order_trade_buy", L"3513.00", L"买多"},
                                        {L"order_trade_sell", L"3512.00", L"卖空"},
                                        {L"order_trade_closePosition", L"3512.00", L"平多单"}};
    for (const auto& [name, price, action] : orders) {
        auto* button = window.Find<DButtonDeal>(name);
        // These become the two lines that OrderButtonTexts() hands to the measurement: the price
        // above, the action below.
        button->SetText1(price);
        button->SetText2(action);
    }
    auto* sellBar = window.Find<CControlUI>(L"pankou_sell1_bar");
    auto* buyBar = window.Find<CControlUI>(L"pankou_buy1_bar");
    sellBar->SetVisible(true);
    buyBar->SetVisible(true);
    // The two bars share a length of 40 in proportion to the volumes 1250 and 886. Whole-number
    // division rounds down: 50000 / 2136 gives 23 and 35440 / 2136 gives 16, together 39, so they
    // cannot exceed 40. The multiplication must come first, or both results would be 0. The _DPI
    // call takes the length at 100 %.
    sellBar->SetFixedWidth_DPI(1250 * 40 / (1250 + 886));
    buyBar->SetFixedWidth_DPI(886 * 40 / (1250 + 886));
    // Without this pass the new texts would be measured against the rectangles from before the
    // widths and the visibility changed.
    pm.UpdateLayout();
}

// Repeats the fit check of the layout test with realistic contents, since a skin can pass with its
// short initial texts and still clip a price, an account balance or a margin hint.
TEST_P(TradeWindowTest, ShowsAQuoteAnAccountAndOrderPricesWithoutClipping) {
    for (int colours : {1, 2}) {
        SCOPED_TRACE("skin " + std::to_string(colours));
        auto window = Build(SkinNamed(L"DTradeCTP.xml"), dpi(), colours);
        ASSERT_NE(window, nullptr);
        ShowSampleQuote(*window, colours);
        for (const std::string& fault : LayoutFaults(*window->GetPaintManager())) {
            ADD_FAILURE() << fault;
        }
        Shoot(*window, ShotName(SkinNamed(L"DTradeCTP.xml"), colours, dpi(), L"_quote"));
        DestroyWindow(window->GetHWND());
    }
}

TEST_P(TradeWindowTest, ClearedPanelDimsTheOrderButtons) {
    for (int colours : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "colours " << colours);
        auto window = Build(SkinNamed(L"DTradeCTP.xml"), dpi(), colours);
        ASSERT_NE(window, nullptr);
        for (const wchar_t* name : {L"order_trade_buy", L"order_trade_sell", L"order_trade_closePosition"}) {
            SCOPED_TRACE(name);
            auto* button = window->Find<DButtonDeal>(name);
            button->SetDimmed(true);
            // Dimmed buttons keep their text readable: a colour of its own, not the background's.
            EXPECT_NE(button->GetDisabledTextColor(), button->GetDisabledBkColor()) << Narrow(name);
        }
        // Taken after the loop, so that one picture shows the three buttons dimmed together.
        Shoot(*window, ShotName(SkinNamed(L"DTradeCTP.xml"), colours, dpi(), L"_cleared"));
        DestroyWindow(window->GetHWND());
    }
}

// The two values cover both branches of Font(): the plain ids at 100 and the shifted ones at 150.
INSTANTIATE_TEST_SUITE_P(Dpi, TradeWindowTest, ::testing::Values(100, 150),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

// One DPI and one colour skin are enough here, as the test reads states from the skin and neither
// sizes nor colours.
TEST(PasswordWindowSkin, MasksEveryPasswordAndStartsOnTheTradingPassword) {
    auto window = Build(SkinNamed(L"DPasswordModifyFirst.xml"), 100, 1);
    ASSERT_NE(window, nullptr);
    for (const wchar_t* name : {L"password_modify_old_pw", L"password_modify_new_pw", L"password_modify_confirm_pw"}) {
        SCOPED_TRACE(name);
        auto* edit = window->Find<CEditUI>(name);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsPasswordMode()) << Narrow(name);
    }
    // The option and the line beneath it are separate controls, so the skin has to set them in
    // agreement: trading password selected, its line visible, the line of the other password
    // hidden.
    EXPECT_TRUE(window->Find<COptionUI>(L"password_modify_trade")->IsSelected());
    EXPECT_TRUE(window->Find<CControlUI>(L"password_modify_trade_line")->IsVisible());
    EXPECT_FALSE(window->Find<CControlUI>(L"password_modify_money_line")->IsVisible());
    DestroyWindow(window->GetHWND());
}

TEST(LogonWindowSkin, MasksThePassword) {
    auto window = Build(SkinNamed(L"DLogonCTP.xml"), 100, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Find<CEditUI>(L"user_pass_edit")->IsPasswordMode());
    // The counter-check: the user name must stay readable, so masking both fields by mistake does
    // not pass.
    EXPECT_FALSE(window->Find<CEditUI>(L"user_name_edit")->IsPasswordMode());
    DestroyWindow(window->GetHWND());
}

} // namespace
