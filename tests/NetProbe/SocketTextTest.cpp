#include "GracefulClose.h"
#include "LoopbackServer.h"
#include "SocketText.h"

#include <ws2tcpip.h>

#include <gtest/gtest.h>

namespace {

TEST(WinsockErrorText, FramesTheTableTextWithPrefixAndCode) {
    struct Case {
        std::string prefix;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"", 10061, ": Connection refused (10061)"},
        {"", 12345, ": unknown error (12345)"},
        {"", 11004, ": No host data of that type was found (11004)"},
        {"connect", 10004, "connect: Interrupted system call (10004)"},
        {"", 10000, ": unknown error (10000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "prefix " << c.prefix << " code " << c.code << " text " << c.text);
        EXPECT_EQ(WinsockErrorText(c.prefix, c.code), c.text);
    }
    EXPECT_EQ(WinsockErrorText(std::string(300, 'p'), 10061).size(), 255u);
}

TEST(WinsockErrorText, CodeZeroTakesTheThreadsLastError) {
    WSASetLastError(10060);
    EXPECT_EQ(WinsockErrorText("", 0), ": Connection timed out (10060)");
}

TEST(NumericAddressText, WritesBothFamiliesAndNothingElse) {
    const WinsockForTest winsock;
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(0x7F000001);
    EXPECT_EQ(NumericAddressText(reinterpret_cast<sockaddr*>(&v4), sizeof v4), "127.0.0.1");
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_addr.s6_addr[15] = 1;
    EXPECT_EQ(NumericAddressText(reinterpret_cast<sockaddr*>(&v6), sizeof v6), "::1");
    sockaddr other{};
    other.sa_family = AF_UNSPEC;
    EXPECT_EQ(NumericAddressText(&other, sizeof other), "");
}

TEST(GracefulClose, ClosesTheSocketOnEveryPath) {
    const WinsockForTest winsock;
    struct Case {
        const char* what;
        std::string answer;
        bool clean;
    };
    const Case cases[] = {
        {"the peer talks, then closes", "unexpected", true},
        {"the peer resets", LoopbackServer::kReset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server({c.answer});
        const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<u_short>(server.Port()));
        ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        send(socket, "\r\n\r\n", 4, 0);
        if (c.clean) {
            // The server talks once it has the request: its bytes come before the shutdown.
            char first = 0;
            ASSERT_EQ(recv(socket, &first, 1, MSG_PEEK), 1);
        }
        EXPECT_EQ(GracefulClose(socket), c.clean);
        EXPECT_EQ(closesocket(socket), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    }
}

} // namespace
