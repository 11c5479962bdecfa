#pragma once

#include "UIDefine.h"

class CNotifyPump;
using DuiNotifyFn = void (CNotifyPump::*)(TNotifyUI&);

struct DUI_MSGMAP_ENTRY {
    const wchar_t* sMsgType;
    const wchar_t* sCtrlName;
    DuiNotifyFn pfn;
};

struct DUI_MSGMAP {
    const DUI_MSGMAP* (*pfnGetBaseMap)();
    const DUI_MSGMAP_ENTRY* (*pfnGetEntries)();
};

// Routes notifications to member functions through a notification map (the macros below): the
// first entry whose type matches, and whose control name matches when it names one, handles it;
// the maps of the base classes are searched after the class's own.
class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;
    bool NotifyPump(TNotifyUI& msg);

protected:
    static const DUI_MSGMAP* _GetBaseMessageMap();
    static const DUI_MSGMAP_ENTRY* _GetEntries();
    static const DUI_MSGMAP messageMap;
    virtual const DUI_MSGMAP* GetMessageMap() const;
};

// In the class: DUI_DECLARE_MESSAGE_MAP(). In the source file (the base class is named, as GCC
// has no __super):
//   DUI_BEGIN_MESSAGE_MAP(CMyWnd, WindowImplBase)
//       DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
//       DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_SELECTCHANGED, L"tab1", OnTab)
//   DUI_END_MESSAGE_MAP()
#define DUI_DECLARE_MESSAGE_MAP()                                                                                      \
protected:                                                                                                             \
    static const DUI_MSGMAP messageMap;                                                                                \
    static const DUI_MSGMAP* _GetBaseMessageMap();                                                                     \
    static const DUI_MSGMAP_ENTRY* _GetEntries();                                                                      \
    const DUI_MSGMAP* GetMessageMap() const override;

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                     \
    const DUI_MSGMAP* theClass::_GetBaseMessageMap() {                                                                 \
        return &baseClass::messageMap;                                                                                 \
    }                                                                                                                  \
    const DUI_MSGMAP theClass::messageMap = {&theClass::_GetBaseMessageMap, &theClass::_GetEntries};                   \
    const DUI_MSGMAP* theClass::GetMessageMap() const {                                                                \
        return &theClass::messageMap;                                                                                  \
    }                                                                                                                  \
    const DUI_MSGMAP_ENTRY* theClass::_GetEntries() {                                                                  \
        using DuiThisClass = theClass;                                                                                 \
        static const DUI_MSGMAP_ENTRY entries[] = {

#define DUI_ON_MSGTYPE(msgtype, memberFxn) {msgtype, L"", static_cast<DuiNotifyFn>(&DuiThisClass::memberFxn)},

#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn)                                                            \
    {msgtype, ctrname, static_cast<DuiNotifyFn>(&DuiThisClass::memberFxn)},

#define DUI_ON_CLICK_CTRNAME(ctrname, memberFxn)                                                                       \
    {DUI_MSGTYPE_CLICK, ctrname, static_cast<DuiNotifyFn>(&DuiThisClass::memberFxn)},

#define DUI_END_MESSAGE_MAP()                                                                                          \
    { nullptr, nullptr, nullptr }                                                                                      \
    }                                                                                                                  \
    ;                                                                                                                  \
    return entries;                                                                                                    \
    }
