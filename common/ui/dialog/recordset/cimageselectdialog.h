#pragma once
// "IMAGE": a recordset of the current patient and one of its images.
// "CAPTURE": a captured picture shown as an extra "Captured" image of the
// chosen recordset; OK uploads it with its thumbnails and adds it to that
// recordset. A failed upload or registration is shown and the dialog stays
// open; a refused registration takes the uploaded image off the server again.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"
#include "sthumbnailstyle.h"

#include <QImage>
#include <QStringList>

class CThumbnailWidget;
class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;

class CImageSelectDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CImageSelectDialog(bool capture, const QStringList& excludedModalities, QWidget* parent = nullptr);
    ~CImageSelectDialog() override;

    void setCapturedImage(const QString& path);
    QString getSelectedFileName() const { return m_strSelectedFileName; }

public slots:
    void slotAccepted();
    void slotRecordsetSelected();
    void slotThumbSizeUp();
    void slotThumbSizeDn();
    void slotThumbSliderChanged(int value);
    void slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void slotItemDoubleClicked(QListWidgetItem* item);
    void slotRecordsetImageListUpdated(QString chartNo, kalvora::SRecordsetKey key);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void setupControls();
    void initThumbnailStyle();
    void connectSignals();
    void fillRecordsetList();
    kalvora::CRecordset currentRecordset() const;
    void loadCurrentRecordsetImages();
    // 0 when the picture was uploaded and added to the current recordset.
    int uploadCapturedImage();
    void finish();

    QString m_strSelectedFileName;
    QString m_strCapturedFile;
    QImage m_imgCaptured;
    bool m_bCapture = false;
    SThumbnailStyle m_style;
    CThumbnailWidget* m_pThumbnailWidget = nullptr;
    QStringList m_lstExcludedModalities;

    QListWidget* m_pLstRecordset = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    QPushButton* m_pBtnSizeDn = nullptr;
    QPushButton* m_pBtnSizeUp = nullptr;
    QSlider* m_pSldSize = nullptr;
};
