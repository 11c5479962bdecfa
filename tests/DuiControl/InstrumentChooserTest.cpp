/*
 * Runs the modal instrument chooser against a loaded contract dictionary and checks what it shows,
 * what it returns and what it writes to its record. The first tests look at the dictionary and the
 * contract table alone, since the chooser's lists and notes are expected to agree with them. The
 * later ones go through RunChooser, which packs the shared m_param, opens the dialog and hands a
 * row of steps to a ModalScript that works while the modal loop runs. A step returns false until
 * the window is ready for it, so clicks, which are posted, are followed by steps that wait for
 * their effect. Values are copied out inside the steps, as the window is gone once the run
 * returns.
 */
#include "CDlgSimMoxInstrument.h"

#include "CGlobalEnv.h"
#include "CLabelUI.h"
#include "COptionUI.h"
#include "CPackager.h"
#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "CodeConfigDataMgr.h"
#include "DTradeLayout.h"
#include "DTradeSetLayout.h"
#include "DialogMessages.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "InstrumentQuoteParam.h"
#include "LoginTesting.h"
#include "ModalScript.h"
#include "QuickTradeDlgInfo.h"
#include "SessionTesting.h"
#include "StockCodeLoadThread.h"
#include "StockDictModule.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Step = ModalScript::Step;

// Control names by which the steps find the three lists. A choice in one list decides what the
// next one holds: a market gives the varieties, a variety gives the codes.
constexpr wchar_t kMarkets[] = L"sim_mox_instrument_market_list";
constexpr wchar_t kVarieties[] = L"sim_mox_instrument_variety_list";
constexpr wchar_t kCodes[] = L"sim_mox_instrument_code_list";

// AddContract alone changes nothing that the three getters return; they answer from sets that
// LoadDictionary makes available.
TEST(ChooserDictionary, TheCopiesAreEmptyUntilTheDictionaryIsPublished) {
    ManagerProbe manager;
    manager.AddContract(MakeStock(113, 1, "cu2701", L"沪铜2701"));
    manager.AddContract(MakeStock(151, 1, "cu2702C86000", L"沪铜2702购86000"));
    EXPECT_TRUE(manager.GetExchangeIds().empty());
    EXPECT_TRUE(manager.GetExchangeProducts("SHFE").empty());
    EXPECT_TRUE(manager.GetProductCodes("cu").empty());
    // One CFFEX contract is loaded here, yet the two SHFE contracts added before it appear as
    // well. Publishing therefore covers what the manager already held, not just the records passed
    // in. The option cu2702C86000 is filed under a product of its own, cu_o, beside the futures
    // product cu.
    LoadDictionary(manager, {MakeStock(220, 1, "IF2701", L"沪深300股指2701")});
    EXPECT_EQ(manager.GetExchangeIds(), (std::set<std::string>{"CFFEX", "SHFE"}));
    EXPECT_EQ(manager.GetExchangeProducts("SHFE"), (std::set<std::string>{"cu", "cu_o"}));
    EXPECT_EQ(manager.GetProductCodes("cu_o"), (std::set<std::string>{"cu2702C86000"}));
    // An exchange or product without contracts gives an empty set, so callers can loop over the
    // result without a check.
    EXPECT_TRUE(manager.GetExchangeProducts("DCE").empty());
    EXPECT_TRUE(manager.GetProductCodes("ni").empty());
}

