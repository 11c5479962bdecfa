#pragma once

#include <memory>
#include <unordered_map>

// Wrapper objects that FromHandle makes for handles the program does not own, as MFC's temporary maps do:
// one map per wrapper class and thread, emptied when the thread's message loop goes idle.
class CAfxTempMapBase {
public:
    CAfxTempMapBase();
    virtual ~CAfxTempMapBase();
    CAfxTempMapBase(const CAfxTempMapBase&) = delete;
    CAfxTempMapBase& operator=(const CAfxTempMapBase&) = delete;

    virtual void Clear() = 0;
};

template <class T, class H> class CAfxTempMap : public CAfxTempMapBase {
public:
    explicit CAfxTempMap(H T::*handleMember) : m_handleMember(handleMember) {}
    ~CAfxTempMap() override { Clear(); }

    T* Get(H handle) {
        auto& slot = m_objects[handle];
        if (!slot) {
            slot = std::make_unique<T>();
            (*slot).*m_handleMember = handle;
        }
        return slot.get();
    }

    // The handles belong to someone else: the wrappers forget them before they go.
    void Clear() override {
        for (auto& entry : m_objects) {
            (*entry.second).*m_handleMember = nullptr;
        }
        m_objects.clear();
    }

private:
    H T::*m_handleMember;
    std::unordered_map<H, std::unique_ptr<T>> m_objects;
};

// Empties every temporary map of the calling thread.
void AfxDeleteTempMaps();
