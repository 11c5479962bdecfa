// The dialog factories' modal dialogs, run the way the program runs them and answered by posted clicks and keys:
// the factory's bookkeeping, order confirmation, modify and chase price, risk agreement, the notices, the exit
// confirmation and DlgMessageBox. Every dialog is saved as a PNG in both skins.
#include "CCommonConfig.h"
#include "CNrvDialog.h"
#include "CPackager.h"
#include "ControlHost.h"
#include "DialogTesting.h"
#include "DlgMessageBox.h"
#include "IDialogFactory.h"
#include "OrderConfirmParam.h"
#include "TerminalDialogMsg.h"
#include "TerminalDuidlgFactory.h"
#include "TradeOrderPriceChangeParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace DialogTesting;

namespace {

// Gives each test the two factories and a fresh host window that owns the dialogs. Modal dialogs
// block their caller, so the tests hand RunWithTicks two functions: one runs the dialog, the other
// finds its window, reads it and posts the answer.
class FactoryDialogsTest : public ::testing::Test {
protected:
    // The factories must be installed first, because the later lines use Environment() without a
    // null check. The assertion ends the setup when the environment or the installation failed.
    void SetUp() override {
        ASSERT_TRUE(InstallFactories());
        SelectSkin(1);
        m_factory = Environment()->GetMemberAs<IDialogFactory>(GENV_DIALOG_FACTORY);
        m_uiFactory = Environment()->GetMemberAs<IDuidlgFactory>(GENV_DUIDLG_FACTORY);
        ASSERT_NE(m_factory, nullptr);
        ASSERT_NE(m_uiFactory, nullptr);
        ASSERT_TRUE(m_host.CreateHost(300, 200));
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so either factory pointer may
    // still be null here.
    void TearDown() override {
        m_host.DestroyWindow();
        if (m_factory != nullptr) {
            m_factory->Release();
        }
        if (m_uiFactory != nullptr) {
            m_uiFactory->Release();
        }
        // The skin belongs to the environment all tests share, so it goes back to dark for
        // whichever test runs next.
        SelectSkin(1);
    }

    // Runs the factory dialog of the id modally with the box; once it shows, inspect() sees its window and the
    // answer is given: a click on the control of the id, or Esc when answerId is 0.
    INT_PTR RunFactoryDialog(int id, IUnknown* box, UINT answerId, const std::function<void(HWND)>& inspect) {
        m_factory->PrepareDialog(id);
        CNrvDialog* dialog = m_factory->Create(id, m_host.GetSafeHwnd(), 0);
        EXPECT_NE(dialog, nullptr);
        // The function returns a value, so it can't use ASSERT_NE and has to leave by hand. The -2
        // equals neither IDOK nor IDCANCEL, so a caller that compares the result fails as well.
        if (dialog == nullptr) {
            return -2;
        }
        // The parameter has to be in place before DoModal, which doesn't return until the dialog
        // is answered. Callers pass a newly allocated box, and this helper neither adds nor
        // releases a reference to it.
        if (box != nullptr) {
            EXPECT_TRUE(dialog->SetParam(box));
        }
        // Answer is tried on each tick and gives false until the window is visible. Capturing
        // inspect by reference works because the dialog's result is only there once the run is
        // over.
        const INT_PTR result =
            RunWithTicks([dialog] { return dialog->DoModal(); },
                         [dialog, answerId, &inspect] { return Answer(dialog->GetSafeHwnd(), answerId, inspect); });
        // Closing drops the factory's entry for the id, so the next case with the same id begins
        // with a new dialog. The result was taken before, as the dialog pointer should not be used
        // after this.
        m_factory->Close(id, 0);
        return result;
    }

    // Marks Enter in the answer tables. It has to differ from 0, which means Esc, and from the
    // button ids the tables use.
    static constexpr UINT kEnter = 0xFFFF;

    // Returns false while there is nothing to answer yet and true once the input is posted. The
    // input is posted, not sent, so the dialog handles it after this function has returned.
    static bool Answer(HWND window, UINT answerId, const std::function<void(HWND)>& inspect) {
        if (window == nullptr || !IsWindowVisible(window)) {
            return false;
        }
        // The window is read before the answer is posted, since the answer may close it and take
        // its child controls along.
        inspect(window);
        if (answerId == 0) {
            PostKey(window, VK_ESCAPE);
        } else if (answerId == kEnter) {
            // Keys go to the window with the focus, as the keyboard would send them.
            PostKey(GetFocus() != nullptr ? GetFocus() : window, VK_RETURN);
        } else {
            PostClick(GetDlgItem(window, static_cast<int>(answerId)));
        }
        return true;
    }

    // Titles longer than 255 characters are cut, as the last place of the buffer holds the
    // terminating zero.
    static std::wstring Title(HWND window) {
        wchar_t buffer[256] = {};
        GetWindowTextW(window, buffer, 256);
        return buffer;
    }

    IDialogFactory* m_factory = nullptr;
    IDuidlgFactory* m_uiFactory = nullptr;
    ControlHost m_host;
};

// Follows the factory's entries through their life: an unknown id gives false or null, a known id
// gives one dialog, and Close removes it. The modal confirmation and the modeless keyboard differ
// in when they count as open.
TEST_F(FactoryDialogsTest, FactoryKeepsOneDialogPerIdAndKnowsItsIds) {
    EXPECT_TRUE(m_factory->PrepareDialog(DLG_ORDER_CONFIRM));
    EXPECT_FALSE(m_factory->PrepareDialog(99));
    EXPECT_EQ(m_factory->Create(99, nullptr, 0), nullptr);
    EXPECT_EQ(m_factory->CreateDialogObject(99, 0, 0), nullptr);

    CNrvDialog* confirm = m_factory->Create(DLG_ORDER_CONFIRM, m_host.GetSafeHwnd(), 0);
    ASSERT_NE(confirm, nullptr);
    // A modal dialog is open only while it runs.
    EXPECT_FALSE(m_factory->IsOpen(DLG_ORDER_CONFIRM, 0));
    // The order confirmation must refuse a box that holds another type. The test's own reference
    // keeps the box alive across the refused call, and the Release below gives it back.
    auto* foreign = new CPackager<int>(1);
    foreign->AddRef();
    EXPECT_FALSE(confirm->SetParam(foreign));
    foreign->Release();
    // The first Close finds the dialog created above and the second finds nothing, which shows
    // that the entry is really gone.
    EXPECT_TRUE(m_factory->Close(DLG_ORDER_CONFIRM, 0));
    EXPECT_FALSE(m_factory->Close(DLG_ORDER_CONFIRM, 0));

    // Unlike the modal dialog, the keyboard has its window as soon as it is created. It counts as
    // open although it is still hidden, so IsOpen must not be read as a test of visibility.
    CNrvDialog* keyboard = m_factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(IsWindow(keyboard->GetSafeHwnd()));
    EXPECT_FALSE(IsWindowVisible(keyboard->GetSafeHwnd()));
    EXPECT_TRUE(m_factory->IsOpen(DLG_SOFT_KEYBOARD, 0));
    // A second request for an id that is already there returns the same object, not another
    // keyboard.
    EXPECT_EQ(m_factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0), keyboard);
    EXPECT_TRUE(m_factory->Close(DLG_SOFT_KEYBOARD, 0));
    EXPECT_FALSE(m_factory->IsOpen(DLG_SOFT_KEYBOARD, 0));
}

// An opening order whose texts the tests look for in the dialog word for word, so a change here
// needs the same change there. The volume is the exception: "2" appears as "2 手". The second
// account is switched off, although the field is filled.
OrderConfirm::OrderConfirmParam OpenOrder() {
    OrderConfirm::OrderConfirmParam param;
    param.nSide = 0;
    param.strTitle = L"下单确认";
    param.strFundAccount = L"88880001";
    param.strSecondAccount = L"88880001";
    param.strInstrumentName = L"螺纹钢2410";
    param.strContractCode = L"rb2410";
    param.strOperation = L"买入开仓";
    param.strPrice = L"3520";
    param.strVolume = L"2";
    param.strCostEstimate = L"7040.00";
    param.bShowSecondAccount = false;
    return param;
}

// Pins the defaults of the parameter record and checks that a box hands back what was put in. No
// dialog is opened.
TEST_F(FactoryDialogsTest, OrderConfirmationDefaultsAreTheSharedOnes) {
    const OrderConfirm::OrderConfirmParam param;
    EXPECT_TRUE(param.bCenterOnOwner);
    EXPECT_TRUE(param.bShowSecondAccount);
    EXPECT_FALSE(param.bDefaultCancel);
    EXPECT_FALSE(param.bHasRiskTip);
    for (unsigned char byte : param.abReserved5) {
        EXPECT_EQ(byte, 0);
    }
    OrderConfirm::OrderConfirmParam filled = OpenOrder();
    // A non-zero byte in the middle of the reserved block shows that the box carries that block
    // too, and not just the named fields.
    filled.abReserved5[3] = 9;
    const CPackager<OrderConfirm::OrderConfirmParam> box(filled);
    EXPECT_EQ(box.GetData().strInstrumentName, L"螺纹钢2410");
    EXPECT_EQ(box.GetData().abReserved5[3], 9);
    EXPECT_FALSE(box.GetData().bShowSecondAccount);
}

// Runs the same order through five answers and checks the result together with the texts shown.
// Esc must give the same result as the Cancel button.
TEST_F(FactoryDialogsTest, OrderConfirmationShowsTheOrderAndAnswers) {
    struct Case {
        UINT answer; // a button id, 0 for Esc, kEnter for Enter
        bool defaultCancel;
        INT_PTR expected;
    };
    // Enter goes to the control with the focus, so its result depends on the default button. With
    // defaultCancel false it answers IDOK, and with defaultCancel true the same key answers
    // IDCANCEL.
    for (const Case& c : {Case{IDOK, false, IDOK}, Case{IDCANCEL, false, IDCANCEL}, Case{0, false, IDCANCEL},
                          Case{kEnter, false, IDOK}, Case{kEnter, true, IDCANCEL}}) {
        SCOPED_TRACE(::testing::Message() << "answer " << c.answer << " defaultCancel " << c.defaultCancel);
        OrderConfirm::OrderConfirmParam param = OpenOrder();
        param.bDefaultCancel = c.defaultCancel;
        // Texts and title are copied out while the dialog is up and checked afterwards, when its
        // window no longer exists.
        std::vector<std::wstring> texts;
        std::wstring title;
        const INT_PTR result = RunFactoryDialog(
            DLG_ORDER_CONFIRM, new CPackager<OrderConfirm::OrderConfirmParam>(param), c.answer, [&](HWND window) {
                texts = ChildTexts(window);
                title = Title(window);
            });
        EXPECT_EQ(result, c.expected) << c.answer;
        EXPECT_EQ(title, L"下单确认");
        for (const wchar_t* shown : {L"资金账号", L"88880001", L"螺纹钢2410", L"rb2410", L"买入开仓", L"3520", L"2 手",
                                     L"7040.00", L"确认", L"取消"}) {
            SCOPED_TRACE(shown);
            EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << std::wstring(shown);
        }
        // The label of the second account must be missing, because OpenOrder turns that row off
        // even though its value is set.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), L"交易账号"), texts.end());
    }
}

// Saves the plain order and a reversing order with every optional part filled in: the second
// account, a risk tip and its link. The results are not compared here, only the texts of the
// reversing order.
TEST_F(FactoryDialogsTest, OrderConfirmationInBothSkins) {
    OrderConfirm::OrderConfirmParam reverse = OpenOrder();
    reverse.nSide = 1;
    reverse.nMode = 2;
    reverse.strTitle = L"反手确认";
    reverse.strSecondAccount = L"zhang.san";
    reverse.bShowSecondAccount = true;
    reverse.strOperation = L"多反空";
    reverse.strPrice = L"3518(对手价)";
    reverse.bHasRiskTip = true;
    reverse.strRiskTip = L"该合约即将进入交割月，请注意持仓限额和保证金变化，避免被强行平仓。";
    // The address itself isn't expected among the texts. The dialog offers 查看风险详情 in its place,
    // which the loop below looks for.
    reverse.strRiskTipUrl = L"https://example.com/risk/rb2410";
    for (int skin : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        SelectSkin(skin);
        std::vector<std::wstring> texts;
        RunFactoryDialog(DLG_ORDER_CONFIRM, new CPackager<OrderConfirm::OrderConfirmParam>(OpenOrder()), IDOK,
                         [skin](HWND window) { Capture(window, std::wstring(L"order_confirm_") + SkinName(skin)); });
        RunFactoryDialog(DLG_ORDER_CONFIRM, new CPackager<OrderConfirm::OrderConfirmParam>(reverse), IDCANCEL,
                         [skin, &texts](HWND window) {
                             texts = ChildTexts(window);
                             Capture(window, std::wstring(L"order_confirm_reverse_") + SkinName(skin));
                         });
        for (const wchar_t* shown : {L"交易账号", L"zhang.san", L"多反空", L"3518(对手价)", L"查看风险详情"}) {
            SCOPED_TRACE(shown);
            EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << std::wstring(shown);
        }
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::wstring(reverse.strRiskTip.GetString())), texts.end());
    }
}

