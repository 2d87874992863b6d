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
#include <memory>
#include <utility>

enum class EImportChange { eNone, eRegister, eRemove, eEdit, eImport, eDeleteServerImage };

// An image edit's store on the server (the edit dialog's result), as the
// Save runs it.
class IImportEdit
{
public:
    virtual ~IImportEdit() = default;
    // Kept as its own outbox item (kind eImageEdit) and held, before the
    // Save's first request, to go after the Save's kept item `after` (kind
    // eImportChanges): that item's sender sends it after a restart. Its
    // name; empty when it could not be kept.
    virtual QString keep(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key, const QString& after) = 0;
    // Its steps stored; false when one failed, its name in *failedSteps.
    virtual bool apply(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key, QStringList* failedSteps) = 0;
    // Its kept item dropped: the pending changes were discarded.
    virtual void drop() = 0;
};

// The edit dialog's result `R` as the Save runs it.
template <class R>
class CImportEditOf : public IImportEdit
{
public:
    explicit CImportEditOf(R result)
        : m_result(std::move(result))
    {
    }
    QString keep(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key, const QString& after) override
    {
        return m_result.keep(image, key, kalvora::COutbox::eImportChanges, after);
    }
    bool apply(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key, QStringList* failedSteps) override
    {
        return m_result.apply(image, key, failedSteps);
    }
    void drop() override { m_result.dropKept(); }

private:
    R m_result;
};

struct SImportChange
{
    EImportChange kind = EImportChange::eNone;
    QString fileName; // the image's present name
    QString sourceName; // an import's file as the user chose it
    QString localName; // an import's copy in the images folder, its outbox item's name
    kalvora::CRecordsetImage image;
    kpquellarclient::x9ds::SImageInfo serverImage;
    // An edit's store on the server, its kept item's name once kept, and
    // whether it registered a photo to its cephalogram.
    std::shared_ptr<IImportEdit> edit;
    QString keptEdit;
    bool editRegistration = false;
    QFuture<QByteArray> uploadThumbnail; // an import's JPEG thumbnail for its upload, made beside the drop
};
