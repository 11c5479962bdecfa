/*
 * Runs the manager's connection code against server lists made for each test: which front is
 * picked, how the choice is remembered, and what connecting and releasing do to the trader and
 * market-data sessions. Servers writes an ini file and loads it into the process-wide server
 * manager, SaveIndex plants a saved choice, and the test then reads the manager's front addresses,
 * the selection file or the trace. A trader connect continues on a thread of its own, so tests
 * wait for its Join block before they compare traces. The server list and the selection file
 * outlive a test, so TearDown restores both.
 */
#include "SessionTesting.h"
#include "TraceCapture.h"

#include "CTradeServerManager.h"
#include "CTraderApi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

std::wstring ExeDirectory() {
    wchar_t path[MAX_PATH] = {};
    // A null module means the running executable, so the result does not depend on the current
    // directory.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\'));
}

std::wstring SelectFile() {
    return ExeDirectory() + L"\\config\\CtpServerSelect.ini";
}

// The trace without the handler's lines for a failed connection: nothing listens on the test's ports, and whether
// the library gives up before the Join is a matter of timing. Those callbacks come on the client's own thread, so their
// lines may fall between the lines of a block the test writes.
std::string WithoutDisconnects(const std::string& text) {
    // Whole lines are compared, line ends included. A disconnect with another reason keeps its
    // nReason line and so still shows up in a comparison.
    static const std::set<std::string> disconnect = {"<OnFrontDisconnected>\r\n", "\tnReason = 4097\r\n",
                                                     "</OnFrontDisconnected>\r\n"};
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        // For a last line without a line end, find returns npos; the min turns that into the last
        // index, and adding 1 gives the size, which ends the loop. With "ab\ncd", next is 3 and
        // then 5. The size is never zero here, so subtracting 1 cannot wrap.
        const size_t next = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string line = text.substr(at, next - at);
        if (disconnect.count(line) == 0) {
            kept += line;
        }
        at = next;
    }
    return kept;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after a hit, so overlapping hits would count as well.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Server lists of the test's own on loopback ports that nothing listens on; the selection file of the program's
// directory is the test's for the time it runs.
class FrontsTest : public TraceCapture {
protected:
    void SetUp() override {
        TraceCapture::SetUp();
        // Has to be read before the file is deleted on the next line, since TearDown restores the
        // file from these bytes.
        m_savedSelection = ReadFileBytes(WideToGbk(SelectFile()));
        DeleteFileW(SelectFile().c_str());
    }
    void TearDown() override {
        // Releasing writes to the trace, so it happens before the base class ends the capture. A
        // test that has already released its sessions loses nothing by a second release.
        m_manager.ReleaseTraderApi();
        m_manager.ReleaseMdApi();
        DeleteFileW(SelectFile().c_str());
        // If nothing was read at the start, no file is left behind, so the next start again finds
        // no saved index.
        if (!m_savedSelection.empty()) {
            std::ofstream(WideToGbk(SelectFile()), std::ios::binary) << m_savedSelection;
        }
        // The singleton still holds the loopback list, and later tests in the process would
        // otherwise go on using it.
        CTradeServerManager::GetInstance()->Load(ExeDirectory() + L"\\config\\TradeServers.ini");
        DeleteFileA(m_serversFile.c_str());
        TraceCapture::TearDown();
    }

    // Trading front i listens on port 100 + i, market-data front i on port 200 + i.
    void Servers(const std::vector<std::string>& tradeNames, size_t marketCount) {
        m_serversFile = TempPath("servers_");
        std::ofstream ini(m_serversFile, std::ios::binary);
        ini << "[Broker]\nBrokerID=4321\n[Trade]\nCount=" << tradeNames.size() << "\n";
        for (size_t i = 0; i < tradeNames.size(); ++i) {
            ini << "Name" << i << "=" << tradeNames[i] << "\nHost" << i << "=127.0.0.1\nPort" << i << "=" << 100 + i
                << "\n";
        }
        ini << "[Market]\nCount=" << marketCount << "\n";
        for (size_t i = 0; i < marketCount; ++i) {
            ini << "Name" << i << "=md\nHost" << i << "=127.0.0.1\nPort" << i << "=" << 200 + i << "\n";
        }
        // Closed by hand because Load reads the file on the next line, while the stream's buffer
        // would otherwise be flushed only at the end of the function.
        ini.close();
        ASSERT_TRUE(CTradeServerManager::GetInstance()->Load(GbkToWide(m_serversFile).GetString()));
    }