// An order that still waits at 3520.0, between the limits 3200.0 and 3800.0. The single decimal
// decides how an entered price is rounded, and the order reference is padded with blanks on the
// left, so it only matches "12" when the blanks are ignored.
OrderConfirm::TradeOrderPriceChangeParam WorkingOrder() {
    OrderConfirm::TradeOrderPriceChangeParam param;
    param.nColorClass = 0;
    param.nDecimals = 1;
    param.strContract = L"rb2410";
    param.strName = L"螺纹钢2410";
    param.strCode = L"rb2410";
    param.strOpenClose = L"开仓";
    param.strCancelVolume = L"3";
    param.strPrice = L"3520.0";
    param.strUpperLimit = L"3800.0";
    param.strLowerLimit = L"3200.0";
    param.strOrderRef = "          12";
    return param;
}

// Walks the direct children in Z order and returns the first one of the class, or null. Children
// of children are not searched, and case is ignored because Windows treats class names that way.
HWND FindChildOfClass(HWND window, const wchar_t* className) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[64] = {};
        GetClassNameW(child, buffer, 64);
        if (_wcsicmp(buffer, className) == 0) {
            return child;
        }
    }
    return nullptr;
}

// Enters two prices in one run of the dialog. 3900 is above the upper limit of 3800.0, so OK
// leaves the dialog open with a message. 3600.04 is within the limits, so OK ends it and the price
// comes back with one decimal as 3600.0.
TEST_F(FactoryDialogsTest, ModifyPriceChecksTheLimitsAndAnswersThePrice) {
    m_factory->PrepareDialog(DLG_MODIFY_PRICE);
    CNrvDialog* dialog = m_factory->Create(DLG_MODIFY_PRICE, m_host.GetSafeHwnd(), 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->SetParam(new CPackager<OrderConfirm::TradeOrderPriceChangeParam>(WorkingOrder())));
    int step = 0;
    std::vector<std::wstring> afterHighPrice;
    const INT_PTR result =
        RunWithTicks([dialog] { return dialog->DoModal(); },
                     [&]() {
                         HWND window = dialog->GetSafeHwnd();
                         if (window == nullptr || !IsWindowVisible(window)) {
                             return false;
                         }
                         HWND edit = FindChildOfClass(window, L"Edit");
                         // Each tick with a visible window does one step. The click posted in one
                         // step is handled before the next, so step 1 can read the message that
                         // step 0 caused. Returning false asks for another tick.
                         switch (step++) {
                         case 0:
                             // While DoModal runs, the modal dialog does count as open, in
                             // contrast to the time between Create and DoModal.
                             EXPECT_TRUE(m_factory->IsOpen(DLG_MODIFY_PRICE, 0));
                             // The lists reach an open price dialog through Create.
                             EXPECT_EQ(m_factory->Create(DLG_MODIFY_PRICE, m_host.GetSafeHwnd(), 0), dialog);
                             // SetWindowTextW takes effect at once while the click waits in the
                             // queue, so the new price is in the edit when OK is handled.
                             SetWindowTextW(edit, L"3900");
                             PostClick(GetDlgItem(window, IDOK));
                             return false;
                         case 1:
                             afterHighPrice = ChildTexts(window);
                             SetWindowTextW(edit, L"3600.04");
                             PostClick(GetDlgItem(window, IDOK));
                             return true;
                         default:
                             return true;
                         }
                     });
    EXPECT_EQ(result, IDOK);
    EXPECT_NE(std::find(afterHighPrice.begin(), afterHighPrice.end(), L"委托价格不能高于涨停价 3800.0"),
              afterHighPrice.end());
    // The accepted price is read from the dialog object after its window has ended, but before
    // Close removes the object from the factory.
    EXPECT_EQ(std::wstring(dialog->GetUserData()), L"3600.0");
    m_factory->Close(DLG_MODIFY_PRICE, 0);
}