// Looks up names, option products and units by product, then quote units by full contract code.
TEST(ChooserDictionary, ProductNamesAndUnitsComeFromTheContractTable) {
    const CodeConfigDataMgr* config = CodeConfigDataMgr::GetInstance();
    struct Case {
        const char* product;
        const wchar_t* futuresName;
        const wchar_t* optionName;
        const char* callProduct;
        const wchar_t* unit;
    };
    // The rows cover the different shapes of an answer. IF has its options under another product,
    // IO, and with a shorter name; SR uses SRC. ni has no options, so both option answers are
    // empty. cu_o and IO are option products themselves: they have no names here but still have a
    // unit. zz is unknown and gets empty strings throughout.
    const Case cases[] = {
        {"cu", L"沪铜", L"沪铜", "cu_o", L"吨"}, {"m", L"豆粕", L"豆粕", "m_o", L"吨"},
        {"SR", L"白糖", L"白糖", "SRC", L"吨"},  {"IF", L"沪深300股指", L"沪深300", "IO", L"元/点"},
        {"au", L"沪金", L"沪金", "au_o", L"克"}, {"sc", L"原油", L"原油", "sc_o", L"桶"},
        {"ni", L"沪镍", L"", "", L"吨"},         {"cu_o", L"", L"", "", L"吨"},
        {"IO", L"", L"", "", L"元/点"},          {"zz", L"", L"", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        EXPECT_EQ(GbkToWide(config->GetFutureProductNameByID(c.product)), CString(c.futuresName));
        EXPECT_EQ(GbkToWide(config->GetOptionProductNameByID(c.product)), CString(c.optionName));
        EXPECT_EQ(config->GetOptionCodeCByCode(c.product), c.callProduct);
        EXPECT_EQ(GbkToWide(config->GetMeasurementUnit(c.product)), CString(c.unit));
    }
    struct QuoteCase {
        const char* code;
        const wchar_t* unit;
    };
    // The quote unit is looked up with the whole code, so the product has to be found in it first.
    // The two spellings m2705-C-3000 and m2705c3000 must give the same unit. An IO option is
    // quoted in index points although its measurement unit is 元/点, so the one cannot be derived
    // from the other. The unknown xx2701 gives an empty text.
    const QuoteCase quotes[] = {{"cu2702C86000", L"元/吨"},   {"m2705-C-3000", L"元/吨"}, {"m2705c3000", L"元/吨"},
                                {"IO2701-C-4650", L"指数点"}, {"au2702C960", L"元/克"},   {"xx2701", L""}};
    for (const QuoteCase& q : quotes) {
        SCOPED_TRACE(q.code);
        EXPECT_EQ(GbkToWide(config->GetQuoteUnit(q.code)), CString(q.unit));
    }
}

// Gives each chooser test a session, a filled dictionary and a record of its own, and checks
// afterwards that no chooser window was left behind.
class InstrumentChooserTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_NE(m_env.Env(), nullptr);
        // Counted after the base set-up and before a chooser opens, so that TearDown compares like
        // with like.
        m_managersBefore = CPaintManagerUI::GetPaintManagers().size();
        std::vector<tagTradeStockName> records;
        // The contracts come from the dictionary module, so the codes expected in the tests, such
        // as IC2612 or cu2701, are those of its records.
        StockDictModule::GetInstance()->QuerySupportCode(records);
        LoadContracts(*m_probe, records);
        // A fatal failure in SetUp keeps the test body from running, so no chooser is opened over
        // an empty dictionary.
        ASSERT_TRUE(m_probe->IsContractsLoaded());
    }
    void TearDown() override {
        // The chooser's window has taken its object, and with it its paint manager.
        EXPECT_EQ(CPaintManagerUI::GetPaintManagers().size(), m_managersBefore);
        SessionTest::TearDown();
    }

    // The chooser as the trading window runs it, with the record in a box of its own.
    INT_PTR RunChooser(ModalScript& script, std::vector<Step> steps) {
        // The box carries the address of m_param, not a copy. What the dialog stores through it
        // can therefore be read from m_param after the run, and m_param has to outlive the dialog.
        auto* box = new CPackager<_PARAM_INSTRUMENT_QUOTE_*>(&m_param);
        // This reference keeps the box alive across SetParam and is given back right after it.
        box->AddRef();
        CDlgSimMoxInstrument dialog(nullptr);
        EXPECT_TRUE(dialog.SetParam(box));
        box->Release();
        // DoModal blocks until the dialog closes, so the steps have to run from inside its message
        // loop. The dialog is captured by reference, which holds because Run returns before it
        // leaves scope. The last callback is the way out when the steps do not close the dialog
        // themselves.
        return script.Run([&dialog] { return dialog.DoModal(); }, std::move(steps),
                          [] {
                              // The end message goes to the parent of the painted window, which is
                              // the dialog's host. It is posted, so the modal loop handles it
                              // after this callback has returned; with no chooser open there is
                              // nothing to end.
                              if (CPaintManagerUI* chooser = Chooser()) {
                                  ::PostMessageW(::GetParent(chooser->GetPaintWindow()), WM_HOST_END_DIALOG, 0, 0);
                              }
                          });
    }

    // Looked up afresh on each call, because the window does not exist before the modal loop
    // starts nor after it ends. Steps test the result for null before they go on.
    static CPaintManagerUI* Chooser() { return DialogProbe::FindDuiWindow(L"DSimMoxInstrumentCTP"); }
    static DTradeSetLayout* List(const wchar_t* name) {
        // The cast gives null for a control of another type, which the callers treat like a list
        // that is not there.
        return dynamic_cast<DTradeSetLayout*>(DialogProbe::FindControl(Chooser(), name));
    }
    // Reads the first column of a list from top to bottom. With values set it takes the value
    // stored behind the cell instead of the shown text: the market row 中金所 then gives CFFEX. A
    // missing list gives an empty vector, which fails the comparison in the test instead of
    // crashing it.
    static std::vector<std::wstring> Texts(const wchar_t* list, bool values = false) {
        std::vector<std::wstring> texts;
        DTradeSetLayout* rows = List(list);
        for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
            texts.push_back((values ? rows->GetRowAt(i)->GetItemValue(0) : rows->GetRowAt(i)->GetItemText(0)).str());
        }
        return texts;
    }
    // Needs an open chooser, so it is used in steps that have already seen the window or a
    // selection in it.
    static std::wstring Note() {
        return DialogProbe::FindControl(Chooser(), L"sim_mox_instrument_note")->GetText().str();
    }
    static HWND ChooserWindow() { return Chooser()->GetPaintWindow(); }
    // Clicks the row of the list with that text, scrolled into view first; false while there is none.
    static bool ClickRow(const wchar_t* list, const std::wstring& text) {
        DTradeSetLayout* rows = Chooser() != nullptr ? List(list) : nullptr;
        for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
            if (rows->GetRowAt(i)->GetItemText(0) == text.c_str()) {
                // The offset is the row index times the row height, so row 11 is scrolled by
                // eleven heights. This has to come before the centre is taken, as scrolling moves
                // the row.
                rows->SetScrollPos(SIZE{0, i * rows->GetRowHeight()});
                // The click is posted and takes effect after the step has returned. A step that
                // depends on it must wait, for which Selected is used.
                GuiTesting::PostClick(ChooserWindow(), CentreOf(rows->GetRowAt(i)));
                return true;
            }
        }
        return false;
    }
    static Step Click(const wchar_t* list, std::wstring text) {
        // The text is captured by value because the step runs long after this function has
        // returned.
        return [list, text] { return ClickRow(list, text); };
    }
    static Step Selected(const wchar_t* list, std::wstring text) {
        // Turns true once the list reports that text as selected, which makes it the waiting step
        // after a click.
        return [list, text] { return Chooser() != nullptr && List(list)->GetSelectedText() == text.c_str(); };
    }
    static Step ClickButton(const wchar_t* name) {
        return [name] { return DialogProbe::ClickControl(Chooser(), name); };
    }

    EnvironmentFixture m_env;
    _PARAM_INSTRUMENT_QUOTE_ m_param;
    size_t m_managersBefore = 0;
};

