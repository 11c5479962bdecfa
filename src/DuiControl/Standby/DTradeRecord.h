#pragma once

#include "CContainerUI.h"
#include "CStringT.h"

#include <vector>

// The message record list: one process-wide list of short messages (DuiLib HTML text), shown newest first, one a
// line, with both scroll bars; without a message it shows a reminder icon and a text. Every DTradeRecord shows the
// same list. UI thread only.
class DTradeRecord : public CContainerUI {
public:
    // The process-wide list, oldest first.
    static std::vector<CString>& GetMessages();
    // A call with the id of the last call but another key is dropped. Otherwise the text is a new line when
    // asNewLine is set or the list is empty, else it is put before the last message.
    static void AddMessage(const CString& text, bool asNewLine, const CString& key, int id);
    static void ClearMessages();
    static void ReplaceInMessages(const CString& oldText, const CString& newText);

    LPCTSTR GetClass() const override;
    void SetEmptyText(const CString& text);
    void SetEmptyTextColor(DWORD colour);
    void SetLineHeight(int height) { m_nLineHeight = height; }
    int GetLineHeight() const { return m_nLineHeight; }

    // After AddMessage: with keepView, a list scrolled away from the top stays on the same messages.
    void OnMessageAdded(bool keepView);
    // The width of the text without its tags, in the control's font.
    int MeasureMessage(const CString& text);
    int GetWidestMessage();
    // VK_UP and VK_DOWN move the view by 15 pixels a line; other keys do nothing.
    void ScrollByKey(UINT key, int lines);
    // Down for a count of 0 or less, up otherwise, by the count in lines.
    void ScrollByWheel(int count);
    void SyncScrollBar();
    void RecalcLayout();

    int GetVerticalPos() const { return m_nVPos; }
    int GetVerticalRange() const { return m_nVRange; }
    int GetHorizontalPos() const { return m_nHPos; }
    int GetHorizontalRange() const { return m_nHRange; }
    const RECT& GetTextArea() const { return m_rcText; }

    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void PaintText(HDC hDC) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetScrollPos(SIZE szPos) override;

private:
    void PaintMessages(HDC hDC);
    void PaintEmptyState(HDC hDC);
    int Scaled(int value) const;

    CString m_strEmptyText;
    DWORD m_dwEmptyTextColor = 0;
    int m_nVRange = 0;
    int m_nVPos = 0;
    int m_nHRange = 0;
    int m_nHPos = 0;
    int m_nLineHeight = 22;
    int m_nLeftInset = 16;
    int m_nTopInset = 10;
    int m_nRightInset = 14;
    int m_nBarThickness = 12;
    int m_iFont = 11;
    RECT m_rcText{};
};
