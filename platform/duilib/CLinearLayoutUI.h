#pragma once

#include "CContainerUI.h"

// Lines its children up along one axis: fixed lengths as given, the rest of the length shared by the children
// without one; across the axis children are fixed or fill the layout, placed by an alignment attribute. The
// horizontal and vertical layouts only say which axis and how that attribute is spelled.
class CLinearLayoutUI : public CContainerUI {
public:
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    // The axis and the attribute that places children across it, with its values for centre and far end
    // (anything else means the near end).
    struct Axis {
        bool horizontal;
        LPCTSTR alignAttribute;
        LPCTSTR centerValue;
        LPCTSTR endValue;
    };

    explicit CLinearLayoutUI(const Axis& axis) : m_axis(axis) {}

    // The least breadth (size across the axis) of a child without a fixed one (a list's rows span all its
    // columns).
    virtual int GetMinChildBreadth() const { return 0; }

private:
    enum class CrossAlign { Start, Center, End };

    int GetScrollOffset(bool horizontal) const;

    const Axis m_axis;
    CrossAlign m_crossAlign = CrossAlign::Start;
};
