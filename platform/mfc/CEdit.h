/*
 * Declares the edit control wrapper, whose methods act on the control's window and add no data of
 * their own.
 */
#pragma once

#include "CWnd.h"

// The Win32 EDIT control.
class CEdit : public CWnd {
public:
    CEdit() = default;

    using CWnd::Create;
    // Overloads the base Create with a fixed window class; the using declaration keeps the base
    // versions callable, which this one would otherwise hide.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetPasswordChar(wchar_t ch);
    wchar_t GetPasswordChar() const;
    // 0 lifts the limit to the control's maximum.
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0);
    UINT GetLimitText() const;
    // nStart 0 and nEnd -1 select everything; nStart -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // Packed form: start in the low word, end in the high word.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetMargins(UINT nLeft, UINT nRight);
    void SetRect(LPCRECT lpRect);
    void GetRect(LPRECT lpRect) const;
    int GetLineCount() const;
    // -1 asks for the line holding the caret, or the start of the selection.
    int LineFromChar(int nIndex = -1) const;
    void LineScroll(int nLines, int nChars = 0);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