    // Takes text, not a number, so that a test can plant values such as 7abc.
    static void SaveIndex(const wchar_t* text) {
        WritePrivateProfileStringW(L"Config", L"Index", text, SelectFile().c_str());
    }

    // An absent file or key yields the default, so an empty result means that nothing has been
    // saved.
    static std::wstring SavedIndex() {
        wchar_t text[100] = {};
        GetPrivateProfileStringW(L"Config", L"Index", L"", text, 100, SelectFile().c_str());
        return text;
    }

    // Each join thread writes its Join block before it waits; the block is in the file once the thread waits.
    void WaitForJoins(size_t count) {
        // Polls for at least ten seconds, 1000 times 10 ms, before the assertion below reports the
        // failure. The count covers the whole trace, so after a second connect a test has to wait
        // for 2.
        for (int i = 0; i < 1000 && CountOf(Written(), "</Join>\r\n") < count; ++i) {
            Sleep(10);
        }
        ASSERT_EQ(CountOf(Written(), "</Join>\r\n"), count);
    }

    ManagerProbe m_manager;
    std::string m_savedSelection;
    std::string m_serversFile;
};

const char kFullNetwork[] = "KorvCTP-全网";

TEST_F(FrontsTest, WithoutASavedIndexOneOfTheFullNetworkFrontsIsPicked) {
    // Fronts 1, 4 and 5 carry the exact name. Front 3 has a 2 behind it and must not be picked, so
    // the name is matched whole and not by its beginning.
    Servers({"KorvCTP-电信", kFullNetwork, "KorvCTP-联通", "KorvCTP-全网2", kFullNetwork, kFullNetwork}, 6);
    const int index = m_manager.GetServerIndex();
    EXPECT_TRUE(index == 1 || index == 4 || index == 5) << index;
    // The draw is made once and then kept in memory, but it is not written to the file as a user's
    // choice would be.
    EXPECT_EQ(m_manager.GetServerIndex(), index);
    EXPECT_EQ(SavedIndex(), L"");

    std::set<int> picked;
    // If the three fronts are about equally likely, the chance that 300 draws miss one of them is
    // below 10 to the power of -50.
    for (int i = 0; i < 300; ++i) {
        picked.insert(m_manager.PickDefaultFront());
    }
    EXPECT_EQ(picked, (std::set<int>{1, 4, 5}));
}

TEST_F(FrontsTest, WithoutAFullNetworkFrontTheFirstIsPicked) {
    Servers({"KorvCTP-电信", "KorvCTP-联通"}, 2);
    EXPECT_EQ(m_manager.GetServerIndex(), 0);
}

struct SavedCase {
    const wchar_t* saved;
    int index;
};

// FrontsTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SavedIndexTest : public FrontsTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedIndexTest, IsReadAsALeadingDecimalNumber) {
    Servers({kFullNetwork, kFullNetwork, kFullNetwork}, 3);
    SaveIndex(GetParam().saved);
    EXPECT_EQ(m_manager.GetServerIndex(), GetParam().index);
}

// Leading blanks and a plus sign are skipped, and reading stops at the first character that is not
// a digit. Text without a number gives 0, which is a valid front. The values 7 and 12 lie outside
// the three fronts and come back as they are, because GetServerIndex does not check the range.
INSTANTIATE_TEST_SUITE_P(Texts, SavedIndexTest,
                         ::testing::Values(SavedCase{L"2", 2}, SavedCase{L"7abc", 7}, SavedCase{L" 12", 12},
                                           SavedCase{L"+1", 1}, SavedCase{L"abc", 0}, SavedCase{L"-2", -2}));

