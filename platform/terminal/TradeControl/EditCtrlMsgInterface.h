#pragma once

class CEditCtrl;

// The owner side of CEditCtrl: the edit asks it before Enter goes on to the dialog. The edit uses the interface it
// was given (CEditCtrl::SetMsgInterface), else its parent window when that implements this class.
class EditCtrlMsgInterface {
public:
    // Enter was pressed in pEdit. True: the owner handled it and the key goes no further.
    virtual bool OnEditCtrlReturn(CEditCtrl* pEdit) {
        (void)pEdit;
        return false;
    }

protected:
    ~EditCtrlMsgInterface() = default;
};
