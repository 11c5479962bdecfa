/*
 * Keeps callbacks in a singly linked list whose nodes own their callback objects. Copying and
 * adding go through Clone, so two lists never share a callback object, although clones of a member
 * callback share one holder. Lookup goes by Equals and not by address, which lets Invoke run
 * clones and still ask the live list about each of them.
 */
#include "relay.h"

#include <vector>

namespace relay {

namespace {

// The callbacks of a list from the tail (oldest) to the head (newest).
template <typename Node> std::vector<local::ICallback*> OldestFirst(Node* head) {
    std::vector<local::ICallback*> callbacks;
    for (Node* node = head; node != nullptr; node = node->next) {
        callbacks.push_back(node->callback);
    }
    return {callbacks.rbegin(), callbacks.rend()};
}

} // namespace

delegate::delegate(const delegate& other) {
    Add(other);
}

delegate& delegate::operator=(const delegate& other) {
    if (this != &other) {
        // The clones are made before the old nodes are deleted, so a Clone that throws leaves this
        // list unchanged.
        delegate copy(other);
        *this = std::move(copy);
    }
    return *this;
}

delegate& delegate::operator=(delegate&& other) noexcept {
    if (this != &other) {
        Clear();
        m_head = other.m_head;
        other.m_head = nullptr;
    }
    return *this;
}

delegate::~delegate() {
    Clear();
}

void delegate::Clear() {
    while (m_head != nullptr) {
        Node* next = m_head->next;
        delete m_head->callback;
        delete m_head;
        m_head = next;
    }
}

void delegate::Add(const delegate& other) {
    // The pointers are collected before the first node is added, so adding a list to itself
    // doubles it and ends.
    for (local::ICallback* callback : OldestFirst(other.m_head)) {
        m_head = new Node{callback->Clone(), m_head};
    }
}

bool delegate::Matches(const local::ICallback* callback, const delegate& other) {
    if (callback->Equals(&other)) {
        return true;
    }
    for (const Node* wanted = other.m_head; wanted != nullptr; wanted = wanted->next) {
        if (callback->Equals(wanted->callback)) {
            return true;
        }
    }
    return false;
}

bool delegate::Remove(const delegate& other) {
    for (Node** link = &m_head; *link != nullptr; link = &(*link)->next) {
        if (Matches((*link)->callback, other)) {
            // Unlinked before it is deleted: the delete can run the target's destructor, which
            // then finds a list without this node.
            Node* removed = *link;
            *link = removed->next;
            delete removed->callback;
            delete removed;
            return true;
        }
    }
    return false;
}

bool delegate::Contains(const delegate& other) const {
    for (const Node* node = m_head; node != nullptr; node = node->next) {
        if (Matches(node->callback, other)) {
            return true;
        }
    }
    return false;
}

bool delegate::HasCallback(const local::ICallback& callback) const {
    for (const Node* node = m_head; node != nullptr; node = node->next) {
        if (node->callback->Equals(&callback)) {
            return true;
        }
    }
    return false;
}

int delegate::Count() const {
    int count = 0;
    for (const Node* node = m_head; node != nullptr; node = node->next) {
        ++count;
    }
    return count;
}

void delegate::Invoke(const RspInfo& info) {
    // A clone holds a reference to the target's holder, so an owned target lives until the last
    // loop even if its node is removed meanwhile. A callback added during the run waits for the
    // next Invoke.
    std::vector<local::ICallback*> snapshot;
    for (local::ICallback* callback : OldestFirst(m_head)) {
        snapshot.push_back(callback->Clone());
    }
    for (local::ICallback* callback : snapshot) {
        if (HasCallback(*callback)) {
            callback->Invoke(info);
        }
    }
    for (local::ICallback* callback : snapshot) {
        delete callback;
    }
}

bool delegate::Equals(const ICallback* other) const {
    const auto* list = dynamic_cast<const delegate*>(other);
    if (list == nullptr) {
        return false;
    }
    const Node* a = m_head;
    const Node* b = list->m_head;
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        if (!a->callback->Equals(b->callback)) {
            return false;
        }
    }
    // Both lists must end together: A, B against A leaves a non-null, so they differ. Two empty
    // lists are equal.
    return a == nullptr && b == nullptr;
}

} // namespace relay