// A negative index does not count as a choice made, so the file is read again. Once 1 has been
// read it stays in memory, and the 0 saved later goes unnoticed.
TEST_F(FrontsTest, ANegativeSavedIndexIsReadAgainAtEveryCall) {
    Servers({kFullNetwork, kFullNetwork}, 2);
    SaveIndex(L"-2");
    EXPECT_EQ(m_manager.GetServerIndex(), -2);
    SaveIndex(L"1");
    EXPECT_EQ(m_manager.GetServerIndex(), 1);
    SaveIndex(L"0");
    EXPECT_EQ(m_manager.GetServerIndex(), 1);
}

// Each list is checked on its own: index 2 exists among the three trading fronts and gives port
// 102, while the single market-data front gives port 200.
TEST_F(FrontsTest, ConnectsFallBackToTheFirstEntryOfAShorterList) {
    Servers({kFullNetwork, kFullNetwork, kFullNetwork}, 1);
    SaveIndex(L"2");
    m_manager.ConnectMd();
    m_manager.ConnectTrade();
    EXPECT_EQ(m_manager.m_strTradeFront, "tcp://127.0.0.1:102");
    EXPECT_EQ(m_manager.m_strMdFront, "tcp://127.0.0.1:200");
    // One block is awaited after two connects because the market-data connect writes none to the
    // trace.
    WaitForJoins(1);
}

TEST_F(FrontsTest, ASavedIndexOutsideBothListsUsesTheirFirstEntries) {
    Servers({kFullNetwork, kFullNetwork}, 2);
    SaveIndex(L"-1");
    m_manager.ConnectMd();
    m_manager.ConnectTrade();
    EXPECT_EQ(m_manager.m_strTradeFront, "tcp://127.0.0.1:100");
    EXPECT_EQ(m_manager.m_strMdFront, "tcp://127.0.0.1:200");
    // The fallback applies to the connection only and does not correct the saved value.
    EXPECT_EQ(SavedIndex(), L"-1");
    WaitForJoins(1);
}

TEST_F(FrontsTest, SelectingAServerRemembersItInMemoryAndInTheFile) {
    Servers({kFullNetwork, kFullNetwork, kFullNetwork}, 2);
    SaveIndex(L"0");
    // With three fronts, 3 is the first index out of range. A refused call leaves the address, the
    // index in memory and the file as they were; -1 in m_nServerIndex means that none is chosen
    // yet.
    EXPECT_FALSE(m_manager.SelectServer(3));
    EXPECT_EQ(m_manager.m_strTradeFront, "");
    EXPECT_EQ(m_manager.m_nServerIndex, -1);
    EXPECT_EQ(SavedIndex(), L"0");

    EXPECT_TRUE(m_manager.SelectServer(1));
    EXPECT_EQ(m_manager.GetServerIndex(), 1);
    EXPECT_EQ(m_manager.m_strTradeFront, "tcp://127.0.0.1:101");
    EXPECT_EQ(m_manager.m_strMdFront, "tcp://127.0.0.1:201");
    EXPECT_EQ(SavedIndex(), L"1");

    // The trading list alone decides whether an index is valid. Only two market-data fronts exist,
    // so that side falls back to port 200.
    EXPECT_TRUE(m_manager.SelectServer(2));
    EXPECT_EQ(m_manager.m_strTradeFront, "tcp://127.0.0.1:102");
    EXPECT_EQ(m_manager.m_strMdFront, "tcp://127.0.0.1:200");
    EXPECT_EQ(SavedIndex(), L"2");
    // Selecting sets addresses but opens no session, so nothing is traced.
    EXPECT_TRUE(Written().empty());
}

TEST_F(FrontsTest, TheBrokerIdComesFromTheServerManager) {
    Servers({kFullNetwork}, 1);
    EXPECT_EQ(m_manager.GetConfigValue("config", "BrokerID"), "4321");
    EXPECT_EQ(m_manager.GetConfigValue("config", "AppID"), "");
    // The section name is compared with regard to case, and what does not match yields an empty
    // string.
    EXPECT_EQ(m_manager.GetConfigValue("Config", "BrokerID"), "");
}

