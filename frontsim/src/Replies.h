#pragma once

#include "AnswerSource.h"
#include "FrameWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace frontsim {

// The frames one piece of work produces, in the order they must arrive: answers for the session that asked, and
// returns for every trading session of an investor (the private flow); an answer of any size goes last, streamed.
class Replies {
public:
    struct Chunk {
        bool toRequester = true;
        std::string investorId; // private flow only
        ctp::wire::FrameWriter frames;
    };

    template <class Record>
    void Answer(ctp::wire::MessageKind kind, const Record* record, int requestId, bool isLast,
                const CThostFtdcRspInfoField* rspInfo = nullptr) {
        Target(true, {}).Append(kind, record, requestId, isLast, rspInfo);
    }
    // A record known only by its kind, as a request carried it.
    void AnswerRecord(ctp::wire::MessageKind kind, ctp::RecordKind recordKind, const void* record, int requestId,
                      const CThostFtdcRspInfoField* rspInfo) {
        Target(true, {}).Append(kind, recordKind, record, requestId, true, rspInfo);
    }
    void AnswerError(ctp::wire::MessageKind kind, const CThostFtdcRspInfoField& rspInfo, int requestId) {
        Target(true, {}).AppendRspError(kind, &rspInfo, requestId, true);
    }
    template <class Record>
    void Private(const std::string& investorId, ctp::wire::MessageKind kind, const Record* record,
                 const CThostFtdcRspInfoField* rspInfo = nullptr) {
        Target(false, investorId).Append(kind, record, 0, true, rspInfo);
    }

    // The rest of the requester's answer, after every frame above for it, made as the peer takes them.
    void Stream(std::shared_ptr<AnswerSource> rest) { m_rest = std::move(rest); }

    const std::vector<Chunk>& Chunks() const { return m_chunks; }
    const std::shared_ptr<AnswerSource>& StreamedRest() const { return m_rest; }

private:
    ctp::wire::FrameWriter& Target(bool toRequester, const std::string& investorId);

    std::vector<Chunk> m_chunks;
    std::shared_ptr<AnswerSource> m_rest;
};

} // namespace frontsim
