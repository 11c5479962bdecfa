/*
 * Starts the terminal's environment on first use and keeps it, with its module loader, in globals
 * that stay set for the rest of the run. The factory installation and the skin switch both go
 * through Environment, so a test may call either one first. The remaining helpers only look at a
 * window: one compares the texts of its children, the other saves it as a picture.
 */
#include "DialogTesting.h"

#include "CARPalette.h"
#include "CModuleLoaderManager.h"
#include "DialogFactoryInstaller.h"
#include "WindowCapture.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

namespace DialogTesting {

namespace {

CModuleLoaderManager* g_loader = nullptr;
CGlobalEnv* g_env = nullptr;
bool g_factories = false;

} // namespace

CGlobalEnv* Environment() {
    if (g_env != nullptr) {
        return g_env;
    }
    g_loader = new CModuleLoaderManager();
    g_loader->AddRef();
    IUnknown* object = nullptr;
    if (g_loader->AddMoudle(L"GlobalEnvironment.dll") != 0 &&
        SUCCEEDED(g_loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object))) {
        auto* env = static_cast<CGlobalEnv*>(object);
        env->SetModuleLoader(g_loader);
        env->Initialize();
        env->Release();
    }
    // The pointer comes from the global accessor, because the reference to the object created
    // above has already been given back.
    g_env = CGlobalEnv::GetGlobalEnv();
    return g_env;
}

bool InstallFactories() {
    // Environment() has to run before Install, as it fills the two pointers dereferenced there. A
    // failed install leaves the flag false, so the next call tries again.
    if (!g_factories && Environment() != nullptr) {
        g_factories = DialogFactoryInstaller::Install(*g_loader, *g_env);
    }
    return g_factories;
}

void SelectSkin(int skin) {
    if (CGlobalEnv* env = Environment()) {
        if (CARPalette* palette = env->GetMemberAs<CARPalette>(GENV_AR_PALETTE)) {
            palette->SelectSkin(skin);
            palette->Release();
        }
    }
}

const wchar_t* SkinName(int skin) {
    return skin == 2 ? L"white" : L"dark";
}

bool HasChildText(HWND window, const std::wstring& text) {
    for (const std::wstring& child : ChildTexts(window)) {
        if (child == text) {
            return true;
        }
    }
    return false;
}

bool Capture(HWND window, const std::wstring& name) {
    return !SaveWindowPng(window, name.c_str()).empty();
}

} // namespace DialogTesting
