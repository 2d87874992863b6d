#pragma once
// "SMART RECORDSET": the fields of a new recordset beside six radiograph
// slots filled from the images chosen on one day. The dialog writes nothing;
// after Ok the caller adds the recordset, registers the images and stores the
// race. Ok is refused while a modality holds two images, while the created
// date is taken or while the type has 100 recordsets.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "sthumbnailinfo.h"

#include <QAbstractListModel>
#include <QSet>
#include <QVector>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QListView;
class QPlainTextEdit;

// The slots: one row per image, six free rows at first.
class CSmartRecordsetImageModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CSmartRecordsetImageModel(QObject* parent = nullptr);
    ~CSmartRecordsetImageModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Fills the first slot of the modality, or adds a row right after it when
    // that slot is taken; a modality without a slot is ignored.
    void setImage(const QString& modality, const QString& fileName, const QString& dateTime);
    // Frees a filled slot; rows are never removed.
    void clearImage(const QModelIndex& index);
    QVector<kalvora::CRecordsetImage> images() const { return m_images; }

    // The modalities of the six slots, in their order.
    static QStringList slotModalities();

private:
    static kalvora::CRecordsetImage freeSlot(const QString& modality);
    // Reads or downloads the thumbnail of the row with that file name and
    // tells the views; runs from the event loop, never inside a paint.
    void fetchThumbnail(const QString& fileName);

    // Thumbnails are cached once read, so painting does not ask the server again.
    QVector<kalvora::CRecordsetImage> m_images;
    // File names whose thumbnail was asked for: a failed download is not retried at every paint.
    mutable QSet<QString> m_fetched;
};

class CPatientSmartRecordset : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CPatientSmartRecordset(QWidget* parent = nullptr);
    ~CPatientSmartRecordset() override;

    // A date text in the shared date format; one that does not parse changes nothing.
    void setCreatedDate(const QString& text);
    void setImages(const QVector<SThumbnailInfo>& images);
    QVector<kalvora::CRecordsetImage> getImages() const { return m_pModel->images(); }
    QString getRace() const { return m_strRace; }
    kalvora::CRecordset getRecordset() const { return m_recordset; }

public slots:
    void slotDeleteRecordsetImage(const QModelIndex& index);
    void slotAccepted();
    void slotDescriptionChanged();

private:
    void initControls();
    void connectSignals();

    QVector<SThumbnailInfo> m_vecImages;
    CSmartRecordsetImageModel* m_pModel = nullptr;
    kalvora::CRecordset m_recordset;
    QString m_strRace = QStringLiteral("None");

    QComboBox* m_pCmbType = nullptr;
    QDateEdit* m_pDteDate = nullptr;
    QComboBox* m_pCmbClass = nullptr;
    QLabel* m_pLblAge = nullptr;
    QComboBox* m_pCmbAge = nullptr;
    QComboBox* m_pCmbRace = nullptr;
    QPlainTextEdit* m_pTxtDescription = nullptr;
    QListView* m_pLstImages = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