TEST_F(InstrumentChooserTest, OpensOnTheFirstExchangeProductAndContractAndCloseCancels) {
    // A value the chooser has no reason to touch, checked at the end to show that the record is
    // not replaced as a whole.
    m_param.nSecond = 4;
    std::vector<std::wstring> markets, marketIds, varieties, codes;
    std::wstring note;
    bool varietyBar = false;
    bool choiceTabShown = true;
    bool allTabSelected = false;
    ModalScript script;
    const INT_PTR result =
        RunChooser(script, {[&] {
                                // The script may get here before the window is up. Once it is,
                                // everything is read in this one step, before a click can change
                                // the opening state.
                                if (Chooser() == nullptr) {
                                    return false;
                                }
                                markets = Texts(kMarkets);
                                marketIds = Texts(kMarkets, true);
                                varieties = Texts(kVarieties);
                                codes = Texts(kCodes);
                                note = Note();
                                varietyBar = List(kVarieties)->GetVerticalScrollBar()->IsVisible();
                                choiceTabShown =
                                    DialogProbe::FindControl(Chooser(), L"sim_mox_instrument_choice_tab")->IsVisible();
                                allTabSelected = static_cast<COptionUI*>(
                                                     DialogProbe::FindControl(Chooser(), L"sim_mox_instrument_all_tab"))
                                                     ->IsSelected();
                                return true;
                            },
                            ClickButton(L"sim_mox_instrument_close")});
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(markets, (std::vector<std::wstring>{L"中金所", L"郑商所", L"大商所", L"广期所", L"上期能源", L"上期所"}));
    // The ids are in alphabetical order and the names in the list above follow them, not an order
    // of their own.
    EXPECT_EQ(marketIds, (std::vector<std::wstring>{L"CFFEX", L"CZCE", L"DCE", L"GFEX", L"INE", L"SHFE"}));
    // Futures come first in the order of their product codes and the options after them, which is
    // why 沪深300期权 is last and not beside 沪深300股指.
    EXPECT_EQ(varieties, (std::vector<std::wstring>{L"中证500股指", L"沪深300股指", L"上证50股指", L"中证1000股指",
                                                    L"十年国债", L"五年国债", L"二年国债", L"沪深300期权"}));
    EXPECT_TRUE(varietyBar) << "eight products are more than the list shows";
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"IC2612", L"IC2701", L"IC2703", L"IC2706"}));
    // The note describes the contract selected at opening. For an index future it gives the value
    // of a point where other futures show the lot size.
    EXPECT_EQ(note, L"注：中证500股指2612  点值200元  中金所");
    EXPECT_FALSE(choiceTabShown);
    EXPECT_TRUE(allTabSelected);
    // Closing still leaves the last selected contract in the record, and only it.
    EXPECT_EQ(m_param.strCode, CString(L"IC2612"));
    EXPECT_EQ(m_param.nSecond, 4);
}

