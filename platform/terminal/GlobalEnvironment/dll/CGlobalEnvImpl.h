#pragma once

#include "CGlobalEnv.h"
#include "TerminalObject.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class CARPaletteImpl;

// The environment object of GlobalEnvironment.dll; one per process, made on the first request for its class.
class CGlobalEnvImpl final : public TerminalObject<CGlobalEnv> {
public:
    // The process's environment, created on first use; the DLL keeps one reference for itself.
    static CGlobalEnvImpl* Instance();

    // The environment for CGlobalEnv::GetGlobalEnv: referenced, or null outside Initialize .. OnExit.
    CGlobalEnv* Published();

    IUnknown* STDMETHODCALLTYPE GetMember(int id) override;
    HRESULT STDMETHODCALLTYPE SetMember(int id, IUnknown* member) override;
    int STDMETHODCALLTYPE AddObject(IUnknown* object) override;
    IUnknown* STDMETHODCALLTYPE FindObject(int cookie) override;
    IUnknown* STDMETHODCALLTYPE AccessContext(const wchar_t* key, const wchar_t* subKey, const char* source, int line,
                                              IUnknown* box) override;
    BOOL STDMETHODCALLTYPE Initialize() override;
    void STDMETHODCALLTYPE SetModuleLoader(IUnknown* loader) override;
    BOOL STDMETHODCALLTYPE OnExit() override;

private:
    ~CGlobalEnvImpl() override;
    void ReleaseAll();

    std::recursive_mutex m_lock;
    bool m_initialised = false;
    IUnknown* m_loader = nullptr;
    std::map<int, IUnknown*> m_members;
    CARPaletteImpl* m_arPalette = nullptr; // also in m_members; kept typed to free its images at exit
    std::deque<std::pair<int, IUnknown*>> m_objects;
    int m_nextCookie = 1;
    std::map<std::pair<std::wstring, std::wstring>, IUnknown*> m_contexts;
};
