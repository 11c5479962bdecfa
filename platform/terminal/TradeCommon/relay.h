#pragma once

#include "RspInfo.h"

// The callback library: relay::delegate is a list of callables invoked with a const RspInfo&. The layout and the
// order of the virtual operations are shared by the trade library and the program.
namespace relay {
namespace local {

class ICallback {
public:
    virtual ~ICallback() = default;
    virtual void Invoke(const RspInfo& info) = 0;
    virtual bool Equals(const ICallback* other) const = 0;
    // A new callback that the caller owns.
    virtual ICallback* Clone() const = 0;
};

// The target object of a MemberCallback, shared by the callback and its clones.
template <typename T> struct CallbackHolder {
    T* object;
    int ownership; // 1: the last reference deletes the object; 2: it does not
    int refCount;
};

template <typename T> class MemberCallback final : public ICallback {
public:
    using Method = void (T::*)(const RspInfo&);

    MemberCallback(T* object, Method method, bool owned)
        : m_holder(new CallbackHolder<T>{object, owned ? 1 : 2, 1}), m_method(method) {}
    MemberCallback(const MemberCallback&) = delete;
    MemberCallback& operator=(const MemberCallback&) = delete;
    ~MemberCallback() override {
        if (--m_holder->refCount == 0) {
            if (m_holder->ownership == 1 && m_holder->object != nullptr) {
                delete m_holder->object;
            }
            delete m_holder;
        }
    }

    void Invoke(const RspInfo& info) override { (m_holder->object->*m_method)(info); }

    bool Equals(const ICallback* other) const override {
        const auto* same = dynamic_cast<const MemberCallback*>(other);
        return same != nullptr && same->m_holder->object == m_holder->object && same->m_flag == m_flag &&
               same->m_method == m_method;
    }

    ICallback* Clone() const override { return new MemberCallback(m_holder, m_method, m_flag); }

private:
    MemberCallback(CallbackHolder<T>* holder, Method method, unsigned char flag)
        : m_holder(holder), m_method(method), m_flag(flag) {
        ++m_holder->refCount;
    }

    CallbackHolder<T>* m_holder;
    Method m_method;
    unsigned char m_flag = 0;
};

} // namespace local

// A list of callbacks. New callbacks go to the head; Invoke runs them oldest first. Invoke works on a snapshot and
// skips a callback that is no longer in the list when its turn comes, so a callback may remove itself or another
// one (and destroy that one's target) while the list runs; the list itself must outlive the call.
class delegate : public local::ICallback {
public:
    delegate() = default;
    template <typename T>
    delegate(T* object, void (T::*method)(const RspInfo&), bool owned)
        : m_head(new Node{new local::MemberCallback<T>(object, method, owned), nullptr}) {}
    delegate(const delegate& other);
    delegate(delegate&& other) noexcept : m_head(other.m_head) { other.m_head = nullptr; }
    delegate& operator=(const delegate& other);
    delegate& operator=(delegate&& other) noexcept;
    ~delegate() override;

    void Invoke(const RspInfo& info) override;
    bool Equals(const ICallback* other) const override;
    ICallback* Clone() const override { return new delegate(*this); }

    // Puts a clone of each callback of other at the head, keeping their order.
    void Add(const delegate& other);
    // Removes the first callback, from the head, that equals other as a whole or one of other's callbacks; false
    // when none does.
    bool Remove(const delegate& other);
    // Whether a callback equal to other as a whole, or to one of other's callbacks, is in the list.
    bool Contains(const delegate& other) const;
    int Count() const;

private:
    struct Node {
        local::ICallback* callback;
        Node* next;
    };

    void Clear();
    bool HasCallback(const local::ICallback& callback) const;
    // Whether callback equals other as a whole or one of other's callbacks.
    static bool Matches(const local::ICallback* callback, const delegate& other);

    Node* m_head = nullptr;
};

} // namespace relay
