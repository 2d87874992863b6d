#pragma once
// The import's Save and what waits for it: the images it works on, the
// pending changes in the order they were made, the imports it keeps in the
// outbox until they are finished, and the files the drops wrote. save()
// carries the changes out on the server in order (the uploads going ahead,
// the side files together), keeps every import before its upload goes, and
// tells what could not be saved; what failed stays pending for the next
// Save. It asks nothing: the import dialog collects the choices and shows
// the outcome.

#include "cimportimages.h"
#include "importfiles.h"
#include "simportchange.h"

#include "data/recordset/srecordsetkey.h"
#include "transfer/cdurablegroup.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CImportSaveRequests;

class CImportSave : public QObject
{
    Q_OBJECT
public:
    struct SInput
    {
        QString chartNo;
        kalvora::SRecordsetKey key;
        bool recordsetChosen = false; // a recordset is current in the dialog
        const char* owner = "Main"; // the log's component
    };
    struct SOutcome
    {
        bool savedAll = false;
        // Every outbox item the Save had to keep was kept.
        bool keptAll = true;
        // The user's own names of the images that could not be saved, and
        // of those that may have been stored (their answer lost).
        QStringList notSaved;
        QStringList unsure;
    };
    struct SChangedLists
    {
        bool recordset = false;
        bool serverList = false;
    };

    explicit CImportSave(QObject* parent = nullptr);
    // What a Save kept and could not finish is the outbox's now (the program may be ending).
    ~CImportSave() override;

    CImportImages& images() { return m_images; }
    const QList<SImportChange*>& changes() const { return m_changes; }
    bool isRunning() const { return m_requests != nullptr; }

    // Takes the change over; an import supersedes an earlier import into the
    // same slot. True when that took an image out of the server list.
    bool addChange(SImportChange* change);
    // A local import: its record in the server list, its change, the files
    // its copy wrote; true when it superseded an import into the same slot.
    bool addImport(const importfiles::SLocalImport& import, const QString& sourceName);
    // The image into the recordset: true when that took it out of the
    // server images in no recordset.
    bool addRegister(const kalvora::CRecordsetImage& image);
    // The image out of the current recordset, its held copy with the change:
    // true when no other recordset holds it, so it is in none now.
    bool addRemove(const kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& current);
    // An edit of the image, shown at once on its held copy (and on its
    // cephalogram's registration); it replaces the image's earlier edit.
    void addEdit(const kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key,
                 std::shared_ptr<IImportEdit> edit, bool registration);
    // The delete of a server image a recordset holds (its record taken out
    // of the list): the Save takes it out of every recordset, then deletes it.
    void addServerDelete(const kpquellarclient::x9ds::SImageInfo& record);
    // What a drop wrote without a sync: the next Save makes it durable with
    // its first group, before its first upload.
    void addDropped(const kalvora::CDurableGroup& written);
    // Which lists the pending changes changed.
    SChangedLists changedLists() const;
    // Drops every pending change; an import a Save kept is not finished later.
    void discard();

    SOutcome save(const SInput& input);

    // An image of the server list in no recordset (its record taken out of
    // the list), deleted at once: out of the list when it went, back at its
    // place when not. The delete's result.
    int deleteUnassigned(const QString& chartNo, const kpquellarclient::x9ds::SImageInfo& record, const char* owner);
    // A 3D model uploaded at once with its placeholder thumbnail: the
    // upload's result, the server's name in *serverName.
    static int uploadModel(const QString& chartNo, int imageKind, const QString& path, const QString& thumbnail,
                           QString* serverName);

signals:
    void signalProgress(int percent);

private:
    bool carryOut(SImportChange* change, QStringList* failedNames);
    int updateImageOnServer(const kalvora::CRecordsetImage& image);
    void keepImport(const SImportChange* change, kalvora::CDurableGroup* group);
    // Sends the side files that `change` must follow (all of them without
    // one), waits for them and finishes them.
    void finishSideSendsBefore(const SImportChange* change, QStringList* failedNames,
                               QList<const SImportChange*>* failed);
    // The change that imports the image `fileName` names; null when it is not a new one.
    const SImportChange* importOf(const QString& fileName) const;
    // After an upload: the image's server name in its entry, its changes and its kept item.
    void renameUploaded(SImportChange* change, const QString& serverName);
    void clearChanges();
    // Keeps the pending changes other than new images as one outbox item
    // before the first request, and each edit's store as an item of its own
    // that goes after it: to each change its place in it.
    QHash<const SImportChange*, int> keepChanges();

    CImportImages m_images;
    QList<SImportChange*> m_changes;
    SInput m_input;
    // The requests of the Save that runs, or nullptr.
    CImportSaveRequests* m_requests = nullptr;
    // Imports of that Save whose upload may have been stored (local names).
    QStringList m_maybeStored;
    // Imports a Save kept in the outbox and has not finished: local name to
    // the image's present name (the server's once uploaded).
    QHash<QString, QString> m_keptImports;
    std::unique_ptr<kalvora::CDurableGroup> m_droppedFiles;
    // The outbox item of the pending changes other than new images, held
    // while they are pending here; empty when none is kept.
    QString m_keptChanges;
    // While a Save runs: each change's place in that item.
    QHash<const SImportChange*, int> m_keptPlaces;
};