TEST_F(InstrumentChooserTest, ListsOptionsAfterFuturesAndNotesEachKindInItsOwnWords) {
    std::vector<std::wstring> varieties, optionCodes;
    std::wstring futuresNote, optionNote, dceOptionNote;
    ModalScript script;
    // Clicks and waits alternate. Without the waits a step could read the note of the previous
    // contract, since the click before it is still in the queue.
    const INT_PTR result = RunChooser(script, {Click(kMarkets, L"上期所"), Selected(kMarkets, L"上期所"),
                                               [&] {
                                                   // The list is read again at each attempt, so the
                                                   // copy that remains is from the moment the 沪铜 row
                                                   // was found and clicked.
                                                   varieties = Texts(kVarieties);
                                                   return ClickRow(kVarieties, L"沪铜");
                                               },
                                               Selected(kCodes, L"cu2701"),
                                               [&] {
                                                   futuresNote = Note();
                                                   // The step's result is that of the click, so it is
                                                   // repeated until the row can be found; the note read
                                                   // again meanwhile is the same one.
                                                   return ClickRow(kVarieties, L"沪铜期权");
                                               },
                                               Selected(kCodes, L"cu2702C82000"),
                                               [&] {
                                                   optionNote = Note();
                                                   // Read before the market changes, because the click
                                                   // below replaces the codes with those of another
                                                   // exchange.
                                                   optionCodes = Texts(kCodes);
                                                   return ClickRow(kMarkets, L"大商所");
                                               },
                                               Click(kVarieties, L"豆粕期权"), Selected(kCodes, L"m2703c2850"),
                                               [&] {
                                                   dceOptionNote = Note();
                                                   return true;
                                               },
                                               ClickButton(L"sim_mox_instrument_confirm")});
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, IDOK);
    // Twelve futures products and then the two option products, each group in the order of the
    // product codes. The options carry the futures name with 期权 added.
    const std::vector<std::wstring> shfe{L"沪银", L"沪铝", L"沪金", L"沥青", L"沪铜", L"燃油",     L"热卷",
                                         L"沪镍", L"螺纹", L"橡胶", L"纸浆", L"沪锌", L"沪金期权", L"沪铜期权"};
    EXPECT_EQ(varieties, shfe);
    // A future shows the size of a lot, here 5 tonnes, while the option below shows the unit of
    // its quote, 元/吨.
    EXPECT_EQ(futuresNote, L"注：沪铜2701  每手5吨  上期所");
    EXPECT_EQ(optionNote, L"注：沪铜2702购82000  元/吨  上期所");
    // An assertion that ends the test, as back() on an empty vector is undefined.
    ASSERT_EQ(optionCodes.size(), 20u);
    EXPECT_EQ(optionCodes.back(), L"cu2703P90000");
    // DCE options show their dictionary codes, and the record takes that code.
    EXPECT_EQ(dceOptionNote, L"注：豆粕2703购2850  元/吨  大商所");
    EXPECT_EQ(m_param.strCode, CString(L"m2703c2850"));
}

