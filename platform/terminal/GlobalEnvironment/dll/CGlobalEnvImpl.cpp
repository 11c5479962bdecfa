/*
 * Keeps the process-wide services, shared objects and context boxes behind one recursive lock.
 * Initialize reads the settings and creates the built-in members; from then until OnExit,
 * Published hands the environment out. A stored pointer carries one reference that belongs to the
 * environment, and a successful lookup adds another for the caller to release. ReleaseAll gives
 * the stored references back, from OnExit or from the destructor.
 */
#include "CGlobalEnvImpl.h"

#include "CARPaletteImpl.h"
#include "CHotKeyManager.h"
#include "CLogger.h"
#include "CNrPaletteImpl.h"
#include "CSysDPIImpl.h"
#include "TerminalPath.h"

namespace {

int ReadSetting(const wchar_t* section, const wchar_t* key, int fallback) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, TerminalPath::SettingsFile().c_str()));
}

} // namespace

CGlobalEnvImpl* CGlobalEnvImpl::Instance() {
    // The static is a pointer, so no destructor runs on the environment when the DLL's statics are
    // torn down.
    static CGlobalEnvImpl* instance = new CGlobalEnvImpl();
    return instance;
}

CGlobalEnvImpl::~CGlobalEnvImpl() {
    ReleaseAll();
}

CGlobalEnv* CGlobalEnvImpl::Published() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_initialised) {
        // The object itself outlives OnExit, so this flag, not the pointer, tells whether the
        // environment may be handed out.
        return nullptr;
    }
    AddRef();
    return this;
}

BOOL STDMETHODCALLTYPE CGlobalEnvImpl::Initialize() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A repeated call leaves the members alone, including those put in by SetMember.
    if (m_initialised) {
        return TRUE;
    }
    const int skin = ReadSetting(L"Skin", L"Color", 1);
    const int clientFont = ReadSetting(L"Skin", L"Font", 1);
    const int systemPercent = CSysDPIImpl::ReadSystemPercent();
    const int userPercent = ReadSetting(L"DPI", L"UserPercent", 100);
    const int mode = ReadSetting(L"DPI", L"Mode", DPI_MODE_SYSTEM);

    // Stored without AddRef, unlike in SetMember: the map takes over the reference the object was
    // created with, and ReleaseAll gives it back.
    auto* nrPalette = new CNrPaletteImpl(clientFont);
    nrPalette->SelectSkin(skin);
    m_members[GENV_SKIN_PALETTE] = nrPalette;

    m_arPalette = new CARPaletteImpl(TerminalPath::InExeDirectory(L"resource"), clientFont, systemPercent);
    m_arPalette->SelectSkin(skin);
    m_members[GENV_AR_PALETTE] = m_arPalette;

    m_members[GENV_SYS_DPI] = new CSysDPIImpl(systemPercent, userPercent, mode);
    m_members[GENV_HOTKEY_MANAGER] = new CHotKeyManager();
    m_initialised = true;
    return TRUE;
}

BOOL STDMETHODCALLTYPE CGlobalEnvImpl::OnExit() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ReleaseAll();
    m_initialised = false;
    return TRUE;
}

void CGlobalEnvImpl::ReleaseAll() {
    // Someone else may still hold the palette, and then the Release below would not destroy it.
    // Freeing its images explicitly makes sure that they are gone in time.
    if (m_arPalette != nullptr) {
        m_arPalette->ReleaseImages();
        m_arPalette = nullptr;
    }
    for (auto& [id, member] : m_members) {
        member->Release();
    }
    m_members.clear();
    for (auto& [cookie, object] : m_objects) {
        object->Release();
    }
    m_objects.clear();
    for (auto& [key, box] : m_contexts) {
        box->Release();
    }
    m_contexts.clear();
    if (m_loader != nullptr) {
        m_loader->Release();
        m_loader = nullptr;
    }
}

