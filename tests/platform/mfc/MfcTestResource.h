#pragma once

// Resources of the MFC test binary (MfcTestResources.rc).
#define IDD_TEST_LOGIN 30601
#define IDC_ACCOUNT 1001
#define IDC_ACCOUNT_LABEL 1002
#define IDR_TEST_FRAME 128
#define ID_TEST_EXIT 40001
#define ID_TEST_REFRESH 40002
