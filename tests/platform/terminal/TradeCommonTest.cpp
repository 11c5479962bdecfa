/*
 * Checks the shared services under the trading windows: server lists, paths, contract tables,
 * product settings, simulated trade data, logs, fonts, skin and the current user. Most are
 * singletons that read files below the executable's directory, so the tests need the shipped
 * config and data files there. State carries over from one test to the next, so those that change
 * a setting put it back at the end. Expected Chinese text is written as UTF-8 and goes through
 * Wide, and through Gbk where the code under test holds code page 936 bytes.
 */
#include "CCommonConfig.h"
#include "CSimTradeDataMgr.h"
#include "CTradeCoperation.h"
#include "CTradeLog.h"
#include "CTradeServerManager.h"
#include "CodeConfigDataMgr.h"
#include "ColorConfig.h"
#include "ColorStyle.h"
#include "CommonConfigInterface.h"
#include "ConfigCopyHelper.h"
#include "FixedDpi.h"
#include "FuturesText.h"
#include "GlobalConfig.h"
#include "MonitorLog.h"
#include "SimTradeInterface.h"
#include "StockDictModule.h"
#include "TestFiles.h"
#include "TradeCom.h"
#include "TradeModule.h"

#include "CFont.h"
#include "TerminalPath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using TestFiles::Gbk;
using TestFiles::Wide;

// Paths start from the executable's directory, so the tests don't depend on the working directory.
std::wstring ConfigPath(const wchar_t* name) {
    return TerminalPath::InExeDirectory(std::wstring(L"config\\") + name);
}

// The manager is a singleton whose loaded values would leak into later tests. Each test here may
// load whatever it likes, and TearDown deletes the temporary file and loads the shipped one again.
class ServerManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Not every test writes this file; deleting a missing one does no harm, as the result is
        // ignored.
        TestFiles::Remove(m_file);
        CTradeServerManager::GetInstance()->Load(ConfigPath(L"TradeServers.ini"));
    }
    CTradeServerManager* Load(const std::string& utf8) {
        EXPECT_TRUE(TestFiles::Write(m_file, utf8));
        CTradeServerManager* manager = CTradeServerManager::GetInstance();
        EXPECT_TRUE(manager->Load(m_file));
        return manager;
    }

    std::wstring m_file = ConfigPath(L"TradeServersTest.ini");
};

using Fronts = std::vector<std::tuple<std::wstring, std::wstring, int>>;

// Turns the server records into tuples, which compare with ==. The stale entry put in first would
// show up in the result if GetTcpServerList appended instead of replacing.
Fronts List(int type) {
    std::vector<SERVER_HOST_INFO> list = {{L"stale", L"stale", 1}};
    CTradeServerManager::GetInstance()->GetTcpServerList(type, list);
    Fronts fronts;
    for (const SERVER_HOST_INFO& info : list) {
        fronts.emplace_back(info.name, info.host, info.port);
    }
    return fronts;
}

// Order counts in the comparison, and names may repeat. The same values must stand in the
// manager's built-in list and in the shipped TradeServers.ini, so a changed front has to be
// changed in all three places.
const Fronts kDefaultTrade = {
    {L"KorvCTP-全网", L"127.0.0.1", 41205}, {L"KorvCTP-全网", L"127.0.0.1", 41207},
    {L"KorvCTP-全网", L"127.0.0.1", 41209}, {L"KorvCTP-电信", L"127.0.0.1", 41225},
    {L"KorvCTP-联通", L"127.0.0.1", 41227},
};
const Fronts kDefaultMarket = {
    {L"KorvCTP-全网", L"127.0.0.1", 41213}, {L"KorvCTP-全网", L"127.0.0.1", 41215},
    {L"KorvCTP-全网", L"127.0.0.1", 41217}, {L"KorvCTP-电信", L"127.0.0.1", 41233},
    {L"KorvCTP-联通", L"127.0.0.1", 41235},
};

