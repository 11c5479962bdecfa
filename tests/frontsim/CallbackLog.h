#pragma once

#include "CtpRecords.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One callback as the client library delivered it: its name, a copy of its record, its result record and flags.
struct Callback {
    std::string name;
    bool hasRecord = false;
    std::vector<unsigned char> record;
    bool hasInfo = false;
    int errorId = 0;
    std::string errorMsg; // GBK
    int requestId = 0;
    bool isLast = false;
    int value = 0; // OnFrontDisconnected's reason

    static Callback Of(std::string name) {
        Callback c;
        c.name = std::move(name);
        return c;
    }

    template <class Record> Record As() const {
        Record r = {};
        if (hasRecord && record.size() == sizeof r) {
            std::memcpy(&r, record.data(), sizeof r);
        }
        return r;
    }
};

// The callbacks of one API object in arrival order, with waits that give up after a patience.
class CallbackLog {
public:
    static constexpr auto kPatience = std::chrono::seconds(15);

    void Add(Callback callback);
    std::size_t Size();
    std::vector<Callback> Since(std::size_t mark);

    // The first callback at or after mark that passes the test.
    std::optional<Callback> WaitFor(std::size_t mark, const std::function<bool(const Callback&)>& test);
    std::optional<Callback> WaitFor(std::size_t mark, const std::string& name);
    // Every callback named name from mark up to and including the one with bIsLast (for that request id, when
    // requestId is not negative); empty after the patience ran out.
    std::vector<Callback> WaitAnswer(std::size_t mark, const std::string& name, int requestId = -1);
    std::vector<Callback> Named(std::size_t mark, const std::string& name);
    // False when fewer than count callbacks named name came after mark within the patience.
    bool WaitCount(std::size_t mark, const std::string& name, std::size_t count);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Callback> m_callbacks;
};