// The script has no closing step: the run has to end by the double click itself, or GaveUp reports
// that it did not.
TEST_F(InstrumentChooserTest, DoubleClickingAContractConfirmsIt) {
    ModalScript script;
    const INT_PTR result = RunChooser(script, {[] {
                                          DTradeSetLayout* codes = Chooser() != nullptr ? List(kCodes) : nullptr;
                                          // Row 2 is used below, so three rows must be there.
                                          if (codes == nullptr || codes->GetCount() < 3) {
                                              return false;
                                          }
                                          // The third row. The opening codes are IC2612, IC2701,
                                          // IC2703 and IC2706, so the record must end up with
                                          // IC2703 and not with the contract selected at opening.
                                          const POINT at = CentreOf(codes->GetRowAt(2));
                                          const LPARAM point = MAKELPARAM(at.x, at.y);
                                          // A real double click arrives as press, release,
                                          // double-click message and release. The whole sequence
                                          // is posted so that the row is also selected by its
                                          // first press.
                                          HWND window = ChooserWindow();
                                          ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
                                          ::PostMessageW(window, WM_LBUTTONUP, 0, point);
                                          ::PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
                                          ::PostMessageW(window, WM_LBUTTONUP, 0, point);
                                          return true;
                                      }});
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_param.strCode, CString(L"IC2703"));
}