TEST_F(ServerManagerTest, BuiltInFrontsWithoutAFileAndTheShippedFileAgrees) {
    CTradeServerManager* manager = CTradeServerManager::GetInstance();
    // Loading a missing file returns false but leaves a usable manager: fronts, broker id and both
    // switches have their built-in values.
    EXPECT_FALSE(manager->Load(ConfigPath(L"NoSuchServers.ini")));
    EXPECT_EQ(List(SERVER_LIST_TRADE), kDefaultTrade);
    EXPECT_EQ(List(SERVER_LIST_MARKET), kDefaultMarket);
    EXPECT_EQ(manager->m_strBrokerId, "9999");
    EXPECT_TRUE(manager->m_bConvertOptionCode);
    EXPECT_TRUE(manager->m_bNeedRiskAgreement);

    ASSERT_TRUE(manager->Load(ConfigPath(L"TradeServers.ini")));
    EXPECT_EQ(List(SERVER_LIST_TRADE), kDefaultTrade);
    EXPECT_EQ(List(SERVER_LIST_MARKET), kDefaultMarket);
    EXPECT_EQ(manager->m_strBrokerId, "9999");
    std::vector<SERVER_HOST_INFO> none = {{L"x", L"y", 1}};
    // An unknown list type gives false and still empties the caller's list.
    EXPECT_FALSE(manager->GetTcpServerList(3, none));
    EXPECT_TRUE(none.empty());

    CString flag, text = L"stale";
    manager->GetFuturesMaintainInfo(flag, text);
    EXPECT_EQ(flag, L"0");
    EXPECT_TRUE(text.IsEmpty());
    manager->ResetSkeletonMD5ServerAddrParam();
    EXPECT_FALSE(manager->CheckSkeletonMD5UpdateInfo());
    EXPECT_EQ(CommonConfigInterface::GetInstance()->RequestCommonConfig(), 1);
}

TEST_F(ServerManagerTest, FileListsAndBrokerSettings) {
    // The text mixes what the parser must accept: a UTF-8 byte order mark, a comment, blanks
    // around the equals sign, and both CRLF and LF line ends.
    CTradeServerManager* manager = Load("\xEF\xBB\xBF"
                                        "; a broker of its own\n"
                                        "[broker]\r\nBrokerID = 4321\r\nConvertOptionCode=0\r\nNeedRiskAgreement=0\r\n"
                                        "OpenAccountUrl=https://broker.example.com/open\r\nRiskDisclosureUrl=\r\n"
                                        "[Maintain]\nFlag=1\nText=系统维护中，请稍后登录\n"
                                        "[Trade]\nCount=3\nName0=主站\nHost0=10.0.0.1\nPort0=51205\n"
                                        "Name1=bad port\nHost1=10.0.0.2\nPort1=0\n"
                                        "Name2=备站\nHost2=trade.example.com\nPort2=51207\n"
                                        "[Market]\nCount=0\n");
    // Count is 3, but the entry with port 0 is dropped; the other two keep their order.
    EXPECT_EQ(List(SERVER_LIST_TRADE), (Fronts{{L"主站", L"10.0.0.1", 51205}, {L"备站", L"trade.example.com", 51207}}));
    EXPECT_EQ(List(SERVER_LIST_MARKET), kDefaultMarket) << "an empty list keeps the built-in fronts";
    EXPECT_EQ(manager->m_strBrokerId, "4321");
    EXPECT_FALSE(manager->m_bConvertOptionCode);
    EXPECT_FALSE(manager->m_bNeedRiskAgreement);
    CString flag, text;
    manager->GetFuturesMaintainInfo(flag, text);
    EXPECT_EQ(flag, L"1");
    EXPECT_EQ(text, Wide("系统维护中，请稍后登录").c_str());
    using Page = CTradeServerManager::BrokerPage;
    EXPECT_EQ(manager->GetBrokerPage(Page::OpenAccount), L"https://broker.example.com/open");
    // A page whose address is not given and one whose address is left blank both come back as
    // empty text.
    EXPECT_EQ(manager->GetBrokerPage(Page::ForgotPassword), L"");
    EXPECT_EQ(manager->GetBrokerPage(Page::RiskDisclosure), L"");
}

