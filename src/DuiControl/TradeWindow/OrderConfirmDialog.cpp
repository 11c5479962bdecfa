/*
 * Runs one round of the terminal's confirmation dialog: the factory prepares and creates it, it
 * gets the packed order, runs modally and is closed under the same id.
 */
#include "OrderConfirmDialog.h"

#include "CNrvDialog.h"
#include "IDialogFactory.h"
#include "OrderConfirmParam.h"
#include "ScopedPackager.h"
#include "TerminalDialogs.h"

INT_PTR ShowOrderConfirm(HWND owner, const OrderConfirm::OrderConfirmParam& param) {
    const ScopedResourceModule resources(kCommonDialogModule);
    IDialogFactory* factory = TerminalDialogFactory();
    if (factory == nullptr) {
        return 0;
    }
    factory->PrepareDialog(DLG_ORDER_CONFIRM);
    CNrvDialog* dialog = factory->Create(DLG_ORDER_CONFIRM, owner, 0);
    if (dialog == nullptr) {
        return 0;
    }
    // Declared outside the DoModal call, so the packed order lives until the dialog has ended.
    const ScopedPackager<OrderConfirm::OrderConfirmParam> box(param);
    dialog->SetParam(box.Get());
    const INT_PTR result = dialog->DoModal();
    factory->Close(DLG_ORDER_CONFIRM, 0);
    return result;
}