TEST_F(InstrumentChooserTest, DoubleClickingAMarketOrCancelDoesNotConfirm) {
    ModalScript script;
    const INT_PTR result =
        RunChooser(script, {[] {
                                // The market list is a row list like the code list, so this shows
                                // that confirming is bound to the codes alone.
                                DTradeSetLayout* markets = Chooser() != nullptr ? List(kMarkets) : nullptr;
                                if (markets == nullptr || markets->GetCount() == 0) {
                                    return false;
                                }
                                const POINT at = CentreOf(markets->GetRowAt(0));
                                ::PostMessageW(ChooserWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                                // The double click is still in the queue. The next step answers
                                // true at its fifth call, which leaves the dialog time to react;
                                // if it confirmed, the result would be IDOK and not IDCANCEL.
                                return true;
                            },
                            [ticks = 0]() mutable { return ++ticks > 4; }, ClickButton(L"sim_mox_instrument_cancel")});
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(InstrumentChooserTest, ReselectingAllContractsStartsOverAtTheFirstExchange) {
    std::wstring restarted;
    ModalScript script;
    const INT_PTR result = RunChooser(
        script, {Click(kMarkets, L"上期所"), Selected(kCodes, L"ag2701"),
                 [] {
                     // The all-contracts tab is already selected at opening, so the hidden choice
                     // tab is selected from code first. The click on the other tab is then a real
                     // change of selection.
                     static_cast<COptionUI*>(DialogProbe::FindControl(Chooser(), L"sim_mox_instrument_choice_tab"))
                         ->Selected(true, false);
                     return DialogProbe::ClickControl(Chooser(), L"sim_mox_instrument_all_tab");
                 },
                 Selected(kCodes, L"IC2612"),
                 [&] {
                     // Read after IC2612 has come back as the selected code, when the restart has
                     // gone through all three lists.
                     restarted = List(kMarkets)->GetSelectedText().str();
                     return true;
                 },
                 ClickButton(L"sim_mox_instrument_close")});
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(restarted, L"中金所");
}

// The chooser takes its place above other windows from the quick trade record in the environment,
// so the test puts one there before opening it.
TEST_F(InstrumentChooserTest, StaysOnTopOfATopmostQuickTradeWindow) {
    QuickTradeDlgInfo info;
    info.nTopMost = 1;
    auto* box = new CPackager<QuickTradeDlgInfo>(info);
    box->AddRef();
    // The record is handed over under the context's name, where the chooser can reach it without a
    // parameter. The local reference is dropped afterwards, as the test does not need the box
    // again.
    m_env.Env()->AccessContext(L"CONTEXT_QUICK_TRADE_INFO", L"CONTEXT_QUICK_TRADE_INFO", __FILE__, __LINE__, box);
    box->Release();
    bool topmost = false;
    ModalScript script;
    RunChooser(script, {[&] {
                            if (Chooser() == nullptr) {
                                return false;
                            }
                            // The extended style belongs to the host frame, not to the painted
                            // child window. It is read in the step because the window no longer
                            // exists after the run.
                            HWND host = ::GetParent(ChooserWindow());
                            topmost = (::GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                            return true;
                        },
                        ClickButton(L"sim_mox_instrument_close")});
    // A second record with the flag off replaces the first, so the topmost setting does not stay
    // in the context after this test.
    info.nTopMost = 0;
    auto* plain = new CPackager<QuickTradeDlgInfo>(info);
    plain->AddRef();
    m_env.Env()->AccessContext(L"CONTEXT_QUICK_TRADE_INFO", L"CONTEXT_QUICK_TRADE_INFO", __FILE__, __LINE__, plain);
    plain->Release();
    EXPECT_FALSE(script.GaveUp());
    EXPECT_TRUE(topmost);
}

// The parameter is the skin number and the scale in percent.
class InstrumentChooserLookTest : public InstrumentChooserTest,
                                  public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(InstrumentChooserLookTest, FitsItsListsAndNoteInBothSkins) {
    const auto [skin, dpi] = GetParam();
    // Both settings must be in force before the chooser is created, since it takes its colours and
    // sizes while it is built.
    const ScopedSkinColour colour(skin);
    const ScopedDpi scaled(dpi, 100, dpi == 100 ? DPI_MODE_NONE : DPI_MODE_SYSTEM);
    RECT client{};
    int listBottom = 0;
    int noteTop = 0;
    // Stays 0 when the bar is hidden, so the width check below also fails for a list without a
    // scroll bar.
    int codeScrollWidth = 0;
    DWORD rowBackground = 0;
    ModalScript script;
    RunChooser(script, {Click(kMarkets, L"上期所"), Click(kVarieties, L"沪铜"), Selected(kCodes, L"cu2701"),
                        [&] {
                            HWND window = ChooserWindow();
                            ::GetClientRect(window, &client);
                            // Both edges are positions in the same window, so they can be compared
                            // directly: the list must end at or above the note.
                            listBottom = List(kCodes)->GetPos().bottom;
                            noteTop = DialogProbe::FindControl(Chooser(), L"sim_mox_instrument_note")->GetPos().top;
                            codeScrollWidth = List(kCodes)->GetVerticalScrollBar()->IsVisible()
                                                  ? List(kCodes)->GetVerticalScrollBar()->GetFixedWidth()
                                                  : 0;
                            // Holds 1 when the first row is selected and 0 otherwise; it is not a
                            // colour.
                            rowBackground = List(kCodes)->GetRowAt(0)->IsSelected() ? 1 : 0;
                            ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                            // The name carries skin and scale, so the four runs write four
                            // pictures, for example instrument_chooser_white_150. The forced
                            // redraw above finishes painting before it returns, which the capture
                            // relies on.
                            const std::wstring name = std::wstring(L"instrument_chooser_") +
                                                      (skin == 2 ? L"white_" : L"dark_") + std::to_wstring(dpi);
                            EXPECT_FALSE(SaveWindowPng(window, name.c_str()).empty());
                            return true;
                        },
                        ClickButton(L"sim_mox_instrument_close")});
    EXPECT_FALSE(script.GaveUp());
    // A client rectangle starts at zero, so right and bottom are the width and height. At 150
    // percent both must be one and a half times the dialog's constants.
    EXPECT_EQ(client.right, MulDiv(CDlgSimMoxInstrument::kWidth, dpi, 100));
    EXPECT_EQ(client.bottom, MulDiv(CDlgSimMoxInstrument::kHeight, dpi, 100));
    EXPECT_LE(listBottom, noteTop);
    // The bar is 10 wide at 100 percent and 10 * 150 / 100 = 15 at 150.
    EXPECT_EQ(codeScrollWidth, 10 * dpi / 100);
    EXPECT_EQ(rowBackground, 1u);
}

// Two skins times two scales give four cases. The names, such as dark_100, use letters, digits and
// an underscore, as the test framework demands, and differ from each other.
INSTANTIATE_TEST_SUITE_P(SkinsAndDpi, InstrumentChooserLookTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Values(100, 150)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(std::get<0>(info.param) == 2 ? "white" : "dark") + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
