#include "CBalvikApp.h"

#include "CGlobalEnv.h"
#include "CMainWindow.h"
#include "CModuleLoaderManager.h"
#include "ColorConfig.h"
#include "ColorStyle.h"
#include "DialogFactoryInstaller.h"
#include "TraceFile.h"
#include "resource.h"

#include <shlwapi.h>

#include <string>

namespace {

constexpr wchar_t kAppTitle[] = L"CTP交易";

CBalvikApp theApp;

BOOL CALLBACK FindRunningInstance(HWND hwnd, LPARAM lParam) {
    // Only a window the user can see, or restore from the taskbar, is brought forward. While the trading window is
    // up the running copy keeps its login dialog hidden, and showing that would park the frame off-screen with the
    // trading window in it; before a login the frame itself lies parked off-screen and the login dialog is the
    // window to activate.
    const bool parked = !IsIconic(hwnd) && MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL) == nullptr;
    if (!IsWindowVisible(hwnd) || parked) {
        return TRUE;
    }
    std::wstring title(10240, L'\0');
    const int length = GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()));
    title.resize(length > 0 ? static_cast<size_t>(length) : 0);
    if (title.rfind(kAppTitle, 0) == 0) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

void BringRunningInstanceForward() {
    HWND running = nullptr;
    EnumWindows(FindRunningInstance, reinterpret_cast<LPARAM>(&running));
    if (running == nullptr) {
        MessageBoxW(nullptr, L"您的终端仍在运行中，请稍后再试！", kAppTitle, MB_ICONWARNING);
        return;
    }
    ShowWindow(running, IsIconic(running) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(running);
}

std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return PathRemoveFileSpecW(path) ? std::wstring(path) : std::wstring();
}

} // namespace

CBalvikApp::CBalvikApp() {
    m_gdiplusInput.GdiplusVersion = 1;
    m_gdiplusInput.DebugEventCallback = nullptr;
    m_gdiplusInput.SuppressBackgroundThread = FALSE;
    m_gdiplusInput.SuppressExternalCodecs = FALSE;
}

BOOL CBalvikApp::InitInstance() {
    CWinApp::InitInstance();
    const std::wstring directory = ProgramDirectory();
    const UINT multi = GetPrivateProfileIntW(L"App", L"multi", 0, (directory + L"\\config\\MultiApp.ini").c_str());
    if (multi == 0) {
        // Held for the whole run; the process end frees it.
        CreateMutexW(nullptr, TRUE, kAppTitle);
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            BringRunningInstanceForward();
            return FALSE;
        }
    }
    // Opened once this copy is sure to run: a copy that hands over to the running one would truncate that one's
    // trace. Relative on purpose, and before the directory changes: the trace lies where the program was started.
    OpenTraceFile();
    SetCurrentDirectoryW(directory.c_str());
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusInput, nullptr);
    m_codecWarmUp.Start();
    if (!LoadGlobalEnvironment()) {
        return FALSE;
    }
    if (ColorConfig::GetInstance()->GetClientSkinColor() == 3) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
    }
    ColorStyle::GetInstance();
    auto* frame = new CMainWindow();
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        return FALSE;
    }
    frame->ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CBalvikApp::ExitInstance() {
    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        env->OnExit();
        env->Release();
    }
    m_codecWarmUp.Wait();
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    CWinApp::ExitInstance();
    // TerminateProcess runs no atexit handler: the echo's last lines would be lost with the process.
    WaitForTraceEcho(std::chrono::seconds(2));
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}

bool CBalvikApp::LoadGlobalEnvironment() {
    auto* loader = new CModuleLoaderManager();
    loader->AddRef();
    if (loader->AddMoudle(L"GlobalEnvironment.dll") == 0) {
        loader->Release();
        return false;
    }
    IUnknown* object = nullptr;
    if (FAILED(loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object)) || object == nullptr) {
        loader->Release();
        return false;
    }
    auto* env = static_cast<CGlobalEnv*>(object);
    env->SetModuleLoader(loader);
    const bool loaded = env->Initialize() != 0;
    // The dialogs of the login road (message box, risk agreement, soft keyboard) come from the factories; without
    // them the program still starts and those dialogs stay away.
    if (loaded) {
        DialogFactoryInstaller::Install(*loader, *env);
    }
    env->Release();
    loader->Release();
    return loaded;
}
