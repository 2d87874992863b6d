#pragma once
// The plug-ins' handle on a view's title; the text is the controller's.

#include "viewdeck_global.h"

#include <QString>

namespace viewdeck {

class CViewController;

class VIEWDECK_EXPORT CViewTitle
{
public:
    explicit CViewTitle(CViewController* controller);

    // "Photo_3D", in any case, is shown as "3D_Photo".
    void setText(const QString& text);
    QString text() const;

private:
    CViewController* m_controller;
};

} // namespace viewdeck
