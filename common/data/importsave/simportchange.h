#pragma once
// One change of the import that waits for Save; the Save object owns the records.

#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "x9ds/simageinfo.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>

enum class EImportChange { eNone, eRegister, eRemove, eEdit, eImport, eDeleteServerImage };

struct SImportChange
{
    EImportChange kind = EImportChange::eNone;
    QString fileName; // the image's present name
    QString sourceName; // an import's file as the user chose it
    QString localName; // an import's copy in the images folder, its outbox item's name
    kalvora::CRecordsetImage image;
    kpquellarclient::x9ds::SImageInfo serverImage;
    // An edit's store on the server (the edit dialog's result), and whether
    // it registered a photo to its cephalogram.
    std::function<bool(kalvora::CRecordsetImage&, const kalvora::SRecordsetKey&, QStringList*)> applyEdit;
    bool editRegistration = false;
    QFuture<QByteArray> uploadThumbnail; // an import's JPEG thumbnail for its upload, made beside the drop
};
