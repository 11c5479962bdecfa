/*
 * Asks a trade window built with null arguments for controls by class name: its own two classes
 * are found in any letter case, and a name such as Label yields null.
 */
#include "DButtonDeal.h"
#include "DEditBorderLayout.h"
#include "DTradeCTP.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TradeWindowControls, TheSkinGetsTheWindowsOwnClassesWhateverTheCase) {
    DTradeCTP window(nullptr, nullptr);
    const std::unique_ptr<CControlUI> button(window.CreateControl(L"buttondeal"));
    EXPECT_NE(dynamic_cast<DButtonDeal*>(button.get()), nullptr);
    const std::unique_ptr<CControlUI> border(window.CreateControl(L"DEDITBORDERLAYOUT"));
    EXPECT_NE(dynamic_cast<DEditBorderLayout*>(border.get()), nullptr);
    EXPECT_EQ(window.CreateControl(L"Label"), nullptr);
}

} // namespace
