#pragma once
// The images the import works on, one entry per image: its copy in the
// current recordset and its record in the patient's server list, under one
// name (the local copy's until its upload, then the server's). Each of the
// two lists keeps its own order; a rename is one change of the entry.

#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "x9ds/simageinfo.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <list>

struct SImportEntry
{
    QString fileName;
    kalvora::CRecordsetImage image; // while inRecordset
    bool inRecordset = false;
    kpquellarclient::x9ds::SImageInfo server; // while onServer
    bool onServer = false;
};

class CImportImages
{
public:
    CImportImages() = default;
    CImportImages(const CImportImages&) = delete;
    CImportImages& operator=(const CImportImages&) = delete;

    // The current recordset's images, in their order.
    void setRecordsetImages(const QVector<kalvora::CRecordsetImage>& images);
    QVector<kalvora::CRecordsetImage*> recordsetImages();
    kalvora::CRecordsetImage* recordsetImage(const QString& fileName);
    kalvora::CRecordsetImage* recordsetImageOfModality(const QString& modality);
    void addToRecordset(const kalvora::CRecordsetImage& image);
    // The image taken out of the recordset; an empty one when it holds none.
    kalvora::CRecordsetImage takeFromRecordset(const QString& fileName);
    // The first cephalogram of a photo's side, the first photo of a
    // cephalogram's, with its tag info for `key` read; empty when none.
    kalvora::CRecordsetImage partnerCephOf(const QString& modality, const kalvora::SRecordsetKey& key);
    kalvora::CRecordsetImage partnerPhotoOf(const QString& modality, const kalvora::SRecordsetKey& key);

    // The patient's images on the server, in the server's order, and those
    // in no recordset.
    void setServerImages(const QVector<kpquellarclient::x9ds::SImageInfo>& images);
    QVector<kpquellarclient::x9ds::SImageInfo> serverImages() const;
    const kpquellarclient::x9ds::SImageInfo* serverImage(const QString& fileName) const;
    void addServerImage(const kpquellarclient::x9ds::SImageInfo& image);
    // Out of the list, and back at its place (a delete that failed).
    bool takeServerImage(const QString& fileName, kpquellarclient::x9ds::SImageInfo* taken);
    void putBackServerImage(const kpquellarclient::x9ds::SImageInfo& image);
    QStringList& unassigned() { return m_unassigned; }
    bool isUnassigned(const QString& fileName) const { return m_unassigned.contains(fileName, Qt::CaseInsensitive); }
    // Reads the patient's server list (through the hub's when it holds the
    // patient) and which of them no recordset holds: the list's read result.
    int loadServerImages(const QString& chartNo);

    // The image's new name in both lists.
    void rename(const QString& from, const QString& to);

private:
    SImportEntry* find(const QString& fileName);
    const SImportEntry* find(const QString& fileName) const;
    SImportEntry* entry(const QString& fileName);
    void dropUnused();

    std::list<SImportEntry> m_entries; // stable: the orders point into it
    QVector<SImportEntry*> m_recordset;
    QVector<SImportEntry*> m_server;
    QStringList m_unassigned;
    int m_takenAt = -1; // where the last taken server image stood
};
