#pragma once

#include "CWinApp.h"
#include "ImageCodecWarmUp.h"

#include <gdiplus.h>

// The application object: single-instance rule, program directory, GDI+, the terminal's environment and the
// hidden main frame.
class CBalvikApp : public CWinApp {
public:
    CBalvikApp();

    BOOL InitInstance() override;
    // Ends the process with exit code 0; never returns.
    int ExitInstance() override;

private:
    bool LoadGlobalEnvironment();

    Gdiplus::GdiplusStartupInput m_gdiplusInput;
    ULONG_PTR m_gdiplusToken = 0;
    ImageCodecWarmUp m_codecWarmUp;
};