TEST_F(FrontsTest, ConnectingTheTraderRegistersTheHandlerAndStartsTheSession) {
    Servers({kFullNetwork, kFullNetwork}, 2);
    ASSERT_TRUE(m_manager.SelectServer(1));
    EXPECT_EQ(m_manager.GetTraderApi(), nullptr);
    m_manager.ConnectTrade();
    ASSERT_NE(m_manager.GetTraderApi(), nullptr);
    WaitForJoins(1);
    // The handler, the topics and the front are all registered before Init, which starts the
    // connection; registered later, the handler could miss callbacks. Resume type 2 is the
    // library's quick mode, which delivers what is sent after login and replays nothing earlier.
    EXPECT_EQ(WithoutDisconnects(Written()),
              Crlf({"<RegisterSpi>", "</RegisterSpi>", "<SubscribePrivateTopic>", "\tnResumeType [2]",
                    "</SubscribePrivateTopic>", "<SubscribePublicTopic>", "\tnResumeType [2]",
                    "</SubscribePublicTopic>", "<RegisterFront>", "\tpszFrontAddress [tcp://127.0.0.1:101]",
                    "</RegisterFront>", "<Init>", "</Init>", "<Join>", "</Join>"}));
}

TEST_F(FrontsTest, ASecondTraderConnectReleasesTheFirstSession) {
    Servers({kFullNetwork}, 1);
    m_manager.ConnectTrade();
    CTraderApi* first = m_manager.GetTraderApi();
    ASSERT_NE(first, nullptr);
    WaitForJoins(1);
    m_manager.ConnectTrade();
    CTraderApi* second = m_manager.GetTraderApi();
    ASSERT_NE(second, nullptr);
    WaitForJoins(2);
    const std::string written = WithoutDisconnects(Written());
    EXPECT_EQ(CountOf(written, "<Release>\r\n</Release>\r\n"), 1u);
    // The last RegisterSpi belongs to the second session, so the old one is gone before the new
    // one gets its handler. The pointers are not compared, since a new object may lie at the
    // address of the released one.
    EXPECT_LT(written.find("<Release>"), written.rfind("<RegisterSpi>"));
    EXPECT_GT(written.find("<Release>"), written.find("<Init>"));
}

TEST_F(FrontsTest, AfterAReleaseTheManagerHoldsNoTraderAndSendsNothing) {
    Servers({kFullNetwork}, 1);
    m_manager.ConnectTrade();
    WaitForJoins(1);
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    m_manager.ReleaseTraderApi();
    EXPECT_EQ(m_manager.GetTraderApi(), nullptr);
    // The second release finds no trader and does nothing, which the single Release block counted
    // below confirms.
    m_manager.ReleaseTraderApi();
    const size_t before = Written().size();
    m_manager.SendQueryPositions();
    EXPECT_EQ(Written().size(), before);
    // Without a trader the query is neither sent nor dropped; it keeps waiting in the queue.
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_WAITING});
    EXPECT_EQ(CountOf(Written(), "<Release>"), 1u);

    m_manager.ConnectTrade();
    EXPECT_NE(m_manager.GetTraderApi(), nullptr);
    WaitForJoins(2);
}

TEST_F(FrontsTest, MarketDataConnectsReplaceAndReleaseTheirSession) {
    Servers({kFullNetwork}, 1);
    EXPECT_EQ(m_manager.GetMdApi(), nullptr);
    CThostFtdcMdApi* first = m_manager.ConnectMd();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_manager.GetMdApi(), first);
    CThostFtdcMdApi* second = m_manager.ConnectMd();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_manager.GetMdApi(), second);
    m_manager.ReleaseMdApi();
    EXPECT_EQ(m_manager.GetMdApi(), nullptr);
    // Market-data calls are not traced; only the handler's own lines of a failed connection may show.
    std::string written = Written();
    const std::string lost = "<OnFrontDisconnected>\r\n\tnReason= = [4097]</OnFrontDisconnected>\r\n";
    // Searches from the start after each erase, because the positions behind the removed block
    // have shifted.
    for (size_t at = written.find(lost); at != std::string::npos; at = written.find(lost)) {
        written.erase(at, lost.size());
    }
    EXPECT_EQ(written, "");
}

} // namespace
