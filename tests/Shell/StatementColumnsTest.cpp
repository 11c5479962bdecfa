#include "LoginRoadTesting.h"
#include "WindowLookup.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A line of the statement as the page shows it: where each of its column bars is drawn.
struct ShownLine {
    int top = 0;
    std::vector<int> bars; // x of each "|" in the view, left to right, as far as the view shows the line
    int cell = 0;          // the width of one half-width character: a bar's
};

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The whole text of the page's view.
std::wstring StatementOf(HWND view) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(view, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
        return {};
    }
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             2000, &copied)) {
        return {};
    }
    text.resize(static_cast<size_t>(copied));
    return text;
}

POINT PositionOf(HWND view, size_t index) {
    const LRESULT at = SendMessageW(view, EM_POSFROMCHAR, index, 0);
    return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

// The positions table: its header line (with "|品种") and the rows under it up to the next rule.
std::vector<ShownLine> PositionsTable(HWND view, int& lineHeight) {
    const std::vector<std::wstring> lines = Lines(StatementOf(view));
    RECT client{};
    GetClientRect(view, &client);
    std::vector<ShownLine> table;
    size_t offset = 0;
    bool inTable = false;
    lineHeight = 0;
    for (const std::wstring& line : lines) {
        const bool header = line.find(L"|品种") != std::wstring::npos;
        const bool row = inTable && !line.empty() && line.front() == L'|';
        if (header || row) {
            inTable = true;
            ShownLine shown;
            shown.top = PositionOf(view, offset).y;
            const size_t first = line.find(L'|');
            shown.cell = PositionOf(view, offset + first + 1).x - PositionOf(view, offset + first).x;
            for (size_t i = first; i != std::wstring::npos; i = line.find(L'|', i + 1)) {
                const POINT at = PositionOf(view, offset + i);
                if (at.x >= 0 && at.x < client.right - 20) {
                    shown.bars.push_back(at.x);
                }
            }
            table.push_back(shown);
        } else if (inTable && line.find(L"---") != std::wstring::npos && table.size() > 1) {
            break;
        }
        if (inTable && lineHeight == 0) {
            lineHeight = PositionOf(view, offset + line.size() + 2).y - PositionOf(view, offset).y;
        }
        offset += line.size() + 2;
    }
    return table;
}

// The pixel column at x in the line's band is ink (text colour, not the page's ground) over most of its height: a
// bar is drawn there.
bool BarDrawnAt(HWND view, const ShownLine& line, int x, int cell, int lineHeight) {
    const std::vector<DWORD> pixels = PixelsOf(view, RECT{x, line.top, x + cell, line.top + lineHeight});
    const std::vector<DWORD> ground = PixelsOf(view, RECT{2, line.top, 3, line.top + 1});
    if (pixels.empty() || ground.empty()) {
        return false;
    }
    const auto brightness = [](DWORD rgb) {
        return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
    };
    int best = 0;
    for (int column = 0; column < cell; ++column) {
        int ink = 0;
        for (int y = 0; y < lineHeight; ++y) {
            ink += std::abs(brightness(pixels[static_cast<size_t>(y * cell + column)]) - brightness(ground[0])) > 60;
        }
        best = std::max(best, ink);
    }
    return best * 2 > lineHeight;
}

class StatementColumnsTest : public LoginRoadTesting {
protected:
    void CheckColumnsInSkin(int skin);
};

void StatementColumnsTest::CheckColumnsInSkin(int skin) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    ASSERT_TRUE(m_sandbox->SetSkinColour(skin));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    HWND settlement = WaitForSettlement(*program);
    ASSERT_NE(settlement, nullptr);
    HWND view = FindDescendantByClass(settlement, L"Edit");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return StatementOf(view).find(L"|品种") != std::wstring::npos; }, kStepTimeout));
    // The positions come after the money: the user scrolls down to them.
    SendMessageW(view, WM_VSCROLL, SB_BOTTOM, 0);
    Save(settlement, skin == 2 ? L"statement_columns_white" : L"statement_columns_dark");

    int lineHeight = 0;
    const std::vector<ShownLine> table = PositionsTable(view, lineHeight);
    // The header and the two holdings of 000001 (cu2702 and m2705).
    ASSERT_EQ(table.size(), 3u);
    const ShownLine& header = table.front();
    ASSERT_GE(header.bars.size(), 8u) << "too few of the header's bars in view";
    ASSERT_GT(lineHeight, 0);
    const int cell = header.cell;
    ASSERT_GT(cell, 0);
    RECT client{};
    GetClientRect(view, &client);
    for (const ShownLine& line : table) {
        SCOPED_TRACE(::testing::Message() << "top " << line.top << " cell " << line.cell);
        ASSERT_TRUE(line.top >= 0 && line.top + lineHeight <= client.bottom) << "a line of the table is out of view";
    }
    for (size_t r = 1; r < table.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        const ShownLine& row = table[r];
        ASSERT_GE(row.bars.size(), header.bars.size());
        for (size_t b = 0; b < header.bars.size(); ++b) {
            SCOPED_TRACE(testing::Message() << "bar " << b);
            EXPECT_EQ(row.bars[b], header.bars[b]);
            // On the screen: the header's bar and the row's bar at the same x.
            EXPECT_TRUE(BarDrawnAt(view, header, header.bars[b], cell, lineHeight));
            EXPECT_TRUE(BarDrawnAt(view, row, header.bars[b], cell, lineHeight));
        }
    }
}

TEST_F(StatementColumnsTest, TheBarsOfThePositionsTableLineUpInHeaderAndRowsInTheDarkSkin) {
    CheckColumnsInSkin(1);
}

TEST_F(StatementColumnsTest, TheBarsOfThePositionsTableLineUpInHeaderAndRowsInTheWhiteSkin) {
    CheckColumnsInSkin(2);
}

} // namespace
