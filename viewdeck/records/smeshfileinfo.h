#pragma once
#include <QMetaType>
#include <QString>

namespace viewdeck {

// A 3D photo a 3D view is asked to show; the extra strings are only kept.
struct SMeshFileInfo
{
    QString strModality;
    QString strFileName;
    QString strExtra1;
    QString strExtra2;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::SMeshFileInfo)
