#pragma once
// What a drop onto an import slot carries: an image of the thumbnail list
// (a local file, or a server image by name), a slot's image moved to
// another modality, or files from elsewhere.

#include <QString>
#include <QStringList>

class QMimeData;

struct SImportDrop
{
    enum EKind { eNothing, eLocalFile, eServerImage, eOtherSlot, eFiles };
    EKind kind = eNothing;
    QString fileName; // the server image's name, or the moved image's
    QString modality; // the moved image's own
    QStringList paths; // the local files
};

SImportDrop readImportDrop(const QMimeData* mimeData);
