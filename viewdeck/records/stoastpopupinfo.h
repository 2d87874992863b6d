#pragma once
#include "viewdeck_global.h"
#include "viewdeckenums.h"

#include <QFont>
#include <QMetaType>
#include <QString>

namespace viewdeck {

// A short message shown over a view or the host widget for a time.
struct VIEWDECK_EXPORT SToastPopupInfo
{
    SToastPopupInfo();

    QString strText;
    EToastPopupPosition position = ToastBottom;
    int timeout = 2000;
    QFont font;
    QString strTextColor = QStringLiteral("#ffffff");
    int horizontalAlignment = 132;
    EInfoTextStyle textStyle = InfoTextNormal;
    QString strTextStyleColor = QStringLiteral("black");
    QString strBackgroundColor = QStringLiteral("#66000000");
    QString strBorderColor = QStringLiteral("#000000");
    int borderWidth = 1;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::SToastPopupInfo)