// Both price dialogs are told, while open, that their order is gone. They must then explain why
// nothing can be done any more, disable OK and still let the user leave with Cancel.
TEST_F(FactoryDialogsTest, PriceDialogsHearOfTheirOrder) {
    for (int id : {DLG_MODIFY_PRICE, DLG_CHASE_PRICE}) {
        SCOPED_TRACE(::testing::Message() << "id " << id);
        for (int skin : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "skin " << skin);
            SelectSkin(skin);
            m_factory->PrepareDialog(id);
            CNrvDialog* dialog = m_factory->Create(id, m_host.GetSafeHwnd(), 0);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->SetParam(new CPackager<OrderConfirm::TradeOrderPriceChangeParam>(WorkingOrder())));
            int step = 0;
            std::vector<std::wstring> texts;
            // Starts as TRUE so that the check below fails if the second tick never reads the
            // button.
            BOOL okEnabled = TRUE;
            const std::wstring name =
                std::wstring(id == DLG_CHASE_PRICE ? L"chase_price_" : L"modify_price_") + SkinName(skin);
            const INT_PTR result = RunWithTicks([dialog] { return dialog->DoModal(); },
                                                [&]() {
                                                    HWND window = dialog->GetSafeHwnd();
                                                    if (window == nullptr || !IsWindowVisible(window)) {
                                                        return false;
                                                    }
                                                    // The message is posted, so its text must outlive
                                                    // this tick. It therefore goes into its own heap
                                                    // array, which the test hands over with the message
                                                    // and doesn't delete.
                                                    auto post = [window](WPARAM kind, const wchar_t* ref) {
                                                        auto* text = new wchar_t[wcslen(ref) + 1];
                                                        wcscpy(text, ref);
                                                        PostMessageW(window, WM_PRICE_DIALOG_ORDER_CHANGED, kind,
                                                                     reinterpret_cast<LPARAM>(text));
                                                    };
                                                    // The first tick saves the untouched dialog and then
                                                    // posts two references. 99 belongs to some other
                                                    // order, while 12 is the working order, whose stored
                                                    // reference has leading blanks.
                                                    if (step++ == 0) {
                                                        Capture(window, name);
                                                        post(2, L"99");
                                                        post(2, L"12");
                                                        return false;
                                                    }
                                                    // By this tick the posted messages have been
                                                    // handled, so texts, button state and picture show
                                                    // the dialog after the order has gone.
                                                    texts = ChildTexts(window);
                                                    okEnabled = IsWindowEnabled(GetDlgItem(window, IDOK));
                                                    Capture(window, name + L"_order_gone");
                                                    PostClick(GetDlgItem(window, IDCANCEL));
                                                    return true;
                                                });
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_FALSE(okEnabled);
            // The two dialogs share the beginning of the sentence and differ in its ending, which
            // names the action that is no longer possible.
            const std::wstring gone =
                std::wstring(L"该委托已全部成交或已撤销，无法再") + (id == DLG_CHASE_PRICE ? L"对价跟进。" : L"改价。");
            EXPECT_NE(std::find(texts.begin(), texts.end(), gone), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), L"螺纹钢2410  rb2410"), texts.end());
            m_factory->Close(id, 0);
        }
    }
}

