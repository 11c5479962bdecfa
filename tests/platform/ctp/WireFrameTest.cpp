/*
 * Checks the message table and the framing between the two ends of a connection by writing frames
 * with FrameWriter and reading them back with FrameReader. A reader is built for one interface and
 * one sending end; bytes go in through Feed in pieces of whatever size, and Next is called until
 * it stops answering Frame. NeedMore means that the bytes so far are acceptable but incomplete,
 * while Bad is final for that reader, so the tests that expect Bad take a fresh reader for each
 * input. The last test feeds damaged and random bytes and holds each accepted frame to the size
 * its kind allows.
 */
#include "ErrorRecord.h"
#include "FrameReader.h"
#include "FrameWriter.h"
#include "OrderRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>

using namespace ctp::wire;

namespace {

using Result = FrameReader::Result;

CThostFtdcOrderField SampleOrder() {
    return OrderRecord().Instrument("rb2405").Key(1, 7, "17").Price(3512.0).Volume(3, 0);
}

// Feeds bytes to a fresh client-side trader reader and answers the first result and the frame.
Result ReadOne(std::span<const std::uint8_t> bytes, Frame& frame, std::string& error) {
    FrameReader reader(Side::Trader, Sender::Front);
    reader.Feed(bytes);
    const Result result = reader.Next(frame);
    error = reader.Error();
    return result;
}

// Copies the writer's bytes into a vector of their own, so that they can be returned from a scope
// where the writer itself ends, as the unchecked helper below does.
std::vector<std::uint8_t> Bytes(const FrameWriter& writer) {
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

} // namespace

TEST(WireMessages, EveryKindIsDescribedOnceWithItsRecord) {
    std::set<std::string> names[2];
    int described = 0;
    // The counter is wider than the 16-bit kind on purpose: a std::uint16_t would wrap from 0xFFFF
    // to 0 and the loop would not end.
    for (unsigned kind = 0; kind < 0x10000; ++kind) {
        const MessageInfo* info = FindMessage(static_cast<std::uint16_t>(kind));
        if (!info) {
            continue;
        }
        ++described;
        EXPECT_EQ(static_cast<unsigned>(info->kind), kind);
        // Names have to be unique within an interface only, so a trader and a market-data message
        // may share one. Whatever is not market data is counted in set 0.
        const int side = info->side == Side::MarketData ? 1 : 0;
        EXPECT_TRUE(names[side].insert(info->name).second) << info->name;
        // Compared as two booleans, so it fails both ways: a message that needs a record but names
        // none, and a control or error message that names one.
        const bool needsRecord = info->form != MessageForm::Control && info->form != MessageForm::ResponseError;
        EXPECT_EQ(info->record != ctp::RecordKind::None, needsRecord) << info->name;
    }
    // 4 control messages, 89 trader requests, 127 trader callbacks, 7 market-data requests, 10 market-data callbacks.
    EXPECT_EQ(described, 4 + 89 + 127 + 7 + 10);
    EXPECT_EQ(FindMessage(MessageKind::TdReqOrderInsert)->record, ctp::RecordKind::InputOrder);
    EXPECT_EQ(FindMessage(MessageKind::TdOnRtnTradingNotice)->record, ctp::RecordKind::TradingNoticeInfo);
    EXPECT_EQ(FindMessage(MessageKind::TdOnErrRtnOrderAction)->record, ctp::RecordKind::OrderAction);
    EXPECT_EQ(FindMessage(MessageKind::MdSubscribeMarketData)->form, MessageForm::Codes);
}

TEST(WireFrames, FramesSurviveTheWriterAndTheReader) {
    const CThostFtdcOrderField order = SampleOrder();
    const CThostFtdcRspInfoField info = ErrorRecord(31, "资金不足");
    FrameWriter writer;
    ASSERT_TRUE(writer.Append(MessageKind::TdOnRspQryOrder, &order, 42, false, &info));
    // The second frame of request 42 ends the answer without a record. The type is spelled out
    // because a bare nullptr gives the template nothing to deduce it from.
    ASSERT_TRUE(writer.Append<CThostFtdcOrderField>(MessageKind::TdOnRspQryOrder, nullptr, 42, true));
    ASSERT_TRUE(writer.AppendRspError(MessageKind::TdOnRspError, &info, 7, true));
    writer.AppendHeartbeat();
    // A record of another type than the kind carries is refused.
    EXPECT_FALSE(writer.Append(MessageKind::TdOnRtnOrder, &info));

    // Byte by byte, so every frame is found across arbitrary cuts.
    FrameReader reader(Side::Trader, Sender::Front);
    std::vector<Frame> frames;
    for (std::uint8_t byte : writer.Bytes()) {
        // The span points at the loop's own copy of the byte, which is gone after this round, so
        // Feed has to take the byte in and cannot keep the span.
        reader.Feed({&byte, 1});
        Frame frame;
        // Drains the reader after each byte. The loop ends on NeedMore and on Bad alike, which is
        // why IsBad is asked once everything has been fed.
        while (reader.Next(frame) == Result::Frame) {
            frames.push_back(frame);
        }
    }
    ASSERT_FALSE(reader.IsBad()) << reader.Error();
    // Four and not five: the refused append must not have left any bytes behind. The frames are
    // decoded only now, so a Frame has to stay readable after later Feed and Next calls.
    ASSERT_EQ(frames.size(), 4u);

    CThostFtdcOrderField decoded = {};
    CThostFtdcRspInfoField decodedInfo = {};
    EXPECT_EQ(frames[0].kind, MessageKind::TdOnRspQryOrder);
    EXPECT_EQ(frames[0].requestId, 42);
    EXPECT_FALSE(frames[0].IsLast());
    ASSERT_TRUE(frames[0].GetRecord(decoded));
    // Stricter than comparing fields: the bytes behind the terminator of a character array have to
    // survive as well.
    EXPECT_EQ(std::memcmp(&decoded, &order, sizeof order), 0);
    ASSERT_TRUE(frames[0].GetRspInfo(decodedInfo));
    EXPECT_EQ(decodedInfo.ErrorID, 31);
    EXPECT_STREQ(decodedInfo.ErrorMsg, "资金不足");

    EXPECT_TRUE(frames[1].IsLast());
    // The reused output still holds the order from frame 0, so only the returned value tells that
    // this frame has no record.
    EXPECT_FALSE(frames[1].GetRecord(decoded));
    EXPECT_FALSE(frames[1].GetRspInfo(decodedInfo));

    EXPECT_EQ(frames[2].kind, MessageKind::TdOnRspError);
    EXPECT_TRUE(frames[2].GetRspInfo(decodedInfo));
    EXPECT_EQ(frames[3].kind, MessageKind::Heartbeat);
    CThostFtdcTradeField trade;
    // Frame 0 does carry a record, so the refusal comes from the type asked for: an order is not
    // handed out as a trade.
    EXPECT_FALSE(frames[0].GetRecord(trade));
}

TEST(WireFrames, ControlFramesCarryHandshakeAndResumeTypes) {
    FrameWriter writer;
    writer.AppendHello(Side::MarketData);
    writer.AppendTopicResume(2, 1);
    // The receiving end of a front: it accepts what a client sends. The hello names the
    // market-data side although this reader is a trader one, and it is still delivered, so
    // comparing the sides is left to whoever reads the hello.
    FrameReader reader(Side::Trader, Sender::Client);
    reader.Feed(writer.Bytes());
    Frame hello;
    Frame resume;
    ASSERT_EQ(reader.Next(hello), Result::Frame);
    ASSERT_EQ(reader.Next(resume), Result::Frame);
    EXPECT_EQ(ReadHello(hello).magic, kMagic);
    EXPECT_EQ(ReadHello(hello).version, kVersion);
    EXPECT_EQ(ReadHello(hello).side, static_cast<std::uint16_t>(Side::MarketData));
    // Two different values, so that swapping the private and the public type would show.
    EXPECT_EQ(ReadTopicResume(resume).privateResumeType, 2);
    EXPECT_EQ(ReadTopicResume(resume).publicResumeType, 1);
    Frame none;
    EXPECT_EQ(reader.Next(none), Result::NeedMore);
}

TEST(WireFrames, MalformedFramesMakeTheReaderBad) {
    const CThostFtdcOrderField order = SampleOrder();
    const std::size_t orderSize = ctp::WireSize(ctp::RecordKind::Order);
    const std::vector<std::uint8_t> orderBytes(orderSize, 0);
    const auto onRtnOrder = static_cast<std::uint16_t>(MessageKind::TdOnRtnOrder);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Writes the header fields as given, so the stated length can disagree with the payload that
    // follows. The checked Append calls cannot produce such frames.
    auto unchecked = [](std::uint32_t length, std::uint16_t kind, std::uint16_t flags,
                        std::span<const std::uint8_t> payload) {
        FrameWriter writer;
        writer.AppendUnchecked(length, kind, flags, payload);
        return Bytes(writer);
    };
    FrameWriter md;
    // A sound frame in itself; it is wrong only for a trader reader. The cast gives the null
    // pointer the record type that Append needs. The request below is built the same way and is
    // wrong only because the front sends it.
    md.Append(MessageKind::MdOnRtnDepthMarketData, static_cast<const CThostFtdcDepthMarketDataField*>(nullptr));
    FrameWriter request;
    request.Append(MessageKind::TdReqOrderInsert, static_cast<const CThostFtdcInputOrderField*>(nullptr));
    FrameWriter rspInfoOnReturn;
    CThostFtdcRspInfoField info = {};
    // The writer lets a result record through on a return message, so the reader has to be the one
    // that refuses it.
    rspInfoOnReturn.Append(MessageKind::TdOnRtnOrder, &order, 0, true, &info);
    // In little-endian order this is 0x7FFFFFFF, or 2147483647. Nothing follows these four bytes,
    // so the reader has to refuse the length by itself instead of waiting for about 2 GB.
    const std::vector<std::uint8_t> hugeLength = {0xFF, 0xFF, 0xFF, 0x7F};

    // A stated length includes the header, so a frame without payload has length kHeaderSize and
    // an order frame kHeaderSize + orderSize. The expected text pins which check refused the
    // frame; a case that turns bad for another reason fails.
    const std::vector<Case> cases = {
        {"length below the header", unchecked(kHeaderSize - 1, onRtnOrder, kFlagIsLast, {}),
         "frame length out of bounds"},
        {"oversized length", hugeLength, "frame length out of bounds"},
        {"length just over the limit", unchecked(kMaxFrameSize + 1, onRtnOrder, 0, {}), "frame length out of bounds"},
        {"unknown kind", unchecked(kHeaderSize, 250, kFlagIsLast, {}), "unknown message kind"},
        {"kind zero", unchecked(kHeaderSize, 0, kFlagIsLast, {}), "unknown message kind"},
        {"record one byte short",
         unchecked(static_cast<std::uint32_t>(kHeaderSize + orderSize - 1), onRtnOrder, kFlagHasRecord,
                   std::span(orderBytes).first(orderSize - 1)),
         "record size does not match the message"},
        {"payload without the record flag",
         unchecked(static_cast<std::uint32_t>(kHeaderSize + orderSize), onRtnOrder, 0, orderBytes),
         "payload without a record"},
        {"unknown flags", unchecked(kHeaderSize, onRtnOrder, 0x80, {}), "unknown flags"},
        {"market data on a trader connection", Bytes(md), "message of the other interface"},
        {"request sent by the front", Bytes(request), "message from the wrong end"},
        {"result record on a return", Bytes(rspInfoOnReturn), "result record on a message without one"},
        {"record on OnRspError",
         unchecked(static_cast<std::uint32_t>(kHeaderSize + 4), static_cast<std::uint16_t>(MessageKind::TdOnRspError),
                   kFlagHasRecord, std::span(orderBytes).first(4)),
         "record on a message without one"},
        {"heartbeat with a payload",
         unchecked(kHeaderSize + 1, static_cast<std::uint16_t>(MessageKind::Heartbeat), 0,
                   std::span(orderBytes).first(1)),
         "control payload of the wrong size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        std::string error;
        EXPECT_EQ(ReadOne(c.bytes, frame, error), Result::Bad);
        EXPECT_EQ(error, c.error);
    }

    // A reader that went bad stays bad, even for good frames fed later.
    FrameReader reader(Side::Trader, Sender::Front);
    reader.Feed(hugeLength);
    Frame frame;
    EXPECT_EQ(reader.Next(frame), Result::Bad);
    FrameWriter good;
    good.AppendHeartbeat();
    reader.Feed(good.Bytes());
    EXPECT_EQ(reader.Next(frame), Result::Bad);
}

TEST(WireFrames, TruncatedFramesWaitForTheRest) {
    FrameWriter writer;
    const CThostFtdcOrderField order = SampleOrder();
    writer.Append(MessageKind::TdOnRtnOrder, &order);
    const auto bytes = Bytes(writer);
    // Cuts inside the length field, right after it, right after the header and one byte before the
    // end. With the whole header present the kind and flags are already known to be good, so a
    // missing payload must still give NeedMore and not Bad.
    for (std::size_t cut : {std::size_t{1}, std::size_t{3}, std::size_t{4}, kHeaderSize, bytes.size() - 1}) {
        SCOPED_TRACE(::testing::Message() << "cut " << cut);
        Frame frame;
        std::string error;
        EXPECT_EQ(ReadOne(std::span(bytes).first(cut), frame, error), Result::NeedMore) << cut;
    }
}

TEST(WireFrames, GeneratedGarbageNeverYieldsAFrameOfTheWrongSize) {
    // Mutations of valid frames and plain random bytes: the reader may accept a frame only when it is whole and of
    // the size its kind requires, and never reads outside what it was fed.
    std::mt19937 random(20240102);
    FrameWriter valid;
    const CThostFtdcOrderField order = SampleOrder();
    valid.Append(MessageKind::TdOnRtnOrder, &order);
    valid.AppendHeartbeat();
    CThostFtdcRspInfoField info = {};
    valid.AppendRspError(MessageKind::TdOnRspError, &info, 3, true);
    const auto base = Bytes(valid);
    int bad = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes;
        // Every fourth round, 5000 in all, is pure noise of 0 to 299 bytes. The others start from
        // three valid frames, which gets them past the first checks more often.
        if (round % 4 == 0) {
            bytes.resize(random() % 300);
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(random());
            }
        } else {
            bytes = base;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
            }
            // Cuts to any length from 0 up to the full size; the + 1 keeps the uncut case
            // possible.
            bytes.resize(random() % (bytes.size() + 1));
        }
        FrameReader reader(Side::Trader, Sender::Front);
        reader.Feed(bytes);
        Frame frame;
        Result result;
        std::size_t consumed = 0;
        while ((result = reader.Next(frame)) == Result::Frame) {
            const MessageInfo* message = FindMessage(frame.kind);
            ASSERT_NE(message, nullptr);
            // With a record the payload is exactly that record. For control frames the size is
            // compared with itself, so nothing is checked here. Otherwise the payload has to be
            // empty, also for an error message, whose result record is not part of payload.
            const std::size_t expected = frame.HasRecord()                       ? ctp::WireSize(message->record)
                                         : message->form == MessageForm::Control ? frame.payload.size()
                                                                                 : 0;
            ASSERT_EQ(frame.payload.size(), expected);
            // Leaves out a result record, so the sum is at most what the reader has really used
            // up; it still must not exceed what was fed.
            consumed += kHeaderSize + frame.payload.size();
            ASSERT_LE(consumed, bytes.size());
        }
        bad += result == Result::Bad;
    }
    // Keeps the test from passing idly: more than a tenth of the 20000 rounds must have been
    // refused.
    EXPECT_GT(bad, 2000);
}