TEST(ConfigCopyHelperTest, ModuleDirAndTheAppendedPaths) {
    const CString dir = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring expected = exe;
    // Cuts the path at the last backslash and drops the backslash too, which is the form
    // GetModuleDir(false) returns.
    expected.resize(expected.find_last_of(L'\\'));
    EXPECT_EQ(dir, expected.c_str());
    EXPECT_NE(dir.Right(1), L"\\");
    EXPECT_EQ(ConfigCopyHelper::GetInstance()->GetModuleDir(true), (expected + L"\\").c_str());
    EXPECT_EQ(FUTURES::GetTradePath(), dir);

    // The session appends ".\config\CtpServerSelect.ini" directly: the dot ending "<dir>." is dropped.
    const CString select = dir + L".\\config\\TerminalPathProbe.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(L"Config", L"Index", L"2", select));
    // The file was written through the path with the extra dot and is looked up through the plain
    // one, so both must reach the same file. A wrong directory would give the default -1 instead
    // of 2.
    const std::wstring probe = expected + L"\\config\\TerminalPathProbe.ini";
    EXPECT_TRUE(TestFiles::Exists(probe));
    EXPECT_EQ(GetPrivateProfileIntW(L"Config", L"Index", -1, probe.c_str()), 2u);
    TestFiles::Remove(probe);
    // And "\flow\" makes a directory below it.
    const CString flow = dir + L"\\flow\\";
    // The directory may be left from an earlier run, so "already exists" counts as success.
    EXPECT_TRUE(CreateDirectoryW(flow, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(TestFiles::Exists(expected + L"\\flow"));
}

// Returns a pointer into the caller's vector, valid only as long as that vector isn't changed, or
// null when no record has both the market and the code.
const tagTradeStockName* FindRecord(const std::vector<tagTradeStockName>& records, int market, const char* code) {
    for (const tagTradeStockName& record : records) {
        if (record.wMarket == market && strcmp(record.szCode, code) == 0) {
            return &record;
        }
    }
    return nullptr;
}

TEST(StockDictModuleTest, RecordsOfTheWholeTable) {
    // Three blank records go in first; the size check below fails if the query appends to them
    // instead of replacing them.
    std::vector<tagTradeStockName> records(3);
    ASSERT_EQ(StockDictModule::GetInstance()->QuerySupportCode(records), 1);
    // Every row of data\contracts.csv, the header aside.
    const std::string csv = TestFiles::Read(TerminalPath::InExeDirectory(L"data\\contracts.csv"));
    // One line end is taken off for the header, so the last row of the file must end with a line
    // break as well.
    EXPECT_EQ(records.size(), static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n') - 1));

    // The packed layout, byte by byte.
    const tagTradeStockName* option = FindRecord(records, 140, "m2703c2850");
    ASSERT_NE(option, nullptr);
    // The offsets fix the layout: two bytes of market, then three text fields of 32 bytes at 2, 34
    // and 66, three single bytes from 98, and a four-byte number at 101. Any added, resized or
    // padded field shifts them.
    const auto* bytes = reinterpret_cast<const unsigned char*>(option);
    uint16_t market;
    memcpy(&market, bytes, 2);
    EXPECT_EQ(market, 140);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 2), "m2703c2850");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 34)), Gbk(Wide("豆粕2703购2850")));
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 66), "DP2703G2850");
    EXPECT_EQ(bytes[98], 1);
    EXPECT_EQ(bytes[99], 0);
    EXPECT_EQ(bytes[100], 1) << "option mark";
    int32_t subMarket;
    // Offset 101 isn't aligned for an int32_t, so the bytes are copied out instead of being read
    // through a cast pointer.
    memcpy(&subMarket, bytes + 101, 4);
    EXPECT_EQ(subMarket, 1);

    struct Kept {
        int market;
        const char* code;
        const char* name;
        int kind, rank;
    };
    // The last two columns are kind and rank. Ranks 1, 2 and 3 belong to the codes that the
    // TradeCom test below expects to be the main, the sub-main and the main continuous contract.
    const Kept rows[] = {
        {113, "cu2702", "沪铜2702", 1, 1},  {113, "cu2703", "沪铜2703", 1, 2},
        {220, "IF00", "沪深300连续", 1, 0}, {113, "cu888", "沪铜指数", 2, 0},
        {114, "m9999", "豆粕主连", 1, 3},   {221, "IO2701-C-4500", "沪深300购2701-4500", 1, 0},
    };
    for (const Kept& row : rows) {
        SCOPED_TRACE(row.name);
        const tagTradeStockName* record = FindRecord(records, row.market, row.code);
        ASSERT_NE(record, nullptr) << row.code;
        EXPECT_EQ(std::string(record->szName), Gbk(Wide(row.name))) << row.code;
        EXPECT_EQ(record->cKind, row.kind) << row.code;
        EXPECT_EQ(record->cRank, row.rank) << row.code;
    }
}

