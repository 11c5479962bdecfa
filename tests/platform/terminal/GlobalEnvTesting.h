/*
 * Gives a test one counted reference to the shared environment, which the destructor gives back.
 * An environment that already runs is reused; otherwise a loader gets the object from
 * GlobalEnvironment.dll and initialises it, and the global pointer is then asked again.
 */
#pragma once

#include "CGlobalEnv.h"
#include "CModuleLoaderManager.h"

#include <gtest/gtest.h>

// Holds the initialised environment for one test, loading and initialising it the program's way when needed.
class EnvironmentFixture {
public:
    EnvironmentFixture() {
        m_env = CGlobalEnv::GetGlobalEnv();
        if (m_env != nullptr) {
            return;
        }
        auto* loader = new CModuleLoaderManager();
        loader->AddRef();
        IUnknown* object = nullptr;
        if (loader->AddMoudle(L"GlobalEnvironment.dll") != 0 &&
            SUCCEEDED(loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object))) {
            auto* env = static_cast<CGlobalEnv*>(object);
            env->SetModuleLoader(loader);
            env->Initialize();
            env->Release();
        }
        // After a successful start the environment's back-reference keeps the loader alive; after
        // a failed load this drops its only reference.
        loader->Release();
        m_env = CGlobalEnv::GetGlobalEnv();
        EXPECT_NE(m_env, nullptr);
    }
    // A copy would release the same m_env reference twice.
    EnvironmentFixture(const EnvironmentFixture&) = delete;
    EnvironmentFixture& operator=(const EnvironmentFixture&) = delete;
    ~EnvironmentFixture() {
        if (m_env != nullptr) {
            m_env->Release();
        }
    }

    CGlobalEnv* Env() const { return m_env; }

private:
    CGlobalEnv* m_env = nullptr;
};
