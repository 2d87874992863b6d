#pragma once
#include <QMetaType>
#include <QString>

namespace viewdeck {

// An image (2D view) or a video (video view) a view is asked to show.
struct SImageFileInfo
{
    QString strModality;
    QString strFileName;
    QString strFilePath;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::SImageFileInfo)