TEST(CodeConfigDataMgrTest, ProductSettings) {
    const CodeConfigDataMgr* config = CodeConfigDataMgr::GetInstance();
    struct Case {
        int market, subMarket, decimals;
        double tick;
        int multiple;
        const char* future;
        const char* call;
        const char* put;
    };
    // Market and sub-market together select the product: 113/1 is copper and 113/5 is gold, with
    // their own decimals and ticks. Option markets may use one product id for calls and puts (m_o)
    // or two (SRC and SRP). The unknown market 999 gets defaults: two decimals, tick 1 and
    // multiple 1.
    const Case cases[] = {
        {113, 1, 0, 10, 5, "cu", "", ""},       {113, 5, 2, 0.02, 1000, "au", "", ""},
        {220, 5, 3, 0.005, 10000, "T", "", ""}, {142, 1, 1, 0.1, 1000, "sc", "", ""},
        {140, 1, 1, 0.5, 10, "", "m_o", "m_o"}, {141, 1, 1, 0.5, 10, "", "SRC", "SRP"},
        {221, 1, 1, 0.2, 100, "", "IO", "IO"},  {999, 1, 2, 1.0, 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tick " << c.tick << " multiple " << c.multiple << " future " << c.future
                                          << " call " << c.call);
        EXPECT_EQ(config->GetDecimal(c.market, c.subMarket), c.decimals) << c.market << "/" << c.subMarket;
        EXPECT_DOUBLE_EQ(config->GetPriceTick(c.market, c.subMarket), c.tick) << c.market;
        EXPECT_EQ(config->GetVolumeMultiple(c.market, c.subMarket), c.multiple) << c.market;
        // The old texts must be cleared even when the lookup fails. The expected return value
        // comes from the table: an empty expected id means false.
        std::string future = "stale", call = "stale", put = "stale";
        EXPECT_EQ(config->GetFutureProductID(c.market, c.subMarket, future), *c.future != '\0');
        EXPECT_EQ(future, c.future);
        EXPECT_EQ(config->GetOptionProductID(c.market, c.subMarket, call, put), *c.call != '\0');
        EXPECT_EQ(call, c.call);
        EXPECT_EQ(put, c.put);
    }
}

TEST(CodeConfigDataMgrTest, NamesByCode) {
    const CodeConfigDataMgr* config = CodeConfigDataMgr::GetInstance();
    struct Case {
        const char* code;
        const char* product;
        const char* exchange;
        bool option;
        const char* name;
    };
    // The fallback name is the product name plus the digits after the product code, so SR799
    // becomes 白糖799. It needs a known product on the right exchange and a month made of digits:
    // cu2799 on DCE, zz2701 and cu27x9 give an empty name. An unlisted option gets no fallback
    // either.
    const Case cases[] = {
        {"cu2701", "cu", "SHFE", false, "沪铜2701"}, {"m2703-C-2850", "m_o", "DCE", true, "豆粕2703购2850"},
        {"cu2799", "cu", "SHFE", false, "沪铜2799"}, // not listed: product name and delivery month
        {"SR799", "SR", "CZCE", false, "白糖799"},   {"cu2799", "cu", "DCE", false, ""},
        {"cu2799C1", "cu_o", "SHFE", true, ""},      {"zz2701", "zz", "SHFE", false, ""},
        {"cu27x9", "cu", "SHFE", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config->GetNameByCode(c.code, c.product, c.exchange, c.option), Gbk(Wide(c.name))) << c.code;
    }
    // The CString overload takes and returns wide text, while the one above returns code page 936
    // bytes.
    EXPECT_EQ(config->GetNameByCode(CString(L"cu2701"), CString(L"cu"), CString(L"SHFE"), false),
              Wide("沪铜2701").c_str());
}

