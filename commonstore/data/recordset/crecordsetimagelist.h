#pragma once
// The images of one recordset of the current patient, loaded from and changed
// on the web server with blocking requests. Callers always get copies.

#include "commonstore_global.h"
#include "data/adata.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"

#include <QSharedPointer>
#include <QStringList>
#include <QVector>

namespace kalvora {

class COMMONSTORE_EXPORT CRecordsetImageList : public AData
{
    Q_OBJECT
public:
    explicit CRecordsetImageList(kprestclient::CHttpClient* client);
    ~CRecordsetImageList() override;

    // Copies the client, the state, the chart number, the images and the selection.
    CRecordsetImageList& operator=(const CRecordsetImageList& other);

    QString getChartNo() const { return m_chartNo; }
    void setChartNo(const QString& chartNo) { m_chartNo = chartNo; }
    int getSelectedIdx() const { return m_selectedIdx; }
    void setSelectedIdx(int index) { m_selectedIdx = index; }

    // Empties the images; selected index -1, state eNotLoaded.
    void clear();

    QVector<CRecordsetImage> getRecordsetImages() const { return m_images; }
    // Exact, case-sensitive comparisons.
    QVector<CRecordsetImage> getRecordsetImagesByModality(const QString& modality) const;
    CRecordsetImage getRecordsetImageByFilename(const QString& fileName) const;
    // The images that have been traced.
    QVector<CRecordsetImage> getRecordsetTracedImages() const;

    // Server operations: 0 on success, -1 on failure. Loads only from
    // eNotLoaded (0 at once otherwise); a failed or timed-out load leaves the
    // list empty and "not loaded".
    int loadDataFromServer(const SRecordsetKey& key);
    // keepTimes: the imported and traced times go with the request (see CRecordsetData).
    int addRecordsetImageToServer(const SRecordsetKey& key, const CRecordsetImage& image, bool keepTimes = false);
    int updateRecordsetImageOnServer(const SRecordsetKey& key, const CRecordsetImage& image, bool keepTimes = false);
    int removeRecordsetImageByFileNameOnServer(const SRecordsetKey& key, const QString& fileName);
    // The code of the last add, update or removal to show the user: the
    // server's error code when it refused, -1 for any other failure, 0 after a success.
    int getLastErrorCode() const { return m_lastErrorCode; }

    // Holds the read-back of the imported times the server gives added
    // images (one Save of many): the release reads the recordset's images
    // once for all that were added meanwhile.
    void holdImportedTimes() { ++m_importedTimeHolds; }
    void releaseImportedTimes(const SRecordsetKey& key);

    // Every held image of that file name becomes the image; no server call.
    void replaceRecordsetImage(const CRecordsetImage& image);
    // Gives every held image of that file name the non-null tags; no server call.
    void updateRecordsetImageTagInfo(const SRecordsetKey& key, const QString& fileName,
                                     const QSharedPointer<CTagbridge>& tag, const QSharedPointer<CTagInfo>& tagInfo);

private:
    // The imported times the server gave added images, read back into the
    // held copies; when one cannot be read the list counts as not loaded, so
    // that its next reader asks the server.
    void takeStoredImportedTimes(const SRecordsetKey& key, const QStringList& fileNames);

    QString m_chartNo;
    QVector<CRecordsetImage> m_images;
    int m_selectedIdx = -1;
    int m_lastErrorCode = 0;
    int m_importedTimeHolds = 0;
    QStringList m_importedTimesAsked;
};

} // namespace kalvora
