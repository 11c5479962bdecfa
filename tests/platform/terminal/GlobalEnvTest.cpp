#include "CGlobalEnv.h"
#include "CModuleLoaderManager.h"
#include "CSysDPI.h"
#include "FixedDpi.h"
#include "GlobalEnvTesting.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

namespace {

// Calls a virtual slot with no arguments the way the program does: by number through the object's table.
BOOL CallSlot(IUnknown* object, int slot) {
    using Slot = BOOL(STDMETHODCALLTYPE*)(IUnknown*);
    return reinterpret_cast<Slot>((*reinterpret_cast<void***>(object))[slot])(object);
}

// The reference count of an object, read through an AddRef/Release pair.
ULONG RefCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

const auto* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

TEST(GlobalEnvironmentTest, StartsThroughTheLoaderAndEndsThroughSlotTen) {
    // Other tests of this program may have started the environment already: end it first, as at program exit.
    if (CGlobalEnv* earlier = CGlobalEnv::GetGlobalEnv()) {
        EXPECT_NE(CallSlot(earlier, 10), FALSE);
        earlier->Release();
    }
    EXPECT_EQ(CGlobalEnv::GetGlobalEnv(), nullptr);
    EXPECT_EQ(g_pDPI->GetMode(), DPI_MODE_NONE);
    EXPECT_EQ(g_pDPI->Scale(541), 541);

    auto* loader = new CModuleLoaderManager();
    EXPECT_EQ(loader->AddRef(), 1u);
    EXPECT_EQ(loader->AddMoudle(L"NoSuchTerminalModule.dll"), 0);
    ASSERT_NE(loader->AddMoudle(L"GlobalEnvironment.dll"), 0);
    EXPECT_NE(loader->AddMoudle(L"GlobalEnvironment.dll"), 0);
    EXPECT_EQ(loader->GetModuleCount(), 1u);

    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    EXPECT_HRESULT_FAILED(loader->GetClassObject(L"{00000000-0000-0000-0000-000000000001}", &object));
    EXPECT_EQ(object, nullptr);
    EXPECT_HRESULT_FAILED(loader->GetClassObject(L"not a class id", &object));
    ASSERT_HRESULT_SUCCEEDED(loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object));
    ASSERT_NE(object, nullptr);
    // Handed out but not initialised: no environment yet.
    EXPECT_EQ(CGlobalEnv::GetGlobalEnv(), nullptr);

    auto* env = static_cast<CGlobalEnv*>(object);
    env->SetModuleLoader(loader);
    EXPECT_EQ(RefCount(loader), 2u);
    env->SetModuleLoader(loader); // the same object: no second reference
    EXPECT_EQ(RefCount(loader), 2u);

    ASSERT_NE(CallSlot(object, 8), FALSE);
    EXPECT_NE(CallSlot(object, 8), FALSE); // a second initialisation succeeds and changes nothing
    object->Release();
    EXPECT_EQ(loader->Release(), 1u); // the environment's back-reference keeps the loader

    CGlobalEnv* first = CGlobalEnv::GetGlobalEnv();
    ASSERT_NE(first, nullptr);
    const ULONG held = RefCount(first);
    CGlobalEnv* second = CGlobalEnv::GetGlobalEnv();
    EXPECT_EQ(second, first);
    EXPECT_EQ(RefCount(first), held + 1);
    EXPECT_EQ(second->Release(), held);

    EXPECT_NE(CallSlot(first, 10), FALSE);
    EXPECT_EQ(first->Release(), held - 1);
    EXPECT_EQ(CGlobalEnv::GetGlobalEnv(), nullptr);
    EXPECT_EQ(g_pDPI->GetMode(), DPI_MODE_NONE);
    // The exit released the loader's last reference; the DLL stays loaded for the objects it made.
    EXPECT_NE(GetModuleHandleW(L"GlobalEnvironment.dll"), nullptr);
    // A new initialisation starts it again (the other tests of this program rely on it).
    EnvironmentFixture again;
    EXPECT_NE(again.Env(), nullptr);
}

TEST(GlobalEnvironmentTest, LoaderBackReferenceFollowsIdentity) {
    EnvironmentFixture fixture;
    CGlobalEnv* env = fixture.Env();
    auto* a = new CModuleLoaderManager();
    auto* b = new CModuleLoaderManager();
    a->AddRef();
    b->AddRef();
    env->SetModuleLoader(a);
    EXPECT_EQ(RefCount(a), 2u);
    env->SetModuleLoader(b); // another loader: the earlier reference goes
    EXPECT_EQ(RefCount(a), 1u);
    EXPECT_EQ(RefCount(b), 2u);
    env->SetModuleLoader(nullptr);
    EXPECT_EQ(RefCount(b), 1u);
    a->Release();
    b->Release();
}

