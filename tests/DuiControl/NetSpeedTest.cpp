// The server latency test: DlgTestNet with its window DTestNetSpeed and the list DTradeCtpNetList, run modally
// over three trade fronts on loopback, two that listen and one where nothing does.
// WinSock before anything that brings windows.h.
#include "LoopbackServer.h"

#include "CCtpTradeDataMgr.h"
#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "CTradeServerManager.h"
#include "ColorConfig.h"
#include "DTestNetSpeed.h"
#include "DTradeCtpNetList.h"
#include "DialogProbe.h"
#include "DlgTestNet.h"
#include "FixedDpi.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "LatencyRound.h"
#include "LogonMessages.h"
#include "ModalScript.h"
#include "RecordingFrame.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Returns the folder of the running executable with its trailing backslash, so a relative path can
// be appended directly. The + 1 keeps the separator: C:\bin\test.exe gives C:\bin\. A path without
// a backslash gives an empty string, because npos + 1 wraps to 0.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Rows are looked up by these texts, so the three names have to differ. Their order in the server
// list written by SetUp fixes their indexes: 0, 1 and 2.
const wchar_t kFirst[] = L"模拟前置甲";
const wchar_t kSecond[] = L"模拟前置乙";
const wchar_t kDead[] = L"模拟前置丙";

// Gives each test two listening ports and a scratch server list, then puts the process-wide skin
// and server list back. The static helpers read and click the dialog from inside script steps,
// while its modal loop is running.
class NetSpeedTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_env.Env(), nullptr);
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(2);
        m_servers = TestScratchDir() + L"\\netspeed_servers.ini";
        // The position in this list is the index that the latency store and the switch message use
        // later, so reordering the fronts changes the expected numbers. The third port comes from
        // ClosedLoopbackPort, so connecting to it fails.
        WriteServers({{kFirst, m_first.Port()}, {kSecond, m_second.Port()}, {kDead, ClosedLoopbackPort()}});
    }
    // The terminal's trade fronts from now on: names and ports on 127.0.0.1.
    void WriteServers(const std::vector<std::pair<std::wstring, int>>& fronts) {
        // Binary mode keeps the written \r\n as it is; text mode would turn it into \r\r\n.
        // Truncation matters because a test may write a shorter list over the one from SetUp.
        std::ofstream file(m_servers.c_str(), std::ios::binary | std::ios::trunc);
        file << "[Trade]\r\nCount=" << fronts.size() << "\r\n";
        for (size_t i = 0; i < fronts.size(); ++i) {
            file << "Name" << i << "=" << Utf8(fronts[i].first) << "\r\nHost" << i << "=127.0.0.1\r\nPort" << i << "="
                 << fronts[i].second << "\r\n";
        }
        // The stream buffers its output, so the file has to be closed before Load reads it from
        // disk.
        file.close();
        ASSERT_TRUE(CTradeServerManager::GetInstance()->Load(m_servers));
    }
    void TearDown() override {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
        // The manager is a singleton that outlives the fixture. Reloading the program's own list
        // keeps the loopback fronts from leaking into later tests.
        CTradeServerManager::GetInstance()->Load(ProgramFolder() + L"config\\TradeServers.ini");
        ::DeleteFileW(m_servers.c_str());
    }

    static std::string Utf8(const std::wstring& text) {
        // A length of -1 makes the conversion include the terminating null, so size is one more
        // than the text needs. For "ab" it is 3, and pop_back below drops the null to leave two
        // bytes.
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
        bytes.pop_back();
        return bytes;
    }

    // Runs the test over the steps; whatever stays open when a step never comes true is closed.
    static INT_PTR RunModal(DlgTestNet& dialog, ModalScript& script, std::vector<ModalScript::Step> steps) {
        // DoModal does not return until the dialog ends, so the steps are handed over together
        // with it. The closing callback posts WM_CLOSE rather than sending it, which leaves the
        // dialog's own loop to handle it.
        return script.Run([&dialog] { return dialog.DoModal(); }, std::move(steps),
                          [&dialog] { ::PostMessageW(dialog.GetSafeHwnd(), WM_CLOSE, 0, 0); });
    }
    // Every front has its result: the probe threads are done with the store.
    static bool Measured(DlgTestNet& dialog) {
        // The window and its list may not exist yet when a step first asks, so both are checked
        // before IsChoosing. A false result makes the step wait for a later call.
        return dialog.GetContent() != nullptr && dialog.GetContent()->GetList() != nullptr &&
               !dialog.GetContent()->GetList()->IsChoosing();
    }
    // Finds a row by the text of its name label. Hidden rows are skipped, the first match wins
    // when names repeat, and null means no visible row has that name.
    static CControlUI* Row(DTradeCtpNetList* list, const std::wstring& name) {
        CPaintManagerUI* manager = list->GetManager();
        for (int i = 0; i < list->GetCount(); ++i) {
            CControlUI* row = list->GetItemAt(i);
            CControlUI* label = manager->FindSubControlByName(row, L"item_label_name");
            if (row->IsVisible() && label != nullptr && label->GetText() == name.c_str()) {
                return row;
            }
        }
        return nullptr;
    }
    static std::wstring State(DTradeCtpNetList* list, const std::wstring& name) {
        CControlUI* row = Row(list, name);
        CControlUI* state =
            row != nullptr ? list->GetManager()->FindSubControlByName(row, L"item_label_state") : nullptr;
        // The placeholder text lets a missing row or label show up as a readable mismatch instead
        // of a null access. It matches neither the time pattern nor the failure text.
        return state != nullptr ? state->GetText().str() : L"<no row>";
    }
    static void ClickRow(DlgTestNet& dialog, const std::wstring& name) {
        // The row has to exist and be visible, since the result of Row is used unchecked. The
        // click lands in the middle of the row; callers wait for GetChosenName to change in a
        // later step before relying on it.
        const RECT& rc = Row(dialog.GetContent()->GetList(), name)->GetPos();
        GuiTesting::PostClick(dialog.GetContent()->GetHWND(),
                              POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    // Only the chosen row is highlighted.
    static void ExpectHighlight(DTradeCtpNetList* list, const std::wstring& chosen) {
        const wchar_t* const names[] = {kFirst, kSecond, kDead};
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            const std::wstring name = names[row];
            // Stops this helper before the lines below use a null row. The assertion returns from
            // the helper alone, so the calling step carries on.
            ASSERT_NE(Row(list, name), nullptr);
            EXPECT_EQ(Row(list, name)->GetBkColor(), name == chosen ? 0xFFE6ECF6u : 0xFFFFFFFFu);
            // The chosen row has the same colour hovered or not, so the mouse resting on it does
            // not hide the choice. These values belong to skin 2, which SetUp selects.
            EXPECT_EQ(Row(list, name)->GetHotBkColor(), name == chosen ? 0xFFE6ECF6u : 0xFFF0F3F9u);
            EXPECT_EQ(Row(list, name)->GetBorderColor(), 0xFFDCE3EBu);
        }
    }

    // Members are built in this order and destroyed in reverse, so Winsock is started before the
    // listeners open their sockets and is still up when they close.
    EnvironmentFixture m_env;
    WinsockForTest m_winsock;
    QuietListener m_first;
    QuietListener m_second;
    std::wstring m_servers;
};

