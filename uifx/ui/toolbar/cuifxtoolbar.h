#pragma once
// The tool bar every container creates, filled from button descriptions.

#include "cuifxtoolbarex.h"

#include <QString>

struct SToolBarItemInfo
{
    int nItemId = 0;
    QString strIcon;           // base name of the button's images
    QString strText;           // left empty: icons only
    QString strToolTip;        // also the status tip
    bool bCheckable = false;
    bool bAutoRelease = false; // released when another tool is chosen
    int nGroupId = 0;
    QString strOffIcon;        // image of the unchecked state; empty for one image
};

class CUIFXToolBar : public CUIFXToolBarEx
{
    Q_OBJECT
public:
    explicit CUIFXToolBar(QWidget* parent = nullptr);

    // State 0 normal, 1 disabled; other states give an empty path.
    virtual QString getIconPath(const QString& strName, int nState);

    void addButtons(const SToolBarItemInfo* items, int count, bool bExclusive);
};
