#pragma once
// The recordsets of the patient currently open, the images and the
// treatment-simulation entries of each recordset, and the patient's image
// list as the server keeps it. Every server operation goes to the list that
// owns the data; this object picks or creates the list and announces changes.

#include "commonstore_global.h"
#include "data/adata.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/irecordsetimagehome.h"
#include "data/recordset/srecordsetkey.h"
#include "vtosto/crecordsetvtosto.h"
#include "x9ds/simageinfo.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QWidget;

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class CRecordsetList;
class CRecordsetImageList;
class CRecordsetVTOSTOList;

class COMMONSTORE_EXPORT CRecordsetData : public QObject, public IRecordsetImageHome
{
    Q_OBJECT
public:
    explicit CRecordsetData(kprestclient::CHttpClient* client);
    ~CRecordsetData() override;

    // Patient and clearing. setChartNo: -1 (nothing changes) for the current number.
    int setChartNo(const QString& chartNo);
    QString getChartNo() const { return m_chartNo; }
    void clear();
    void clearRecordsets();
    int clearRecordsetImages(SRecordsetKey key);

    // Recordsets.
    int loadRecordsetsFromServer();
    QVector<CRecordset> getRecordsets() const;
    // The patient's recordsets whose create may have been stored (its answer
    // lost, no check settled it yet), as that create sent them; number 0.
    QVector<CRecordset> getUnsettledRecordsets() const;
    // Asks the server again for one of those (as getUnsettledRecordsets()
    // gives it), sending nothing: 0 and eFoundFirst when it is stored (then
    // listed), else a failure with eNotFound (settled: not stored) or
    // eUnchecked (still unsettled).
    int checkUnsettledRecordset(const CRecordset& sent, int* outcome);
    // True when the create of the recordset's VTO/STO entry of that name had
    // no answer and no check settled it: it may be stored.
    bool isVTOSTOCreateUnsettled(SRecordsetKey key, const QString& name) const;
    // The last load of the list could not read it (signalRecordsetListUnreadable).
    bool isRecordsetListUnreadable() const;
    CRecordset getRecordset(SRecordsetKey key) const;
    int addRecordsetToServer(CRecordset recordset, int* outcome = nullptr, const QString& attemptId = QString());
    int updateRecordsetOnServer(SRecordsetKey key, CRecordset recordset);
    // The update of a recordset a window edits (CRecordsetList::updateChangedOnServer):
    // 0 with *stored, CRecordsetList::kGone, or -1. A new date starts every list afresh.
    int updateChangedOnServer(const CRecordset& loaded, const CRecordset& edited, QWidget* parent,
                              CRecordset* stored = nullptr);
    int removeRecordsetOnServer(SRecordsetKey key);
    int getSelectedRecordsetIdx() const;
    void setSelectedRecordsetIdx(int index);
    // By stage position in the server's stage list, then by created date.
    static void sortRecordset(QVector<CRecordset>& recordsets, bool descending);

    // Recordset images.
    int loadRecordsetImagesFromServer(SRecordsetKey key);
    bool readyRecordsetImages(SRecordsetKey key) const override;
    QVector<CRecordsetImage> getRecordsetImages(SRecordsetKey key) const;
    QVector<CRecordsetImage> getRecordsetImagesByModality(SRecordsetKey key, QString modality) const;
    QVector<CRecordsetImage> getRecordsetTracedImages(SRecordsetKey key) const;
    CRecordsetImage getRecordsetImageByFileName(SRecordsetKey key, QString fileName) const override;
    // keepTimes sends the image's imported and traced times for the server to
    // keep (an image brought back from a package); otherwise the server dates them.
    int addRecordsetImageToServer(SRecordsetKey key, CRecordsetImage image, bool keepTimes = false) override;
    int updateRecordsetImageOnServer(SRecordsetKey key, CRecordsetImage image, bool notify, bool keepTimes = false);
    // The loaded list takes the image (tags, thumbnail) whose record the
    // server holds as it is: nothing is sent.
    void updateLoadedRecordsetImage(SRecordsetKey key, const CRecordsetImage& image, bool notify);
    void updateRecordsetImageTag(SRecordsetKey key, QString fileName, QSharedPointer<CTagbridge> tag,
                                 QSharedPointer<CTagInfo> tagInfo, bool notify);
    int removeImageFromRecordsetByFileNameOnServer(SRecordsetKey key, QString fileName) override;
    // The code of the last image removal to show the user: the server's error
    // code when it refused, -1 for any other failure, 0 after a success.
    int getLastRemovalErrorCode() const { return m_lastRemovalErrorCode; }
    int getSelectedRecordsetImageIdx(SRecordsetKey key) const;
    void setSelectedRecordsetImageIdx(SRecordsetKey key, int index);