// Walks through five steps in one dialog: check the automatic choice, pick the other live front,
// pick the dead one and confirm, pick the live one again, confirm. The two confirmations together
// must produce a single switch.
TEST_F(NetSpeedTest, MeasuresEveryFrontChoosesTheFastestLiveOneAndSwitchesToTheConfirmedOne) {
    RecordingFrame target;
    ASSERT_TRUE(target.CreateFrame());
    DlgTestNet dialog(&target);
    ModalScript script;
    std::wstring automatic;
    std::wstring picked;
    int pickedIndex = -1;
    // Used with regex_match, so the whole text has to fit: 12ms passes, while -1ms or an empty
    // text does not.
    const std::wregex time(L"[0-9]+ms");
    const INT_PTR result =
        RunModal(dialog, script,
                 {[&] {
                      if (!Measured(dialog)) {
                          return false;
                      }
                      DTradeCtpNetList* list = dialog.GetContent()->GetList();
                      EXPECT_EQ(list->GetItemCount(), 3);
                      EXPECT_TRUE(std::regex_match(State(list, kFirst), time));
                      EXPECT_TRUE(std::regex_match(State(list, kSecond), time));
                      // The dead front is a failure, never a time, and never the automatic choice.
                      EXPECT_EQ(State(list, kDead), L"连接失败");
                      automatic = list->GetChosenName();
                      // Both live fronts answer on loopback and either may be faster, so the test
                      // accepts both and derives the rest from the one that won.
                      EXPECT_TRUE(automatic == kFirst || automatic == kSecond);
                      ExpectHighlight(list, automatic);
                      EXPECT_FALSE(SaveWindowPng(dialog.GetContent()->GetHWND(), L"netspeed_white_100").empty());
                      // Picking the front that was not chosen automatically proves that the click,
                      // and not the default, decides what is confirmed later.
                      picked = automatic == kFirst ? kSecond : kFirst;
                      pickedIndex = picked == kFirst ? 0 : 1;
                      ClickRow(dialog, picked);
                      return true;
                  },
                  [&] {
                      DTradeCtpNetList* list = dialog.GetContent()->GetList();
                      // The click from the previous step may not have been handled yet, so the
                      // step reports false until the choice has moved.
                      if (list->GetChosenName() != picked) {
                          return false;
                      }
                      ExpectHighlight(list, picked);
                      ClickRow(dialog, kDead);
                      return true;
                  },
                  [&] {
                      if (dialog.GetContent()->GetList()->GetChosenName() != kDead) {
                          return false;
                      }
                      // A row without a measured front has nothing to switch to.
                      EXPECT_EQ(dialog.GetContent()->GetList()->SelectedServerIndex(), -1);
                      DialogProbe::ClickControl(dialog.GetContent()->GetPaintManager(), L"test_confirm");
                      return true;
                  },
                  [&] {
                      // The confirm click has to be worked through first. Otherwise the dialog
                      // would still be open simply because nothing had happened yet, and the check
                      // would prove nothing.
                      GuiTesting::Flush();
                      EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
                      ClickRow(dialog, picked);
                      return true;
                  },
                  [&] {
                      if (dialog.GetContent()->GetList()->GetChosenName() != picked) {
                          return false;
                      }
                      EXPECT_EQ(dialog.GetContent()->GetList()->SelectedServerIndex(), pickedIndex);
                      DialogProbe::ClickControl(dialog.GetContent()->GetPaintManager(), L"test_confirm");
                      return true;
                  }});
    // The expectations above live inside the steps, so a step that never completed would skip them
    // silently. The count shows that all five ran to their end.
    EXPECT_EQ(script.Done(), 5u);
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, IDOK);
    GuiTesting::Flush();
    // Exactly one message may arrive: confirming the dead front must have added none. Its lParam
    // carries the index in the server list, for example 1 when the second front was picked.
    EXPECT_EQ(target.m_messages, (std::vector<UINT>{WM_SWITCH_FRONT}));
    EXPECT_EQ(target.m_lParams, (std::vector<LPARAM>{pickedIndex}));
    target.DestroyWindow();
}

