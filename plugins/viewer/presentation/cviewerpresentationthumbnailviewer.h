#pragma once
// The viewer's presentation strip: the viewer layouts or the images of a
// recordset of the patient, a recordset box and a pin.

#include "cpresentationthumbnailviewer.h"

class CRecordsetImageListWidget;
class QComboBox;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kalvora {
class CRecordsetImage;
// Puts an image into a list by the "ImageModalityBox" order: before the first
// item whose modality is unknown or not earlier; unknown modalities last.
void insertRecordsetImageItem(CRecordsetImageListWidget* list, const CRecordsetImage& image);
}

class CViewerPresentationThumbnailViewer : public CPresentationThumbnailViewer
{
    Q_OBJECT
public:
    explicit CViewerPresentationThumbnailViewer(QWidget* parent = nullptr);

    void setPinned(bool bPinned) override;
    bool isPinned() override;
    void refresh() override;
    void createControls() override;

    CRecordsetImageListWidget* imageList() const { return m_pImageList; }
    QComboBox* recordsetCombo() const { return m_pCmbRecordset; }
    QRadioButton* layoutButton() const { return m_pRdoLayout; }
    QRadioButton* imageButton() const { return m_pRdoImage; }
    QPushButton* pinButton() const { return m_pBtnPin; }

signals:
    void signalItemDoubleClicked(QListWidgetItem* item);

public slots:
    void slotRecordsetSelected() override;
    void slotLayoutSelected(QListWidgetItem* item);
    void slotPinPopup(bool bPinned);
    void slotLayoutImageSelect();

protected:
    void leaveEvent(QEvent* event) override;

private:
    void buildForm();
    void loadLayoutLists();
    void filterCustomLayouts();
    void fillLayoutList();
    void fillRecordsetCombo();

    CRecordsetImageListWidget* m_pImageList = nullptr;
    bool m_bPinned = false;
    QLabel* m_pLblRecordset = nullptr;
    QLabel* m_pLblType = nullptr;
    QComboBox* m_pCmbRecordset = nullptr;
    QRadioButton* m_pRdoLayout = nullptr;
    QRadioButton* m_pRdoImage = nullptr;
    QPushButton* m_pBtnPin = nullptr;
    QWidget* m_pLists = nullptr;
};
