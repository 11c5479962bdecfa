#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

class CCtpTradeDataMgr;

// Records read through a list of their slots, in the list's order: the rows of today's orders or trades, or the
// working orders. Valid while the store's lock is held and the store unchanged.
template <class Store> class SlotView {
public:
    using Record = typename Store::Record;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = const Record*;
        using reference = const Record&;

        const_iterator() = default;
        const_iterator(const Store* store, const std::vector<std::uint32_t>* slots, std::size_t at)
            : m_store(store), m_slots(slots), m_at(at) {}
        reference operator*() const { return m_store->AtSlot((*m_slots)[m_at]); }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { return ++m_at, *this; }
        const_iterator operator++(int) { return {m_store, m_slots, m_at++}; }
        const_iterator& operator--() { return --m_at, *this; }
        const_iterator operator--(int) { return {m_store, m_slots, m_at--}; }
        const_iterator& operator+=(difference_type n) { return m_at += static_cast<std::size_t>(n), *this; }
        const_iterator& operator-=(difference_type n) { return m_at -= static_cast<std::size_t>(n), *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.m_at) - static_cast<difference_type>(b.m_at);
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_at <=> b.m_at; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }

    private:
        const Store* m_store = nullptr;
        const std::vector<std::uint32_t>* m_slots = nullptr;
        std::size_t m_at = 0;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SlotView(const Store& store, const std::vector<std::uint32_t>& slots) : m_store(&store), m_slots(&slots) {}

    std::size_t size() const { return m_slots->size(); }
    bool empty() const { return m_slots->empty(); }
    const Record& operator[](std::size_t at) const { return m_store->AtSlot((*m_slots)[at]); }
    std::uint32_t SlotAt(std::size_t at) const { return (*m_slots)[at]; }
    const_iterator begin() const { return {m_store, m_slots, 0}; }
    const_iterator end() const { return {m_store, m_slots, size()}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

private:
    const Store* m_store;
    const std::vector<std::uint32_t>* m_slots;
};