TEST(GlobalEnvironmentTest, MembersCookiesAndContexts) {
    EnvironmentFixture fixture;
    CGlobalEnv* env = fixture.Env();
    for (const int id : {GENV_SKIN_PALETTE, GENV_AR_PALETTE, GENV_SYS_DPI, GENV_HOTKEY_MANAGER}) {
        SCOPED_TRACE(::testing::Message() << "id " << id);
        IUnknown* member = env->GetMember(id);
        EXPECT_NE(member, nullptr) << id;
        if (member != nullptr) {
            member->Release();
        }
    }
    // The dialog factories hang themselves in later.
    EXPECT_EQ(env->GetMember(GENV_DIALOG_FACTORY), nullptr);
    EXPECT_EQ(env->GetMember(GENV_DUIDLG_FACTORY), nullptr);
    EXPECT_EQ(env->GetMember(7), nullptr);

    auto* factory = new CModuleLoaderManager(); // any referenced object stands in for a factory
    factory->AddRef();
    EXPECT_HRESULT_SUCCEEDED(env->SetMember(GENV_DIALOG_FACTORY, factory));
    EXPECT_EQ(RefCount(factory), 2u);
    IUnknown* installed = env->GetMember(GENV_DIALOG_FACTORY);
    EXPECT_EQ(installed, factory);
    installed->Release();
    EXPECT_HRESULT_SUCCEEDED(env->SetMember(GENV_DIALOG_FACTORY, nullptr));
    EXPECT_EQ(RefCount(factory), 1u);
    EXPECT_EQ(env->GetMember(GENV_DIALOG_FACTORY), nullptr);
    EXPECT_HRESULT_FAILED(env->SetMember(GENV_AR_PALETTE, factory));

    const int cookie = env->AddObject(factory);
    EXPECT_NE(cookie, 0);
    EXPECT_EQ(env->AddObject(nullptr), 0);
    IUnknown* found = env->FindObject(cookie);
    EXPECT_EQ(found, factory);
    found->Release();
    EXPECT_EQ(env->FindObject(cookie + 1000), nullptr);
    // Only the latest objects are kept.
    for (int i = 0; i < CGlobalEnv::kMaxObjects; ++i) {
        env->AddObject(factory);
    }
    EXPECT_EQ(env->FindObject(cookie), nullptr);
    EXPECT_EQ(RefCount(factory), 1u + CGlobalEnv::kMaxObjects);

    auto* box = new CModuleLoaderManager();
    box->AddRef();
    EXPECT_EQ(env->AccessContext(L"CONTEXT_MENU_HANG_ORDER", L"CONTEXT_MENU_HANG_ORDER", __FILE__, __LINE__, box),
              nullptr);
    box->Release(); // the environment holds its own reference
    IUnknown* kept =
        env->AccessContext(L"CONTEXT_MENU_HANG_ORDER", L"CONTEXT_MENU_HANG_ORDER", __FILE__, __LINE__, nullptr);
    EXPECT_EQ(kept, box);
    if (kept != nullptr) {
        kept->Release();
    }
    EXPECT_EQ(env->AccessContext(L"CONTEXT_QUICK_TRADE_INFO", L"CONTEXT_QUICK_TRADE_INFO", __FILE__, __LINE__, nullptr),
              nullptr);
    factory->Release();
}

TEST(SysDpiTest, ModePicksThePercentage) {
    struct Case {
        int system, user, mode, size, percent, scaled;
    };
    const Case cases[] = {
        {150, 125, DPI_MODE_NONE, 541, 100, 541},   {150, 125, DPI_MODE_USER, 541, 125, 676},
        {150, 125, DPI_MODE_SYSTEM, 541, 150, 812}, {150, 125, 7, 305, 150, 458},
        {100, 200, DPI_MODE_USER, 305, 200, 610},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "system " << c.system << " user " << c.user << " mode " << c.mode);
        FixedDpi dpi(c.system, c.user, c.mode);
        EXPECT_EQ(dpi.GetEffectivePercent(), c.percent) << c.mode;
        EXPECT_EQ(dpi.Scale(c.size), c.scaled) << c.mode << " " << c.size;
    }
}

TEST(SysDpiTest, GlobalObjectAnswersTheEnvironment) {
    EnvironmentFixture fixture;
    CSysDPI* member = fixture.Env()->GetMemberAs<CSysDPI>(GENV_SYS_DPI);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(g_pDPI->GetSystemPercent(), member->GetSystemPercent());
    EXPECT_EQ(g_pDPI->GetUserPercent(), member->GetUserPercent());
    EXPECT_EQ(g_pDPI->GetMode(), member->GetMode());
    // The shipped settings follow the system scale.
    EXPECT_EQ(member->GetMode(), DPI_MODE_SYSTEM);
    EXPECT_GE(member->GetSystemPercent(), 100);
    member->Release();
}

} // namespace
