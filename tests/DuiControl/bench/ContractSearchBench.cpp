// Benchmark, not a test: the code box's search per keystroke (the popup's Search over the keyboard wizard, alone
// and with the popup's repaint) over the shipped contract table and over 20,000 generated contracts, registered the
// way the program registers them, against a bare linear scan of the same entries and a plain window's repaint in the
// same run. Results go to standard error.

#include "CCtpTradeDataMgr.h"
#include "CGlobalEnv.h"
#include "CModuleLoaderManager.h"
#include "DuiSuggestListWnd.h"
#include "IHotKeyManager.h"
#include "StockCodeLoadThread.h"
#include "StockDictModule.h"
#include "TextHelpers.h"

#include <gdiplus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGenerated = 20000;
constexpr int kRounds = 20;
constexpr double kGoalMicros = 2000.0;
constexpr double kFrameMicros = 16000.0;

// A manager of the benchmark's own, as the dictionary thread fills the program's.
class BenchManager final : public CCtpTradeDataMgr {};

bool LoadEnvironment() {
    auto* loader = new CModuleLoaderManager();
    loader->AddRef();
    IUnknown* object = nullptr;
    bool loaded = false;
    if (loader->AddMoudle(L"GlobalEnvironment.dll") != 0 &&
        SUCCEEDED(loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object))) {
        auto* env = static_cast<CGlobalEnv*>(object);
        env->SetModuleLoader(loader);
        loaded = env->Initialize() != FALSE;
        env->Release();
    }
    loader->Release();
    return loaded;
}

IHotKeyManager* Wizard() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    auto* wizard = env->GetMemberAs<IHotKeyManager>(GENV_HOTKEY_MANAGER);
    env->Release();
    return wizard;
}

// Registers the records with the wizard as the dictionary thread does.
void Register(const std::vector<tagTradeStockName>& records) {
    BenchManager manager;
    LoadContracts(manager, records);
}

tagTradeStockName GeneratedRecord(int index) {
    static constexpr uint16_t kMarkets[] = {113, 114, 115, 142, 220, 225};
    static constexpr wchar_t kCharacters[] =
        L"铜铝锌镍锡金银钢铁煤焦油气粕棉糖豆玉米菜籽苹果枣纸浆橡胶塑料沥青玻璃纯碱尿素硅锂";
    constexpr int characters = static_cast<int>(std::size(kCharacters)) - 1;
    const int product = index / 12;
    const int month = 2701 + index % 12;
    std::string code;
    for (int p = product; code.size() < 3; p /= 26) {
        code += static_cast<char>('a' + p % 26);
    }
    code += std::to_string(month);
    std::wstring name{kCharacters[product % characters], kCharacters[(product / characters) % characters]};
    name += std::to_wstring(month);
    tagTradeStockName record{};
    record.wMarket = kMarkets[product % std::size(kMarkets)];
    SetTextField(record.szCode, code);
    SetTextField(record.szName, WideToGbk(name));
    SetTextField(record.szPinyin, WideToGbk(GetPinyinInitials(name.c_str()).GetString()));
    record.cKind = 1;
    record.nSubMarket = product;
    return record;
}

// Every prefix of every text: one search per keystroke.
std::vector<std::wstring> Keystrokes(const std::vector<std::wstring>& texts) {
    std::vector<std::wstring> strokes;
    for (const std::wstring& text : texts) {
        for (size_t n = 1; n <= text.size(); ++n) {
            strokes.push_back(text.substr(0, n));
        }
    }
    return strokes;
}

bool StartsWithFolded(const wchar_t* field, const wchar_t* upper) {
    for (; *upper != L'\0'; ++field, ++upper) {
        const wchar_t ch = (*field >= L'a' && *field <= L'z') ? static_cast<wchar_t>(*field - 32) : *field;
        if (ch != *upper) {
            return false;
        }
    }
    return true;
}

// The same entries matched by code and pinyin prefix and by a part of the name, without allocating or ordering.
int BareScan(const std::vector<KeyboardItemInfo>& items, const wchar_t* upper) {
    int matches = 0;
    for (const KeyboardItemInfo& item : items) {
        if (StartsWithFolded(item.szCode, upper) || StartsWithFolded(item.szPinyin, upper) ||
            std::wcsstr(item.szName, upper) != nullptr) {
            ++matches;
        }
    }
    return matches;
}

struct Timing {
    double median = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double worst = 0.0;
};

Timing Summarise(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) {
        return {};
    }
    return {micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros[micros.size() * 99 / 100],
            micros.back()};
}