// The chase dialog takes no price from the user: it explains that the rest of the order is placed
// again at the opposite price, and OK alone confirms it.
TEST_F(FactoryDialogsTest, ChasePriceConfirmsWithoutAPrice) {
    const INT_PTR result = RunFactoryDialog(
        DLG_CHASE_PRICE, new CPackager<OrderConfirm::TradeOrderPriceChangeParam>(WorkingOrder()), IDOK,
        [](HWND window) { EXPECT_TRUE(HasChildText(window, L"将撤销该委托，并以对手价重新委托剩余数量。")); });
    EXPECT_EQ(result, IDOK);
}

// The answer has to reach the common configuration as well as the dialog result. That setting
// outlives the test, so its earlier value is kept and put back at the end.
TEST_F(FactoryDialogsTest, RiskAgreementStoresTheAnswer) {
    const bool before = CCommonConfig::IsConfirmRiskByUser();
    struct Case {
        UINT answer;
        INT_PTR expected;
        bool agreed;
    };
    for (const Case& c : {Case{IDOK, IDOK, true}, Case{IDCANCEL, IDCANCEL, false}, Case{0, IDCANCEL, false}}) {
        SCOPED_TRACE(::testing::Message() << "answer " << c.answer << " agreed " << c.agreed);
        // The opposite of the expected value is stored first, so the check passes only if the
        // dialog writes its answer. For the IDOK row the setting starts as false and must end as
        // true.
        CCommonConfig::SetConfirmRiskByUser(!c.agreed);
        std::wstring text;
        const INT_PTR result = RunFactoryDialog(DLG_RISK_AGREEMENT, nullptr, c.answer, [&text](HWND window) {
            // A text longer than 4095 characters would be cut here, which doesn't matter as long
            // as the phrase searched for below lies within that part.
            wchar_t buffer[4096] = {};
            GetWindowTextW(FindChildOfClass(window, L"Edit"), buffer, 4096);
            text = buffer;
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(CCommonConfig::IsConfirmRiskByUser(), c.agreed);
        EXPECT_NE(text.find(L"电子交易"), std::wstring::npos);
    }
    for (int skin : {1, 2}) {
        SelectSkin(skin);
        RunFactoryDialog(DLG_RISK_AGREEMENT, nullptr, IDCANCEL,
                         [skin](HWND window) { Capture(window, std::wstring(L"risk_agreement_") + SkinName(skin)); });
    }
    // The test body uses only EXPECT checks, which don't leave the function, so a failed check
    // still gets to this line and the user's setting is restored.
    CCommonConfig::SetConfirmRiskByUser(before);
}

// The notices take no parameter, hence the null box, and OK closes them. The label of that button
// differs between them, 我知道了 or 确定, though its id is IDOK in both.
TEST_F(FactoryDialogsTest, NoticesAreAnsweredWithTheirButton) {
    struct Case {
        int id;
        const wchar_t* title;
        const wchar_t* button;
        const wchar_t* picture;
    };
    for (const Case& c : {Case{DLG_FORGOT_ACCOUNT, L"忘记资金账号", L"我知道了", L"forgot_account_"},
                          Case{DLG_RESULT_219, L"提示", L"确定", L"result_219_"}}) {
        SCOPED_TRACE(c.title);
        for (int skin : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "skin " << skin);
            SelectSkin(skin);
            std::wstring title;
            bool hasButton = false;
            const INT_PTR result = RunFactoryDialog(c.id, nullptr, IDOK, [&](HWND window) {
                title = Title(window);
                hasButton = HasChildText(window, c.button);
                Capture(window, std::wstring(c.picture) + SkinName(skin));
            });
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(title, c.title);
            EXPECT_TRUE(hasButton);
        }
    }
}

// Runs the dialog twice. The first run goes through RunFactoryDialog, which closes it in the
// factory, and the second must then get a dialog that opens and answers Enter with IDOK.
TEST_F(FactoryDialogsTest, ResultDialogOpensAgainAfterItRan) {
    // The lists look whether 74 is open before they show it; a dialog that has run must not count as open.
    RunFactoryDialog(DLG_RESULT_219, nullptr, IDOK, [](HWND) {});
    EXPECT_FALSE(m_factory->IsOpen(DLG_RESULT_219, 0));
    CNrvDialog* again = m_factory->Create(DLG_RESULT_219, m_host.GetSafeHwnd(), 0);
    ASSERT_NE(again, nullptr);
    const INT_PTR result = RunWithTicks([again] { return again->DoModal(); },
                                        [again] { return Answer(again->GetSafeHwnd(), kEnter, [](HWND) {}); });
    EXPECT_EQ(result, IDOK);
}

// This dialog comes from the other factory and answers 1 or 0 instead of IDOK or IDCANCEL. Cancel
// and Esc both give 0, so the program stays logged in unless the user agrees.
TEST_F(FactoryDialogsTest, ExitConfirmationAnswersOneWhenConfirmed) {
    struct Case {
        UINT answer;
        int expected;
    };
    // Counts how often the window was found, to save pictures only for the first two. With one
    // find per run these are the dark and the white skin of the first case.
    int picture = 0;
    for (const Case& c : {Case{IDOK, 1}, Case{IDCANCEL, 0}, Case{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "answer " << c.answer << " expected " << c.expected);
        for (int skin : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "skin " << skin);
            SelectSkin(skin);
            IDuiDialog* dialog = m_uiFactory->CreateDialog(DUIDLG_EXIT_CONFIRM, m_host.GetSafeHwnd(), 0);
            ASSERT_NE(dialog, nullptr);
            // A box of the wrong type is refused, and the dialog must still accept the right one
            // afterwards. The extra reference keeps the refused box alive until the test releases
            // it.
            auto* wrong = new CPackager<double>(1.0);
            wrong->AddRef();
            EXPECT_FALSE(dialog->SetParam(wrong));
            wrong->Release();
            EXPECT_TRUE(dialog->SetParam(new CPackager<int>(1)));
            std::wstring title;
            bool asks = false;
            const int result =
                static_cast<int>(RunWithTicks([dialog] { return dialog->ShowModal(); },
                                              [&]() {
                                                  // The window is looked up by its title, and until it
                                                  // appears the tick returns false to be called again.
                                                  HWND window = FindThreadWindow(L"退出交易");
                                                  if (window == nullptr) {
                                                      return false;
                                                  }
                                                  asks = HasChildText(window, L"确定要退出交易登录吗？");
                                                  if (picture++ < 2) {
                                                      Capture(window, std::wstring(L"exit_confirm_") + SkinName(skin));
                                                  }
                                                  return Answer(window, c.answer, [](HWND) {});
                                              }));
            EXPECT_EQ(result, c.expected);
            EXPECT_TRUE(asks);
        }
    }
    EXPECT_EQ(m_uiFactory->CreateDialog(99, nullptr, 0), nullptr);
}

// The box answers 1 for OK and 2 for Cancel. Type 1 offers both buttons and takes Esc as Cancel,
// while type 0 has only OK. Enter gives 1 with either type.
TEST_F(FactoryDialogsTest, MessageBoxAnswersOkOnlyForOk) {
    struct Case {
        int type;
        UINT answer; // a button id, 0 for Esc, kEnter for Enter
        int expected;
    };
    for (const Case& c : {Case{1, IDOK, 1}, Case{1, IDCANCEL, 2}, Case{1, 0, 2}, Case{1, kEnter, 1}, Case{0, kEnter, 1},
                          Case{0, IDOK, 1}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " answer " << c.answer << " expected " << c.expected);
        bool shown = false;
        bool hasCancel = false;
        const int result = static_cast<int>(RunWithTicks(
            [&c, this] {
                return DlgMessageBox(m_host.GetSafeHwnd(), L"是否确认撤销合约为[rb2410]的报单?\r\n", L"提示", c.type, 0,
                                     L"", 70, false);
            },
            [&]() {
                HWND window = FindThreadWindow(L"提示");
                if (window == nullptr) {
                    return false;
                }
                // The line break at the end belongs to the message and has to arrive unchanged,
                // since the comparison is exact.
                shown = HasChildText(window, L"是否确认撤销合约为[rb2410]的报单?\r\n");
                hasCancel = GetDlgItem(window, IDCANCEL) != nullptr;
                return Answer(window, c.answer, [](HWND) {});
            }));
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(shown);
        EXPECT_EQ(hasCancel, c.type == 1);
    }
}

// Weighs the channels by how bright they look to the eye and gives 0 to 255. The weights add up to
// 1000, so white gives 255, while pure red gives 255 * 299 / 1000 = 76 after integer division.
int Brightness(COLORREF colour) {
    return (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
}

// The message box of each skin shows the message, its detail only when there is one, Cancel only when asked, and
// its texts readable on its background: dark on light in the white skin, light on dark in the dark one.
TEST_F(FactoryDialogsTest, MessageBoxInBothSkins) {
    struct Case {
        int icon;
        int type;
        const wchar_t* text;
        const wchar_t* detail;
        const wchar_t* picture;
    };
    // The first case has neither detail nor Cancel and the second has both, so each optional part
    // is seen present and absent.
    const Case cases[] = {
        {0, 0, L"交易密码修改成功, 请重新登录", L"", L"message_box_info_"},
        {2, 1, L"您输入的交易密码超过允许的最大长度，请检查后重新输入", L"密码最长 40 个字符。",
         L"message_box_warning_"},
    };
    for (int skin : {1, 2}) {
        SelectSkin(skin);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "skin " << skin << " icon " << c.icon);
            std::vector<std::wstring> texts;
            bool hasCancel = false;
            std::vector<std::pair<COLORREF, COLORREF>> looks; // text and background of the message, then the detail
            const int result = static_cast<int>(RunWithTicks(
                [this, &c] {
                    return DlgMessageBox(m_host.GetSafeHwnd(), c.text, L"提示", c.type, c.icon, c.detail, 70, false);
                },
                [&]() {
                    HWND window = FindThreadWindow(L"提示");
                    if (window == nullptr) {
                        return false;
                    }
                    texts = ChildTexts(window);
                    hasCancel = GetDlgItem(window, IDCANCEL) != nullptr;
                    // The message comes before the detail, which fixes the order in looks. An
                    // empty detail is skipped, because there is no text to look for.
                    for (const wchar_t* shown : {c.text, c.detail}) {
                        COLORREF colour = 0;
                        COLORREF background = 0;
                        if (*shown != L'\0' && GuiTesting::ChildTextColours(window, shown, colour, background)) {
                            looks.emplace_back(colour, background);
                        }
                    }
                    Capture(window, std::wstring(c.picture) + SkinName(skin));
                    PostClick(GetDlgItem(window, IDOK));
                    return true;
                }));
            EXPECT_EQ(result, 1);
            EXPECT_EQ(hasCancel, c.type == 1);
            // Nothing else shows: the message, its detail when there is one, and the buttons.
            const bool hasDetail = *c.detail != L'\0';
            std::vector<std::wstring> expected = {c.text, L"确定"};
            if (hasDetail) {
                expected.emplace_back(c.detail);
            }
            if (c.type == 1) {
                expected.emplace_back(L"取消");
            }
            // Children without text are dropped, and both lists are sorted because the order of
            // the child windows doesn't matter here. The first case must leave exactly two texts,
            // the second exactly four.
            std::erase(texts, std::wstring());
            std::sort(texts.begin(), texts.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(texts, expected);
            // One pair of colours is needed for each text shown. Without this check, a text that
            // wasn't found would just be left out of the loop below and the test would still pass.
            ASSERT_EQ(looks.size(), hasDetail ? 2u : 1u);
            for (const auto& [colour, background] : looks) {
                // In the white skin the text must be darker than its background, in the dark skin
                // it must not be. Text of brightness 30 on 240 passes for skin 2 and fails for
                // skin 1. The next check asks for a distance above 60.
                EXPECT_EQ(Brightness(colour) < Brightness(background), skin == 2);
                EXPECT_GT(std::abs(Brightness(colour) - Brightness(background)), 60);
            }
        }
    }
}

} // namespace