IUnknown* STDMETHODCALLTYPE CGlobalEnvImpl::GetMember(int id) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_members.find(id);
    if (it == m_members.end()) {
        return nullptr;
    }
    it->second->AddRef();
    return it->second;
}

HRESULT STDMETHODCALLTYPE CGlobalEnvImpl::SetMember(int id, IUnknown* member) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (id == GENV_AR_PALETTE) {
        // The built-in palette's images are freed at exit through its typed pointer; it is not replaceable.
        return E_INVALIDARG;
    }
    // The new reference is taken before the old one is released, so that setting the same object
    // again cannot destroy it in between. A null member just removes the entry.
    if (member != nullptr) {
        member->AddRef();
    }
    IUnknown* previous = nullptr;
    const auto it = m_members.find(id);
    if (it != m_members.end()) {
        previous = it->second;
        m_members.erase(it);
    }
    if (member != nullptr) {
        m_members[id] = member;
    }
    if (previous != nullptr) {
        previous->Release();
    }
    return S_OK;
}

int STDMETHODCALLTYPE CGlobalEnvImpl::AddObject(IUnknown* object) {
    if (object == nullptr) {
        // Cookies count up from 1, so 0 can stand for no object.
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    object->AddRef();
    const int cookie = m_nextCookie++;
    m_objects.emplace_back(cookie, object);
    // The oldest object makes room when the limit is passed; FindObject then returns null for its
    // cookie.
    if (m_objects.size() > static_cast<size_t>(kMaxObjects)) {
        m_objects.front().second->Release();
        m_objects.pop_front();
    }
    return cookie;
}

IUnknown* STDMETHODCALLTYPE CGlobalEnvImpl::FindObject(int cookie) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& [kept, object] : m_objects) {
        if (kept == cookie) {
            object->AddRef();
            return object;
        }
    }
    return nullptr;
}

IUnknown* STDMETHODCALLTYPE CGlobalEnvImpl::AccessContext(const wchar_t* key, const wchar_t* subKey, const char* source,
                                                          int line, IUnknown* box) {
    const std::pair<std::wstring, std::wstring> name(key != nullptr ? key : L"", subKey != nullptr ? subKey : L"");
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_contexts.find(name);
    // A null box makes this a read. With a box the call stores it, replacing one under the same
    // pair of keys, and returns null even though it succeeded.
    if (box == nullptr) {
        if (it == m_contexts.end()) {
            return nullptr;
        }
        it->second->AddRef();
        return it->second;
    }
    box->AddRef();
    if (it != m_contexts.end()) {
        it->second->Release();
        it->second = box;
    } else {
        m_contexts[name] = box;
    }
    std::wstring text = L"AccessContext(" + name.first + L") from ";
    for (const char* c = source != nullptr ? source : ""; *c != '\0'; ++c) {
        // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE4
        // becomes 0x00E4, not 0xFFE4.
        text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    text += L":" + std::to_wstring(line);
    LightLogger::CLogger* logger = LightLogger::CLogger::GetLogger(L"GlobalEnv");
    logger->WriteLogLine(text.c_str(), LightLogger::LOG_LEVEL_DEBUG);
    logger->Release();
    return nullptr;
}

void STDMETHODCALLTYPE CGlobalEnvImpl::SetModuleLoader(IUnknown* loader) {
    // COM gives one object the same IUnknown pointer whichever interface is asked, so the
    // comparison below recognises a loader that is already set. The query also brings the
    // reference that m_loader keeps.
    IUnknown* identity = nullptr;
    if (loader != nullptr && FAILED(loader->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) {
        identity = nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (identity == m_loader) {
        // The stored loader already has its reference; this second one from the query is surplus.
        if (identity != nullptr) {
            identity->Release();
        }
        return;
    }
    IUnknown* previous = m_loader;
    m_loader = identity;
    if (previous != nullptr) {
        previous->Release();
    }
}
