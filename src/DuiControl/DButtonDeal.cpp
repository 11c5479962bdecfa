#include "DButtonDeal.h"

DButtonDeal::DButtonDeal(bool simulation) : m_bSimulation(simulation) {}

void DButtonDeal::SetText1(LPCTSTR text) {
    if (m_text1 != text) {
        m_text1 = text;
        Invalidate();
    }
}

void DButtonDeal::SetText2(LPCTSTR text) {
    if (m_text2 != text) {
        m_text2 = text;
        Invalidate();
    }
}

void DButtonDeal::SetDimmed(bool dimmed) {
    m_bDimmed = dimmed;
    Invalidate();
}