    // Simulation entries.
    int loadRecordsetVTOSTODataListFromServer(SRecordsetKey key) override;
    // Reads the list again though loaded: another workstation may have added rows.
    int reloadRecordsetVTOSTODataListFromServer(SRecordsetKey key);
    QVector<CRecordsetVTOSTO> getRecordsetVTOSTODataList(SRecordsetKey key) const override;
    CRecordsetVTOSTO getRecordsetVTOSTODataByName(SRecordsetKey key, QString name) const;
    // keepTimes sends the entry's created and updated times for the server to keep.
    int addRecordsetVTOSTODataToServer(SRecordsetKey key, CRecordsetVTOSTO entry, bool keepTimes = false);
    int updateRecordsetVTOSTODataOnServer(SRecordsetKey key, const CRecordsetVTOSTO& oldEntry,
                                          const CRecordsetVTOSTO& newEntry);
    int removeRecordsetVTOSTODataByNameFromServer(SRecordsetKey key, QString name) override;

    // The patient's images as the server lists them.
    int downloadPatientImageList();
    const QVector<kpquellarclient::x9ds::SImageInfo>& getPatientImageList() const { return m_patientImages; }
    // Holds the refreshes of the patient's image list (one Save of many
    // images): the release downloads it once when one was asked meanwhile,
    // unless `refresh` is false because the caller downloads it next itself.
    void holdPatientImageList() { ++m_patientImageListHolds; }
    void releasePatientImageList(bool refresh = true);
    // Holds the read-back of the imported times of the images added to the
    // recordset `key` (CRecordsetImageList::holdImportedTimes); the release
    // reads them once.
    void holdImportedTimes(SRecordsetKey key);
    void releaseImportedTimes(SRecordsetKey key);
    kpquellarclient::x9ds::SImageInfo getPatientImageInfo(const QString& fileName) const;
    // The patient's image list as a patient switch read it along with its
    // other reads: the next setChartNo of that chart takes it instead of
    // asking the server again. An empty chart number drops what was handed.
    void primePatientImageList(const QString& chartNo, const QVector<kpquellarclient::x9ds::SImageInfo>& images);
    QDateTime getPatientImageAcqDateTime(const QString& fileName) const;

    // Process-wide lists, loaded once through the data hub's client.
    static QVector<QString> getClassifications();
    static QVector<QString> getRecordsetStages();

signals:
    void signalRecordsetListUpdated(QString chartNo);
    void signalRecordsetListUnreadable(QString chartNo);
    void signalRecordsetImageListUpdated(QString chartNo, kalvora::SRecordsetKey key);
    void signalVTOSTODataListUpdated(QString chartNo, kalvora::SRecordsetKey key);
    void signalRecordsetImageUpdated(QString chartNo, kalvora::SRecordsetKey key, QString fileName);
    void signalRecordsetSelectionChanged();

private:
    CRecordsetImageList* imageList(const SRecordsetKey& key) const;
    CRecordsetImageList* ensureImageList(const SRecordsetKey& key);
    CRecordsetVTOSTOList* vtostoList(const SRecordsetKey& key) const;
    CRecordsetVTOSTOList* ensureVTOSTOList(const SRecordsetKey& key);

    kprestclient::CHttpClient* m_pHttpClient = nullptr;
    QString m_chartNo;
    int m_lastRemovalErrorCode = 0;
    CRecordsetList* m_recordsetList = nullptr;
    QMap<SRecordsetKey, CRecordsetImageList*> m_imageLists;
    QMap<SRecordsetKey, CRecordsetVTOSTOList*> m_vtostoLists;
    QVector<kpquellarclient::x9ds::SImageInfo> m_patientImages;
    int m_patientImageListHolds = 0;
    bool m_patientImageListAsked = false;
    QString m_primedChartNo;
    QVector<kpquellarclient::x9ds::SImageInfo> m_primedImages;

    static QVector<QString> s_vecClassifications;
    static QVector<QString> s_vecRecordsetStages;
};

} // namespace kalvora
