#pragma once
// The viewer's presentation tool bar: Pin; Panning, Zoom, Length and Capture
// View Frame (at most one on); the pointer.

#include "cpresentationtoolbar.h"

class CViewerPresentationToolBar : public CPresentationToolBar
{
    Q_OBJECT
public:
    using CPresentationToolBar::CPresentationToolBar;

    bool isAnyToolActive() override;
    bool isPinned() override;
    void setLengthEnabled(bool bEnabled) override;

protected:
    void createCommonToolBar() override;
    void createPinToolBar() override;
    void createPointerToolBar() override;
};
