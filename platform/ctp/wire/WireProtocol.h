#pragma once

#include <cstddef>
#include <cstdint>

namespace ctp::wire {

// The constants of our own CTP wire protocol (see PROTOCOL.md).
inline constexpr std::uint32_t kMagic = 0x57505443; // "CTPW" in little-endian bytes
inline constexpr std::uint16_t kVersion = 1;

inline constexpr std::size_t kErrorMsgSize = 81;
// length (4), kind (2), flags (2), request id (4), error id (4), error message (81)
inline constexpr std::size_t kHeaderSize = 4 + 2 + 2 + 4 + 4 + kErrorMsgSize;
// Far above the largest record; a length beyond it is a broken or hostile peer.
inline constexpr std::size_t kMaxFrameSize = 16 * 1024;

inline constexpr std::uint16_t kFlagIsLast = 0x1;
inline constexpr std::uint16_t kFlagHasRecord = 0x2;
inline constexpr std::uint16_t kFlagHasRspInfo = 0x4;
inline constexpr std::uint16_t kKnownFlags = kFlagIsLast | kFlagHasRecord | kFlagHasRspInfo;

// The payloads of the control frames.
inline constexpr std::size_t kHelloPayloadSize = 8;       // magic u32, version u16, side u16
inline constexpr std::size_t kTopicResumePayloadSize = 8; // private resume type i32, public resume type i32

// Which interface a connection serves.
enum class Side : std::uint16_t { Trader = 1, MarketData = 2, Both = 3 };

// Who may send a message.
enum class Sender : std::uint8_t { Client = 1, Front = 2, Either = 3 };

} // namespace ctp::wire