// Runs the same remeasurement twice and differs only in how the dialog is left. Both ways have to
// end in IDCANCEL with no message to the target.
TEST_F(NetSpeedTest, MeasuringAgainStartsOverAndCloseOrEscapeSwitchNothing) {
    struct Case {
        const char* what;
        std::function<void(DlgTestNet&)> leave;
    };
    const Case cases[] = {
        {"close button",
         [](DlgTestNet& dialog) { DialogProbe::ClickControl(dialog.GetContent()->GetPaintManager(), L"trade_close"); }},
        {"Escape", [](DlgTestNet& dialog) { GuiTesting::PostKey(dialog.GetContent()->GetHWND(), VK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFrame target;
        ASSERT_TRUE(target.CreateFrame());
        DlgTestNet dialog(&target);
        ModalScript script;
        // A time no loopback front answers in: measuring again must replace it. On loopback the new round can be
        // over before the next step, so what shows that it started over is the stale time gone.
        const double stale = 777.0;
        const INT_PTR result =
            RunModal(dialog, script,
                     {[&] {
                          if (!Measured(dialog)) {
                              return false;
                          }
                          // Written once the first round has finished, so no probe of that round
                          // can overwrite it. Index 0 is the first front, which is live and
                          // therefore gets a fresh time.
                          CCtpTradeDataMgr::GetInstance()->SetServerLatency(0, stale);
                          DialogProbe::ClickControl(dialog.GetContent()->GetPaintManager(), L"test_again");
                          return true;
                      },
                      [&] {
                          if (!Measured(dialog)) {
                              return false;
                          }
                          // The exact comparison of doubles is fine here, because the stale value
                          // would come back unchanged if nothing had replaced it.
                          EXPECT_NE(CCtpTradeDataMgr::GetInstance()->GetServerLatency(0), stale);
                          c.leave(dialog);
                          return true;
                      }});
        EXPECT_EQ(script.Done(), 2u);
        EXPECT_EQ(result, IDCANCEL);
        GuiTesting::Flush();
        EXPECT_TRUE(target.m_messages.empty());
        target.DestroyWindow();
    }
}

TEST_F(NetSpeedTest, ScalesWithTheTerminalAndShowsTheDarkSkin) {
    // Set before the dialog is created so that its layout is built at this scale. The object
    // restores the previous setting at the end of the test.
    const ScopedDpi scaled(150, 100, DPI_MODE_SYSTEM);
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
    DlgTestNet dialog(nullptr);
    ModalScript script;
    RunModal(dialog, script, {[&] {
                 if (!Measured(dialog)) {
                     return false;
                 }
                 RECT window{};
                 ::GetWindowRect(dialog.GetContent()->GetHWND(), &window);
                 // Sizes are in pixels at the 150 scale: 717 is 1.5 times 478, and the row height
                 // of 51 below is 1.5 times 34.
                 EXPECT_EQ(window.right - window.left, 717);
                 EXPECT_EQ(window.bottom - window.top, 773);
                 CControlUI* row = Row(dialog.GetContent()->GetList(), kFirst);
                 EXPECT_EQ(row->GetHeight(), 51);
                 EXPECT_EQ(
                     dialog.GetContent()->GetPaintManager()->FindSubControlByName(row, L"item_label_name")->GetWidth(),
                     323);
                 // The window's own parts follow the dark skin.
                 CPaintManagerUI* manager = dialog.GetContent()->GetPaintManager();
                 for (const wchar_t* part : {L"net_root", L"net_columns", L"net_list"}) {
                     SCOPED_TRACE(testing::Message() << part);
                     CControlUI* control = manager->FindControl(part);
                     // A missing control counts as white, so it fails the darkness check instead
                     // of crashing the step.
                     const DWORD colour = control != nullptr ? control->GetBkColor() : 0xFFFFFFFF;
                     // The three channels must average below 0x40, meaning their sum stays under
                     // 192. A ground of 0x1F1F1F gives 93 and passes; white gives 765.
                     EXPECT_LT(((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF), 3u * 0x40)
                         << std::hex << colour;
                 }
                 // So do its rows, the chosen one lighter than the others.
                 DTradeCtpNetList* list = dialog.GetContent()->GetList();
                 for (const wchar_t* name : {kFirst, kSecond, kDead}) {
                     SCOPED_TRACE(testing::Message() << "row " << name);
                     CControlUI* shown = Row(list, name);
                     EXPECT_NE(shown, nullptr);
                     // A fatal assertion cannot be used here, because it returns without a value
                     // and this lambda returns bool. The failure is recorded and the row skipped.
                     if (shown == nullptr) {
                         continue;
                     }
                     // Which live front wins varies from run to run, so the expected colours are
                     // worked out per row.
                     const bool chosen = list->GetChosenName() == name;
                     EXPECT_EQ(shown->GetBkColor(), chosen ? 0xFF2A303Au : 0xFF1F1F1Fu);
                     EXPECT_EQ(shown->GetHotBkColor(), chosen ? 0xFF2A303Au : 0xFF262A30u);
                     EXPECT_EQ(shown->GetBorderColor(), 0xFF333333u);
                 }
                 EXPECT_FALSE(SaveWindowPng(dialog.GetContent()->GetHWND(), L"netspeed_dark_150").empty());
                 ::PostMessageW(dialog.GetSafeHwnd(), WM_CLOSE, 0, 0);
                 return true;
             }});
    EXPECT_EQ(script.Done(), 1u);
}

// The host shrinks to one pixel in the middle of the window; the screen there shows the window's own pixel, never a
// dot of the host's.
TEST_F(NetSpeedTest, TheOnePixelHostLeavesNoDotOnTheWindow) {
    DlgTestNet dialog(nullptr);
    ModalScript script;
    RunModal(dialog, script, {[&] {
                 if (!Measured(dialog)) {
                     return false;
                 }
                 GuiTesting::Flush();
                 RECT host{};
                 RECT window{};
                 ::GetWindowRect(dialog.GetSafeHwnd(), &host);
                 ::GetWindowRect(dialog.GetContent()->GetHWND(), &window);
                 EXPECT_EQ(host.right - host.left, 1);
                 EXPECT_EQ(host.bottom - host.top, 1);
                 ::UpdateWindow(dialog.GetContent()->GetHWND());
                 // The window DC starts at the window's top left corner, frame included, so screen
                 // positions are made relative by subtracting it: a host at 500 over a window at
                 // 300 reads column 200. UpdateWindow above paints anything pending first, so the
                 // pixel is current.
                 HDC own = ::GetWindowDC(dialog.GetContent()->GetHWND());
                 const COLORREF drawn = ::GetPixel(own, host.left - window.left, host.top - window.top);
                 ::ReleaseDC(dialog.GetContent()->GetHWND(), own);
                 // The DC of the whole screen shows what is really visible at that spot, whichever
                 // window lies on top, and it takes screen coordinates unchanged.
                 HDC screen = ::GetDC(nullptr);
                 const COLORREF shown = ::GetPixel(screen, host.left, host.top);
                 ::ReleaseDC(nullptr, screen);
                 EXPECT_EQ(shown, drawn) << std::hex << shown << " over " << drawn;
                 ::PostMessageW(dialog.GetSafeHwnd(), WM_CLOSE, 0, 0);
                 return true;
             }});
    EXPECT_EQ(script.Done(), 1u);
}

// Each case replaces the server list, opens a new dialog and reads the choice it makes without any
// click.
TEST_F(NetSpeedTest, TheAutomaticChoiceAlwaysEndsAndPrefersFrontsWithoutMini) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, int>> fronts;
        std::wstring chosen;
        int confirmed; // what "test_confirm" would post; -1 nothing
    };
    const int live = m_first.Port();
    const int other = m_second.Port();
    const int dead = ClosedLoopbackPort();
    // The expected index is a position in the case's own list. In the first case both fronts
    // answer and the mini one is passed over whatever its time. In the second a dead front without
    // mini does not beat a live mini one. In the last the name fits both rows, so index 1 is what
    // shows that the live one was taken.
    const Case cases[] = {
        {"a mini front and another", {{L"KorvCTP-mini", live}, {L"KorvCTP-全网", other}}, L"KorvCTP-全网", 1},
        {"only mini fronts answer", {{L"mini-1", dead}, {L"mini-2", live}, {L"普通", dead}}, L"mini-2", 1},
        {"no front answers", {{L"甲", dead}, {L"乙", dead}}, L"", -1},
        {"two fronts of one name", {{L"同名", dead}, {L"同名", live}}, L"同名", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list has to be loaded before the dialog opens, as it replaces the three fronts from
        // SetUp.
        WriteServers(c.fronts);
        DlgTestNet dialog(nullptr);
        ModalScript script;
        RunModal(dialog, script, {[&] {
                     if (!Measured(dialog)) {
                         return false;
                     }
                     DTradeCtpNetList* list = dialog.GetContent()->GetList();
                     // Getting here already shows that choosing ended, even when no front answers;
                     // that case leaves an empty name and index -1.
                     EXPECT_EQ(list->GetChosenName(), c.chosen);
                     EXPECT_EQ(list->SelectedServerIndex(), c.confirmed);
                     ::PostMessageW(dialog.GetSafeHwnd(), WM_CLOSE, 0, 0);
                     return true;
                 }});
        EXPECT_EQ(script.Done(), 1u);
    }
}

// Works on the store directly, without dialog or sockets, so the late arrival of an old result can
// be staged in a fixed order.
TEST(LatencyRound, AProbeOfAnEarlierRoundStoresNothing) {
    CCtpTradeDataMgr* store = CCtpTradeDataMgr::GetInstance();
    const unsigned earlier = LatencyRound::Begin();
    LatencyRound::Store(earlier, 0, 3.0);
    EXPECT_EQ(store->GetServerLatency(0), 3.0);
    const unsigned later = LatencyRound::Begin();
    // Beginning a round wipes the times of the one before: the 3.0 is gone and -1.0 stands for not
    // measured.
    EXPECT_EQ(store->GetServerLatency(0), -1.0);
    LatencyRound::Store(later, 0, 8.0);
    // Both late results carry the old round number and must be dropped: the time may not replace
    // the 8.0, and the failure may not mark index 1, which the new round has not measured.
    LatencyRound::Store(earlier, 0, 950.0);
    LatencyRound::Store(earlier, 1, DTradeCtpNetList::kUnreachable);
    EXPECT_EQ(store->GetServerLatency(0), 8.0);
    EXPECT_EQ(store->GetServerLatency(1), -1.0);
    // The store is a singleton, so the 8.0 would otherwise remain for whatever test runs next.
    store->ClearServerLatency();
}

} // namespace
