#pragma once

#include "CNrvDialog.h"
#include "CTerminalObject.h"
#include "IDialogFactory.h"

#include <map>
#include <memory>
#include <vector>

// The terminal's MFC dialog factory of TradeDialogCommonFactory.dll. It owns the dialogs it hands out: one per
// id, kept until Close (or the factory's end). A dialog is open while its window exists. Modal dialogs (21, 23,
// 25, 74, 88, 126) are made without a window and run by the caller's DoModal; the others (8, 52, 109, 112) are
// modeless windows made hidden at once and kept for the next call.
class CTradeDialogFactory : public CTerminalObject<IDialogFactory> {
public:
    CTradeDialogFactory() = default;
    ~CTradeDialogFactory() override;

    // Known ids answer TRUE; a finished dialog of the id is dropped so that the next Create makes a fresh one.
    BOOL STDMETHODCALLTYPE PrepareDialog(int id) override;
    // The open dialog of the id, else a new one over owner; null for an unknown id or a window that could not be
    // made.
    CNrvDialog* STDMETHODCALLTYPE Create(int id, HWND owner, int reserved) override;
    // Destroys the dialog of the id; one whose modal loop still runs is ended with Cancel and goes once it has
    // returned. TRUE when there was one.
    BOOL STDMETHODCALLTYPE Close(int id, int reserved) override;
    BOOL STDMETHODCALLTYPE IsOpen(int id, int reserved) override;
    // Create without an owner.
    CNrvDialog* STDMETHODCALLTYPE CreateDialogObject(int id, int reserved1, int reserved2) override;

    static bool IsKnown(int id);
    static bool IsModeless(int id);

private:
    std::unique_ptr<CNrvDialog> Make(int id) const;
    void Retire(std::unique_ptr<CNrvDialog> dialog);
    void DropFinishedRetirees();

    std::map<int, std::unique_ptr<CNrvDialog>> m_dialogs;
    std::vector<std::unique_ptr<CNrvDialog>> m_retired;
};
