#pragma once

#include "CellSortKeys.h"
#include "TodayRecords.h"
#include "WorkingOrderList.h"

#include "CtpRecords.h"

#include "CStringT.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// An order is one by FrontID, SessionID and OrderRef for the whole day; a trade by exchange, TradeID and direction.
inline bool IsSameTodayRecord(const CThostFtdcOrderField& a, const CThostFtdcOrderField& b) {
    return WorkingOrderList::IsSameOrder(a, b);
}

inline bool IsSameTodayRecord(const CThostFtdcTradeField& a, const CThostFtdcTradeField& b) {
    return std::strncmp(a.ExchangeID, b.ExchangeID, sizeof a.ExchangeID) == 0 &&
           std::strncmp(a.TradeID, b.TradeID, sizeof a.TradeID) == 0 && a.Direction == b.Direction;
}

// The order of a list's rows of today's orders or trades, by the text of one column, and the row of the record the user
// selected. The key of a record is made once per change of the record: an order return moves only its own row, to
// where the key wants it, and leaves it where it was when its key did not change. A new answer is sorted once, from
// the answer itself and off the store's lock, which it takes again only to put the order in place. Equal keys keep the
// order of the answer, so sorting the same rows again, or placing one of them, never moves the others.
// lock() answers the store's records under its lock, for changing the order of the rows (CLockedRef). Texts is made
// afresh for each pass over the records, and texts(record, column) answers the cell text the rows are sorted by;
// Texts::ReadAhead(record, column) asks the processor for the parts of a record that the text will read.
// UI thread only.
template <class Record, class Texts> class TodayRowOrder {
public:
    using Records = TodayRecords<Record>;
    static constexpr std::uint64_t kNoAnswer = std::numeric_limits<std::uint64_t>::max();

    TodayRowOrder() = default;
    TodayRowOrder(const TodayRowOrder&) = delete;
    TodayRowOrder& operator=(const TodayRowOrder&) = delete;

    // Puts the rows in the order of the column's texts, compared in the mode given (DListBase::CompareCellText).
    template <class Lock> void Arrange(Lock lock, int column, int mode, bool ascending);

    // The user's choice: the record of the row (0-based; -1 for none) is the one to follow.
    void Select(const Records& records, int row);
    // The row that shows the selected record, -1 when it is gone; a record gone is no longer selected.
    int SelectedRow(const Records& records);
    bool HasSelection() const { return m_selected.has_value(); }

private:
    // Off the lock the answer is sorted twice at most when other answers keep coming; then under the lock.
    static constexpr int kSortsOffTheLock = 2;
    // A busy day's records lie far apart and mostly outside the cache: the texts ask for the record so far ahead
    // while they make the key of this one, so that the reads overlap rather than wait one after the other.
    static constexpr std::size_t kReadAhead = 48;

    bool Before(std::uint32_t a, std::uint32_t b) const {
        const int sign = m_keys.Compare(a, b);
        return sign != 0 ? (m_ascending ? sign < 0 : sign > 0) : a < b;
    }
    // The answer's slots in the order of their keys, which it leaves in m_keys.
    std::vector<std::uint32_t> SortAnswer(const std::vector<Record>& answer);
    void PlaceChanges(Records& records);

    int m_column = -1;
    int m_mode = 0;
    bool m_ascending = false;
    // The key of each slot of the answer that the rows were sorted from, and how many of its changes are placed.
    CellSortKeys m_keys;
    std::uint64_t m_answer = kNoAnswer;
    std::size_t m_placedChanges = 0;
    // The selected record: where it was, and a copy that finds it in a later answer.
    std::optional<Record> m_selected;
    std::uint64_t m_selectedAnswer = kNoAnswer;
    std::uint32_t m_selectedSlot = 0;
};

template <class Record, class Texts>
template <class Lock>
void TodayRowOrder<Record, Texts>::Arrange(Lock lock, int column, int mode, bool ascending) {
    if (column != m_column || mode != m_mode || ascending != m_ascending) {
        m_column = column;
        m_mode = mode;
        m_ascending = ascending;
        m_answer = kNoAnswer;
    }
    for (int attempt = 0;; ++attempt) {
        typename Records::Answer answer;
        std::uint64_t number = kNoAnswer;
        {
            auto records = lock();
            if (records->AnswerNumber() == m_answer && records->ArrangedBy() == this) {
                PlaceChanges(*records);
                return;
            }
            answer = records->AnswerRecords();
            number = records->AnswerNumber();
            if (attempt == kSortsOffTheLock) {
                records->SetRows(this, SortAnswer(*answer));
                m_answer = number;
                m_placedChanges = 0;
                PlaceChanges(*records);
                return;
            }
        }
        // The answer never changes: its keys and their order need no lock. Another answer that came meanwhile
        // makes them useless, and the next round sorts that one.
        std::vector<std::uint32_t> order = SortAnswer(*answer);
        auto records = lock();
        if (records->AnswerNumber() == number) {
            records->SetRows(this, order);
            m_answer = number;
            m_placedChanges = 0;
            PlaceChanges(*records);
            return;
        }
    }
}

template <class Record, class Texts>
std::vector<std::uint32_t> TodayRowOrder<Record, Texts>::SortAnswer(const std::vector<Record>& answer) {
    Texts texts;
    m_keys.Reset(m_mode, answer.size());
    for (std::size_t at = 0; at < answer.size(); ++at) {
        if (at + kReadAhead < answer.size()) {
            Texts::ReadAhead(answer[at + kReadAhead], m_column);
        }
        m_keys.Add(texts(answer[at], m_column));
    }
    return m_keys.Sorted(m_ascending);
}

template <class Record, class Texts> void TodayRowOrder<Record, Texts>::PlaceChanges(Records& records) {
    const std::vector<std::uint32_t>& changes = records.Changes();
    const std::size_t keyed = m_keys.size();
    m_keys.Resize(records.SlotCount());
    std::vector<std::uint32_t> moving;
    Texts texts;
    for (; m_placedChanges < changes.size(); ++m_placedChanges) {
        const std::uint32_t slot = changes[m_placedChanges];
        // A slot new since the answer has no row of its own yet; one whose key stayed keeps its row.
        if (m_keys.Replace(slot, texts(records.AtSlot(slot), m_column)) || slot >= keyed) {
            moving.push_back(slot);
        }
    }
    if (!moving.empty()) {
        records.PlaceSlots(this, std::move(moving), [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
    }
}

template <class Record, class Texts> void TodayRowOrder<Record, Texts>::Select(const Records& records, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= records.size()) {
        m_selected.reset();
        return;
    }
    m_selected = records[static_cast<std::size_t>(row)];
    m_selectedAnswer = records.AnswerNumber();
    m_selectedSlot = records.SlotOfRow(static_cast<std::size_t>(row));
}

template <class Record, class Texts> int TodayRowOrder<Record, Texts>::SelectedRow(const Records& records) {
    if (!m_selected) {
        return -1;
    }
    // Within one answer the record keeps its slot; a new answer is searched for the record by its key.
    std::size_t row = records.size();
    if (records.AnswerNumber() == m_selectedAnswer) {
        row = records.RowOfSlot(m_selectedSlot);
    } else {
        for (std::size_t at = 0; at < records.size(); ++at) {
            if (IsSameTodayRecord(records[at], *m_selected)) {
                row = at;
                break;
            }
        }
    }
    if (row >= records.size()) {
        m_selected.reset();
        return -1;
    }
    Select(records, static_cast<int>(row));
    return static_cast<int>(row);
}
