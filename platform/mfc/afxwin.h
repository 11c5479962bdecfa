#pragma once

// The MFC subset of this program, in one include, as MFC code expects it (common controls included).
#include <windows.h>

#include <commctrl.h>

#include "AfxGlobals.h"
#include "AfxMsgMap.h"
#include "AfxTypes.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CButton.h"
#include "CClientDC.h"
#include "CDC.h"
#include "CDataExchange.h"
#include "CDialog.h"
#include "CEdit.h"
#include "CFont.h"
#include "CFrameWnd.h"
#include "CGdiObject.h"
#include "CMemDC.h"
#include "CMenu.h"
#include "CPaintDC.h"
#include "CPen.h"
#include "CRgn.h"
#include "CStatic.h"
#include "CStringT.h"
#include "CWinApp.h"
#include "CWindowDC.h"
#include "CWnd.h"
