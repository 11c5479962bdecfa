#include "SecretText.h"

#include "CEditUI.h"

CDuiString TakeText(const CEditUI* edit) {
    return edit != nullptr ? edit->GetText() : CDuiString();
}

void WipeText(CDuiString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        text.SetAt(i, L'\0');
    }
    text.Empty();
}
