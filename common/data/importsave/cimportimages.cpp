/*
 * Holds the images an import works with as one list of entries, where a file in both the recordset
 * and the server's list normally shares one entry. m_recordset and m_server keep the order of each
 * side as pointers into m_entries, and the flags inRecordset and onServer tell which sides an
 * entry belongs to. Removing from a side goes in a fixed order: pointer out, flag and data
 * cleared, then dropUnused, which frees entries on neither side. loadServerImages fills the server
 * side and works out which images no recordset lists.
 */
#include "cimportimages.h"

#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

using kalvora::CRecordsetImage;
using kpquellarclient::x9ds::SImageInfo;

// Gives the first match in order of creation, ignoring case, so of two entries with one name only
// the earlier is found here.
SImportEntry* CImportImages::find(const QString& fileName)
{
    for (SImportEntry& each : m_entries)
        if (each.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &each;
    return nullptr;
}

const SImportEntry* CImportImages::find(const QString& fileName) const
{
    for (const SImportEntry& each : m_entries)
        if (each.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &each;
    return nullptr;
}

// The pointer stays good while other entries come and go, but an entry with neither flag set is
// freed by the next dropUnused.
SImportEntry* CImportImages::entry(const QString& fileName)
{
    if (SImportEntry* found = find(fileName))
        return found;
    m_entries.emplace_back();
    m_entries.back().fileName = fileName;
    return &m_entries.back();
}

// Call it only once the pointers to such entries have left m_recordset and m_server, else those
// lists would point to freed entries.
void CImportImages::dropUnused()
{
    m_entries.remove_if([](const SImportEntry& each) { return !each.inRecordset && !each.onServer; });
}

void CImportImages::setRecordsetImages(const QVector<CRecordsetImage>& images)
{
    for (SImportEntry* each : qAsConst(m_recordset)) {
        each->inRecordset = false;
        each->image = CRecordsetImage();
    }
    m_recordset.clear();
    dropUnused();
    for (const CRecordsetImage& image : images)
        addToRecordset(image);
}

// The pointers lead into the entries themselves, so changes through them are kept. A new file name
// must go through rename instead, since lookups compare the entry's own fileName.
QVector<CRecordsetImage*> CImportImages::recordsetImages()
{
    QVector<CRecordsetImage*> images;
    for (SImportEntry* each : qAsConst(m_recordset))
        images.append(&each->image);
    return images;
}

CRecordsetImage* CImportImages::recordsetImage(const QString& fileName)
{
    for (SImportEntry* each : qAsConst(m_recordset))
        if (each->fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &each->image;
    return nullptr;
}

CRecordsetImage* CImportImages::recordsetImageOfModality(const QString& modality)
{
    for (SImportEntry* each : qAsConst(m_recordset))
        if (each->image.getModality().compare(modality, Qt::CaseInsensitive) == 0)
            return &each->image;
    return nullptr;
}

void CImportImages::addToRecordset(const CRecordsetImage& image)
{
    // A name twice in the recordset is two entries of it, as the server's list may hold.
    SImportEntry* target = recordsetImage(image.getFileName()) ? nullptr : find(image.getFileName());
    // Without a new entry here, a second image of the same name would overwrite the first. A name
    // known only from the server joins that entry and keeps its spelling: with "a.jpg" on the
    // server, adding "A.JPG" leaves fileName as "a.jpg".
    if (!target) {
        m_entries.emplace_back();
        target = &m_entries.back();
        target->fileName = image.getFileName();
    }
    target->image = image;
    target->inRecordset = true;
    m_recordset.append(target);
}

CRecordsetImage CImportImages::takeFromRecordset(const QString& fileName)
{
    for (int i = 0; i < m_recordset.size(); ++i) {
        SImportEntry* each = m_recordset.at(i);
        if (each->fileName.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        // Copied before the entry is cleared, as dropUnused may free it. Only the first of a
        // doubled name is taken; with no match a default image is returned.
        const CRecordsetImage taken = each->image;
        m_recordset.removeAt(i);
        each->inRecordset = false;
        each->image = CRecordsetImage();
        dropUnused();
        return taken;
    }
    return CRecordsetImage();
}

namespace {

// The other side of a registration pair: a photo's cephalogram, a cephalogram's photo.
QString partnerModality(const QString& modality, bool cephOfPhoto)
{
    // Both lists must keep the same order, as a pair is matched by index: "Photo_PA" is at 1 and
    // gives "Cephalo_PA". The match is case-sensitive, and any other modality gives an empty
    // string.
    static const QStringList photos = {QStringLiteral("Photo_Lateral"), QStringLiteral("Photo_PA")};
    static const QStringList cephs = {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Cephalo_PA")};
    const QStringList& from = cephOfPhoto ? photos : cephs;
    const QStringList& to = cephOfPhoto ? cephs : photos;
    const int at = from.indexOf(modality);
    return at >= 0 ? to.at(at) : QString();
}

} // namespace

CRecordsetImage CImportImages::partnerCephOf(const QString& modality, const kalvora::SRecordsetKey& key)
{
    const QString partner = partnerModality(modality, true);
    CRecordsetImage* held = partner.isEmpty() ? nullptr : recordsetImageOfModality(partner);
    if (!held)
        return CRecordsetImage();
    // The tag is requested on a copy, which is what the caller gets, not the held entry.
    CRecordsetImage image = *held;
    image.getKVATag(key, false);
    return image;
}

CRecordsetImage CImportImages::partnerPhotoOf(const QString& modality, const kalvora::SRecordsetKey& key)
{
    const QString partner = partnerModality(modality, false);
    CRecordsetImage* held = partner.isEmpty() ? nullptr : recordsetImageOfModality(partner);
    if (!held)
        return CRecordsetImage();
    CRecordsetImage image = *held;
    image.getKVATag(key, false);
    return image;
}

void CImportImages::setServerImages(const QVector<SImageInfo>& images)
{
    // Flags are cleared through the old pointers before dropUnused, so an entry also in the
    // recordset survives and is found again by addServerImage.
    for (SImportEntry* each : qAsConst(m_server)) {
        each->onServer = false;
        each->server = SImageInfo();
    }
    m_server.clear();
    dropUnused();
    for (const SImageInfo& image : images)
        addServerImage(image);
}

QVector<SImageInfo> CImportImages::serverImages() const
{
    QVector<SImageInfo> images;
    for (const SImportEntry* each : m_server)
        images.append(each->server);
    return images;
}

const SImageInfo* CImportImages::serverImage(const QString& fileName) const
{
    for (const SImportEntry* each : m_server)
        if (each->fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &each->server;
    return nullptr;
}

void CImportImages::addServerImage(const SImageInfo& image)
{
    SImportEntry* target = serverImage(image.strImgFileName) ? nullptr : find(image.strImgFileName);
    if (!target) {
        m_entries.emplace_back();
        target = &m_entries.back();
        target->fileName = image.strImgFileName;
    }
    target->server = image;
    target->onServer = true;
    m_server.append(target);
}

bool CImportImages::takeServerImage(const QString& fileName, SImageInfo* taken)
{
    for (int i = 0; i < m_server.size(); ++i) {
        SImportEntry* each = m_server.at(i);
        if (each->fileName.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        if (taken)
            *taken = each->server;
        m_server.removeAt(i);
        each->onServer = false;
        each->server = SImageInfo();
        // Only the latest position is remembered, so a put-back restores the place of the last
        // image taken.
        m_takenAt = i;
        dropUnused();
        return true;
    }
    return false;
}

void CImportImages::putBackServerImage(const SImageInfo& image)
{
    addServerImage(image);
    SImportEntry* back = m_server.takeLast();
    // addServerImage appends, so the entry is moved from the end to its old place. Taken from
    // index 2 of 5, it returns to 2; if only 1 other is left by then, the bound makes it 1.
    m_server.insert(qBound(0, m_takenAt, int(m_server.size())), back);
}

int CImportImages::loadServerImages(const QString& chartNo)
{
    QVector<SImageInfo> images;
    m_unassigned.clear();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    // One read of the list serves the dialog, its thumbnails and the hub's
    // list of the patient.
    int listed = -1;
    if (data && data->getChartNo() == chartNo) {
        listed = data->downloadPatientImageList();
        images = data->getPatientImageList();
    } else {
        listed = kalvora::CFileTransferHelper::getPatientImageList(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                                   chartNo, &images);
    }
    // Done whatever the result, so the former server list is replaced after a failed read too.
    setServerImages(images);
    if (listed == 0)
        CThumbnailManager::downloadThumbnailsOfImages(chartNo, images);
    // m_unassigned is left empty here, so an empty list does not prove that each image is
    // assigned.
    if (listed != 0 || !data)
        return listed;
    const QVector<kalvora::CRecordset> recordsets = data->getRecordsets();
    for (const SImageInfo& info : qAsConst(images)) {
        if (m_unassigned.contains(info.strImgFileName, Qt::CaseInsensitive))
            continue;
        bool assigned = false;
        for (const kalvora::CRecordset& recordset : recordsets) {
            // An answer without a file name counts as not listed; the first recordset that lists
            // the image ends the search.
            if (!data->getRecordsetImageByFileName(recordset.getRecordsetKey(), info.strImgFileName)
                     .getFileName()
                     .isEmpty()) {
                assigned = true;
                break;
            }
        }
        if (!assigned)
            m_unassigned.append(info.strImgFileName);
    }
    return listed;
}

void CImportImages::rename(const QString& from, const QString& to)
{
    // Goes on after a match, as a name may have several entries. The entry's name and the copies
    // inside image and server change together, so lookups and the data handed out agree.
    for (SImportEntry& each : m_entries) {
        if (each.fileName.compare(from, Qt::CaseInsensitive) != 0)
            continue;
        each.fileName = to;
        if (each.inRecordset)
            each.image.setFileName(to);
        if (each.onServer)
            each.server.strImgFileName = to;
    }
}