TEST(SimTradeTest, PriceTicksAfterTheQueryAndInstrumentFacts) {
    CSimTradeDataMgr* sim = CSimTradeDataMgr::GetInstance();
    // The tick map is filled only by the query below. As the manager is a singleton, this holds
    // only if nothing earlier in the same run has made that query.
    EXPECT_TRUE(sim->GetMarket2PriceTickMap().empty());
    EXPECT_EQ(SimTradeInterface::GetInstance()->QueryInstrumentAll(nullptr), 1);
    const CSimTradeDataMgr::PriceTickMap ticks = sim->GetMarket2PriceTickMap();
    EXPECT_EQ(ticks.size(), 12u);
    // The outer key is the market and the inner one the sub-market; the values match the ticks
    // expected from CodeConfigDataMgr above.
    EXPECT_DOUBLE_EQ(ticks.at(113).at(1), 10.0);
    EXPECT_DOUBLE_EQ(ticks.at(220).at(5), 0.005);

    const STInstrumentInfo info = sim->GetInstrumentInfo("m2703-C-2850");
    EXPECT_EQ(info.InstrumentID, "m2703-C-2850");
    EXPECT_EQ(info.ExchangeID, "DCE");
    EXPECT_EQ(info.ProductID, "m_o");
    EXPECT_EQ(info.InstrumentName, Gbk(Wide("豆粕2703购2850")));
    EXPECT_EQ(info.Market, 140);
    EXPECT_DOUBLE_EQ(info.PriceTick, 0.5);
    EXPECT_EQ(info.VolumeMultiple, 10);
    // An unknown code gives a record with an empty name, not an error.
    EXPECT_TRUE(sim->GetInstrumentInfo("nothing").InstrumentName.empty());
}

TEST(TradeComTest, ContractTestsAndCodeChecks) {
    struct Case {
        int market;
        const char* code;
        bool main, sub, continuous;
    };
    // The market is part of the lookup: cu2702 is the main contract in 113 but nothing in 114. A
    // continuous contract such as m9999 counts as neither main nor sub-main.
    const Case cases[] = {
        {113, "cu2702", true, false, false},  {113, "cu2703", false, true, false},
        {113, "cu2701", false, false, false}, {114, "m9999", false, false, true},
        {114, "cu2702", false, false, false}, {113, "nothing", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "market " << c.market << " code " << c.code);
        const MarketCode code(static_cast<uint16_t>(c.market), c.code);
        EXPECT_EQ(TradeCom::IsCodeMainContract(code), c.main) << c.code;
        EXPECT_EQ(TradeCom::IsCodeSubMainContract(code), c.sub) << c.code;
        EXPECT_EQ(TradeCom::IsCodeMainOrSubMainContract(code), c.main || c.sub) << c.code;
        EXPECT_EQ(TradeCom::IsCodeMainOrSubMainContinuous(code), c.continuous) << c.code;
        // CTradeCoperation answers the same questions and must agree with TradeCom.
        EXPECT_EQ(CTradeCoperation::GetInstance()->IsMainContract(code), c.main) << c.code;
        EXPECT_EQ(CTradeCoperation::GetInstance()->IsSubMainContract(code), c.sub) << c.code;
    }
    for (const int market : {113, 114, 115, 142, 220, 225}) {
        SCOPED_TRACE(::testing::Message() << "market " << market);
        EXPECT_TRUE(TradeCom::IsFutureVariety(market)) << market;
    }
    // Among these, 140, 141 and 221 are the option markets of the product settings above, and 0 is
    // no market at all.
    for (const int market : {140, 141, 151, 163, 221, 226, 0}) {
        SCOPED_TRACE(::testing::Message() << "market " << market);
        EXPECT_FALSE(TradeCom::IsFutureVariety(market)) << market;
    }

    tagTradeStockName record = {};
    EXPECT_TRUE(TradeCom::CheckCodeValid(115, "SR705", record));
    EXPECT_EQ(record.wMarket, 115);
    EXPECT_EQ(std::string(record.szName), Gbk(Wide("白糖705")));
    // Market 0 means that any market will do, and the record then tells where the code was found,
    // here 140. With a market given, the code must belong to it: SR705 is valid in 115 but not in
    // 113.
    EXPECT_TRUE(TradeCom::CheckCodeValid(0, "m2703c2850", record));
    EXPECT_EQ(record.wMarket, 140);
    EXPECT_FALSE(TradeCom::CheckCodeValid(113, "SR705", record));
    EXPECT_FALSE(TradeCom::CheckCodeValid(113, "", record));

    CString wide;
    // The result counts wide characters, not bytes: three Chinese characters and eight digits make
    // 11, although they take 14 bytes in code page 936.
    EXPECT_EQ(TradeCom::AtoW(Gbk(Wide("豆粕2703购2850")).c_str(), wide, 936), 11);
    EXPECT_EQ(wide, Wide("豆粕2703购2850").c_str());
    std::wstring plain = L"stale";
    // A null source counts as empty text: it returns 0 and clears the old content.
    EXPECT_EQ(TradeCom::AtoW(nullptr, plain, 936), 0);
    EXPECT_TRUE(plain.empty());
}