// Today's orders or trades: the records of the last completed answer, those that order returns brought since, and the
// order of the rows that the lists show them in. Each record has a slot until the next answer: slot i below the
// answer's size is the answer's record i (or the later return of that order), the slots beyond it are orders that the
// answer did not hold. The answer itself is shared and never changed, so a list may read it without the store's lock
// to work out the order of its rows, and put that order in place under the lock if no other answer came meanwhile.
// Only the manager changes the records; the lists change the order of the rows.
template <class RecordType> class TodayRecords {
public:
    using Record = RecordType;
    using Answer = std::shared_ptr<const std::vector<Record>>;
    using Rows = SlotView<TodayRecords>;

    TodayRecords() : m_answer(std::make_shared<const std::vector<Record>>()) {}

    // The rows, in the order the lists put them in.
    Rows RowsView() const { return {*this, m_rows}; }
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const Record& operator[](std::size_t row) const { return AtSlot(m_rows[row]); }
    auto begin() const { return RowsView().begin(); }
    auto end() const { return RowsView().end(); }
    auto rbegin() const { return RowsView().rbegin(); }
    auto rend() const { return RowsView().rend(); }

    std::size_t SlotCount() const { return m_rows.size(); }
    const Record& AtSlot(std::size_t slot) const {
        const std::uint32_t returned = slot < m_returnedAt.size() ? m_returnedAt[slot] : 0;
        return returned != 0 ? m_returned[returned - 1] : (*m_answer)[slot];
    }
    // The row that shows the slot; SlotCount() when there is none.
    std::size_t RowOfSlot(std::size_t slot) const {
        return static_cast<std::size_t>(std::find(m_rows.begin(), m_rows.end(), slot) - m_rows.begin());
    }
    std::uint32_t SlotOfRow(std::size_t row) const { return m_rows[row]; }

    // The last completed answer, as the front gave it.
    const Answer& AnswerRecords() const { return m_answer; }
    // Grows by one with every answer and every emptying: slots of another number name other records.
    std::uint64_t AnswerNumber() const { return m_answerNumber; }
    // The slots that order returns changed or added since the answer, in the order they came; a slot that changed
    // twice is named twice.
    const std::vector<std::uint32_t>& Changes() const { return m_changes; }
    // Who put the rows in their order last: null after an answer, as the rows then stand as the front answered.
    const void* ArrangedBy() const { return m_arrangedBy; }

    // Puts the rows of the answer's records in the order given (each slot below the answer's size named once); the
    // slots of orders the answer did not hold follow in the order they came. False, changing nothing, for an order
    // that names a slot twice or leaves one out.
    bool SetRows(const void* arranger, const std::vector<std::uint32_t>& answerOrder) {
        const std::size_t answerSize = m_answer->size();
        if (answerOrder.size() != answerSize || !NamesEachOnce(answerOrder)) {
            return false;
        }
        std::vector<std::uint32_t> rows = answerOrder;
        for (std::size_t slot = answerSize; slot < SlotCount(); ++slot) {
            rows.push_back(static_cast<std::uint32_t>(slot));
        }
        m_rows.swap(rows);
        m_arrangedBy = arranger;
        return true;
    }

    // Takes the rows of the slots out and puts them back where before(slot, other slot) wants them among the rest,
    // which must stand in that order already: a pass over the rows and a sort of the few, not a sort of the day.
    template <class Before> void PlaceSlots(const void* arranger, std::vector<std::uint32_t> slots, Before before) {
        std::vector<bool> moving(SlotCount(), false);
        std::erase_if(slots, [&moving](std::uint32_t slot) {
            const bool placed = slot >= moving.size() || moving[slot];
            if (!placed) {
                moving[slot] = true;
            }
            return placed;
        });
        std::erase_if(m_rows, [&moving](std::uint32_t slot) { return moving[slot]; });
        std::stable_sort(slots.begin(), slots.end(), before);
        std::vector<std::uint32_t> rows;
        rows.reserve(m_rows.size() + slots.size());
        std::merge(m_rows.begin(), m_rows.end(), slots.begin(), slots.end(), std::back_inserter(rows), before);
        m_rows.swap(rows);
        m_arrangedBy = arranger;
    }

private:
    friend class CCtpTradeDataMgr;

    bool NamesEachOnce(const std::vector<std::uint32_t>& order) const {
        std::vector<bool> seen(order.size(), false);
        for (const std::uint32_t slot : order) {
            if (slot >= seen.size() || seen[slot]) {
                return false;
            }
            seen[slot] = true;
        }
        return true;
    }

    // A completed answer: its records in its order, nothing else. The gathering list is taken, not copied (its room
    // beyond the records was never written to: the system holds no memory for it).
    void TakeAnswer(std::vector<Record>&& records) {
        m_answer = std::make_shared<const std::vector<Record>>(std::move(records));
        m_returned = {};
        m_returnedAt = {};
        m_changes = {};
        m_rows.resize(m_answer->size());
        std::iota(m_rows.begin(), m_rows.end(), 0u);
        m_rows.shrink_to_fit();
        m_arrangedBy = nullptr;
        ++m_answerNumber;
    }

    // An order return of the order in the slot.
    void Replace(std::size_t slot, const Record& record) {
        if (m_returnedAt.size() < SlotCount()) {
            m_returnedAt.resize(SlotCount(), 0);
        }
        std::uint32_t& returned = m_returnedAt[slot];
        if (returned == 0) {
            m_returned.push_back(record);
            returned = static_cast<std::uint32_t>(m_returned.size());
        } else {
            m_returned[returned - 1] = record;
        }
        m_changes.push_back(static_cast<std::uint32_t>(slot));
    }

    // An order return of an order the day did not hold: its slot, shown in the last row until a list places it.
    std::size_t Add(const Record& record) {
        const auto slot = static_cast<std::uint32_t>(SlotCount());
        m_returnedAt.resize(slot, 0);
        m_returned.push_back(record);
        m_returnedAt.push_back(static_cast<std::uint32_t>(m_returned.size()));
        m_rows.push_back(slot);
        m_changes.push_back(slot);
        return slot;
    }

    void Clear() { TakeAnswer({}); }

    Answer m_answer;
    std::vector<Record> m_returned;
    // By slot: 1 + the index of its record in m_returned, 0 while the answer's record stands.
    std::vector<std::uint32_t> m_returnedAt;
    std::vector<std::uint32_t> m_rows;
    std::vector<std::uint32_t> m_changes;
    std::uint64_t m_answerNumber = 0;
    const void* m_arrangedBy = nullptr;
};