template <typename Work> Timing PerKeystroke(const std::vector<std::wstring>& strokes, Work work) {
    std::vector<double> micros;
    for (int round = 0; round < kRounds; ++round) {
        for (const std::wstring& stroke : strokes) {
            CString upper(stroke.c_str());
            upper.MakeUpper();
            const auto start = Clock::now();
            work(stroke, upper);
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    return Summarise(std::move(micros));
}

// A top-level window that only paints its background, for the cost of a repaint on this display.
HWND CreatePlainWindow() {
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 500, 100, 282, 242, nullptr,
                           nullptr, nullptr, nullptr);
}

void Measure(const char* what, IHotKeyManager* wizard, DuiSuggestListWnd& popup,
             const std::vector<std::wstring>& texts) {
    std::vector<KeyboardItemInfo> items(static_cast<size_t>(wizard->GetStockCount()));
    for (size_t i = 0; i < items.size(); ++i) {
        wizard->GetStock(static_cast<int>(i), &items[i]);
        items[i].pAttached = nullptr;
    }
    const std::vector<std::wstring> strokes = Keystrokes(texts);
    size_t listed = 0;
    const auto search = [&](const std::wstring& stroke, const CString&) {
        tagTradeStockName out{};
        popup.Search(stroke.c_str(), out);
        listed += popup.Results().size();
    };
    // Hidden, the popup searches and orders but paints nothing.
    popup.ShowWindow(SW_HIDE);
    const Timing alone = PerKeystroke(strokes, search);
    popup.MoveAndShow(RECT{100, 100, 382, 342});
    const Timing shown = PerKeystroke(strokes, search);
    HWND plain = CreatePlainWindow();
    const Timing repaint = PerKeystroke(strokes, [plain](const std::wstring&, const CString&) {
        RedrawWindow(plain, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
    DestroyWindow(plain);
    int matched = 0;
    const Timing bare = PerKeystroke(
        strokes, [&](const std::wstring&, const CString& upper) { matched += BareScan(items, upper.GetString()); });

    const double rounds = 2.0 * kRounds * static_cast<double>(strokes.size());
    std::fprintf(stderr, "%s: %zu entries, %zu keystrokes, %.1f rows listed per keystroke\n", what, items.size(),
                 strokes.size(), static_cast<double>(listed) / rounds);
    const auto line = [](const char* name, const Timing& t) {
        std::fprintf(stderr, "  %-44s median %5.0f us, 95%% %5.0f us, 99%% %6.0f us, worst %6.0f us\n", name, t.median,
                     t.p95, t.p99, t.worst);
    };
    line("popup search (wizard and ordering):", alone);
    line("bare linear scan of the same entries:", bare);
    line("popup search with the popup's repaint:", shown);
    line("repaint of a plain window on this display:", repaint);
    std::fprintf(stderr, "  %.1f entries matched per keystroke by the bare scan\n",
                 static_cast<double>(matched) / (kRounds * static_cast<double>(strokes.size())));
    if (items.size() >= static_cast<size_t>(kGenerated)) {
        // What the user waits for is the search with the popup's repaint.
        std::fprintf(stderr,
                     "  goal for %d contracts, the search with the repaint: median 2 ms and 99th percentile one "
                     "frame (16 ms): %s\n",
                     kGenerated, shown.median <= kGoalMicros && shown.p99 <= kFrameMicros ? "met" : "missed");
    }
}

} // namespace

int main() {
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &gdiplusInput, nullptr);
    if (!LoadEnvironment()) {
        std::fprintf(stderr, "GlobalEnvironment.dll did not load\n");
        return 1;
    }
    IHotKeyManager* wizard = Wizard();
    if (wizard == nullptr) {
        std::fprintf(stderr, "no keyboard wizard\n");
        return 1;
    }
    // The popup as the code box shows it while the user types: eight rows of 30 pixels.
    DuiSuggestListWnd popup(nullptr);
    popup.CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(), CWnd::GetDesktopWindow(), 834);
    popup.MoveAndShow(RECT{100, 100, 382, 342});

    std::vector<tagTradeStockName> shipped;
    StockDictModule::GetInstance()->QuerySupportCode(shipped);
    Register(shipped);
    Measure("shipped table", wizard, popup,
            {L"cu2702", L"ht2705", L"沪铜2702", L"rb2710", L"zly27", L"IF2701", L"sr709"});

    std::vector<tagTradeStockName> generated;
    for (int i = 0; i < kGenerated; ++i) {
        generated.push_back(GeneratedRecord(i));
    }
    Register(generated);
    std::vector<std::wstring> texts;
    for (int index : {0, 4711, 9999, 15013, 19998}) {
        const tagTradeStockName record = generated[static_cast<size_t>(index)];
        texts.push_back(GbkToWide(record.szCode).GetString());
        texts.push_back(GbkToWide(record.szPinyin).GetString());
        texts.push_back(GbkToWide(record.szName).GetString());
    }
    Measure("20000 generated contracts", wizard, popup, texts);

    wizard->PrepareRegister();
    wizard->Release();
    popup.DestroyWindow();
    Gdiplus::GdiplusShutdown(gdiplus);
    return 0;
}