TEST(TerminalLogsTest, EachLogGetsItsLine) {
    const std::wstring wizard = TerminalPath::InExeDirectory(L"log\\" + Wide("键盘宝添加日志") + L".log");
    // Logs survive from earlier runs, so each check compares the number of matching lines before
    // and after. The new line must be in the file by the time the logging call returns.
    const int before = TestFiles::Count(wizard, "码表个数:RegAllStocks :396");
    // The first argument names the log file: it is passed as code page 936 bytes and must come out
    // as the wide file name built above.
    TradeCom::WriteLog(Gbk(Wide("键盘宝添加日志")).c_str(), Gbk(Wide("码表个数:RegAllStocks :396")).c_str(), 20000, "");
    EXPECT_EQ(TestFiles::Count(wizard, "码表个数:RegAllStocks :396"), before + 1);

    const std::wstring monitor = TerminalPath::InExeDirectory(L"log\\MonitorLog.log");
    const int events = TestFiles::Count(monitor, "event 233 CTP.guadan.chedan");
    MonitorLog::GetInstance()->RecordEventInfo(233, "CTP.guadan.chedan");
    MonitorLog::GetInstance()->RecordEventInfo(233, L"CTP.guadan.chedan");
    // The narrow and the wide overload write the same line, so two calls add two matches.
    EXPECT_EQ(TestFiles::Count(monitor, "event 233 CTP.guadan.chedan"), events + 2);

    const std::wstring trade = TerminalPath::InExeDirectory(L"log\\TradeLog.log");
    const int lines = TestFiles::Count(trade, "[TradeLogon]logon.");
    CTradeLog::TradeLog("[TradeLogon]logon.");
    EXPECT_EQ(TestFiles::Count(trade, "[TradeLogon]logon."), lines + 1);
}

// The terminal's text font (the login box's default text, the soft keyboard's keys) grows with the windows it is
// drawn in: the user's own percentage only on a scaled system.
TEST(TerminalSettingsTest, TextFontAtTheWindowsPercentage) {
    struct Case {
        int system, user, mode, height;
    };
    // The height is 12 times the percentage in force: 150% gives 18 and a user's 125% gives 15. In
    // the last row the system is at 100%, so the user's 150% is ignored and 12 remains. Negative
    // heights in a LOGFONT measure the characters without internal leading.
    const Case cases[] = {{100, 100, DPI_MODE_SYSTEM, -12},
                          {150, 100, DPI_MODE_SYSTEM, -18},
                          {150, 125, DPI_MODE_USER, -15},
                          {100, 150, DPI_MODE_USER, -12}};
    ColorConfig* colours = ColorConfig::GetInstance();
    const int skin = colours->GetClientSkinColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "% user " << c.user << "% mode " << c.mode);
        const ScopedDpi dpi(c.system, c.user, c.mode);
        // Setting the skin builds the fonts anew, even for the same skin, so it has to follow the
        // change of dpi in each pass.
        colours->SetClientSkinColorNotSave(skin);
        ASSERT_NE(GlobalConfig::g_pFontText, nullptr);
        LOGFONTW font = {};
        ASSERT_NE(GetObjectW(GlobalConfig::g_pFontText->GetSafeHandle(), sizeof font, &font), 0);
        EXPECT_EQ(font.lfHeight, c.height);
    }
    // The last simulated dpi has ended with the loop, so this builds the fonts for the real one
    // again.
    colours->SetClientSkinColorNotSave(skin);
}

TEST(TerminalSettingsTest, SkinColourStoredAndForTheRunOnly) {
    ColorConfig* colours = ColorConfig::GetInstance();
    const int stored = colours->GetClientSkinColor();
    EXPECT_EQ(stored, 1) << "the shipped setting";
    EXPECT_EQ(colours->GetClientSkinFont(), 1);

    colours->SetClientSkinColorNotSave(2);
    EXPECT_EQ(colours->GetClientSkinColor(), 2);
    EXPECT_EQ(ColorStyle::GetInstance()->GetSkin(), 2);
    EXPECT_EQ(GlobalConfig::g_ClrGridItemBkNormal, RGB(255, 255, 255));
    ASSERT_NE(GlobalConfig::g_pFontText, nullptr);
    EXPECT_NE(GlobalConfig::g_pFontText->GetSafeHandle(), nullptr);
    // Reload reads the stored setting again, so a return to the old colour shows that the change
    // was never written.
    colours->Reload();
    EXPECT_EQ(colours->GetClientSkinColor(), stored) << "not saved";

    colours->SetClientSkinColorNotSave(3);
    // The setting itself may be 3, but the style maps it to skin 1, whose grid background is
    // checked next.
    EXPECT_EQ(ColorStyle::GetInstance()->GetSkin(), 1) << "skin 3 shows the dark skin";
    EXPECT_EQ(GlobalConfig::g_ClrGridItemBkNormal, RGB(25, 25, 25));

    // This setter does store the colour, so it survives the reload. The old value must be written
    // back afterwards, or the next run would fail its check for the shipped setting.
    colours->SetClientSkinColor(2);
    colours->Reload();
    EXPECT_EQ(colours->GetClientSkinColor(), 2);
    colours->SetClientSkinColor(stored);
    // A COLORREF keeps red in the lowest byte, so RGB(0x12, 0x34, 0x56) is 0x00563412. The
    // conversion swaps red and blue and puts the alpha value on top, giving 0xFF123456.
    EXPECT_EQ(GlobalConfig::RGB2ARGB(RGB(0x12, 0x34, 0x56), 255), 0xFF123456u);
    EXPECT_EQ(GlobalConfig::RGB2ARGB(RGB(0xFD, 0x6B, 0x3A), 0x80), 0x80FD6B3Au);

    // The user's answer is read first and put back at the end; both values are tried, so the test
    // works from either starting state.
    const bool agreed = CCommonConfig::IsConfirmRiskByUser();
    CCommonConfig::SetConfirmRiskByUser(true);
    EXPECT_TRUE(CCommonConfig::IsConfirmRiskByUser());
    CCommonConfig::SetConfirmRiskByUser(false);
    EXPECT_FALSE(CCommonConfig::IsConfirmRiskByUser());
    CCommonConfig::SetConfirmRiskByUser(agreed);
}

TEST(TradeModuleTest, CurrentUser) {
    // Expects that nobody is logged on yet, so any earlier test that sets a user must clear it
    // again, as this one does.
    EXPECT_EQ(TradeModule::User(nullptr), nullptr);
    TradeModule::SetUser({L"880001", L"880001", L""});
    ASSERT_NE(TradeModule::User(nullptr), nullptr);
    // A null account asks for whoever is current, while a given account must match the current
    // one, otherwise the result is null.
    EXPECT_EQ(TradeModule::User(nullptr)->strAccount, L"880001");
    EXPECT_NE(TradeModule::User(L"880001"), nullptr);
    EXPECT_EQ(TradeModule::User(L"someone else"), nullptr);
    TradeModule::ClearUser();
    EXPECT_EQ(TradeModule::User(nullptr), nullptr);
}

} // namespace
