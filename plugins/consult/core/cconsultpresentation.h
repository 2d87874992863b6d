#pragma once
// The Consult tab's full-screen presentation: the shared presentation view
// with the tab's tool bar (Pin; Panning, Zoom, Capture Selected Window; the
// pointer) and a strip of the held recordset's images and the contents.

#include "cpresentationthumbnailviewer.h"
#include "cpresentationtoolbar.h"
#include "cpresentationview.h"
#include "sconsultcontent.h"

#include <QVector>

class CContentListWidget;
class CRecordsetImageListWidget;
class QComboBox;
class QLabel;
class QListWidgetItem;
class QPushButton;

class CConsultPresentationToolBar : public CPresentationToolBar
{
    Q_OBJECT
public:
    using CPresentationToolBar::CPresentationToolBar;

    bool isAnyToolActive() override;
    bool isPinned() override;

protected:
    void createCommonToolBar() override;
    void createPinToolBar() override;
    void createPointerToolBar() override;
};

class CConsultPresentationThumbnailViewer : public CPresentationThumbnailViewer
{
    Q_OBJECT
public:
    explicit CConsultPresentationThumbnailViewer(QWidget* parent = nullptr);

    void setPinned(bool bPinned) override;
    bool isPinned() override;
    void refresh() override;
    void createControls() override;
    void setContents(const QVector<consultds::SConsultContent>& contents);
    QVector<consultds::SConsultContent> contents() const { return m_contents; }
    // The held recordset again by key (the first one when it is gone) and its images.
    void loadRecordsetImages();

    CRecordsetImageListWidget* imageList() const { return m_pImageList; }
    CContentListWidget* contentList() const { return m_pContentList; }
    QComboBox* recordsetCombo() const { return m_pCmbRecordset; }

signals:
    void signalRecordsetImageDoubleClicked(QListWidgetItem* item);
    void signalContentDoubleClicked(QListWidgetItem* item);

public slots:
    void slotRecordsetSelected() override;

protected:
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillRecordsetList();
    void fillContentList();

    QVector<consultds::SConsultContent> m_contents;
    QComboBox* m_pCmbRecordset = nullptr;
    CRecordsetImageListWidget* m_pImageList = nullptr;
    CContentListWidget* m_pContentList = nullptr;
    QWidget* m_pImageColumn = nullptr;
    QWidget* m_pContentColumn = nullptr;
    QPushButton* m_pBtnPin = nullptr;
};

class CConsultPresentationView : public CPresentationView
{
    Q_OBJECT
public:
    using CPresentationView::CPresentationView;

    void createControls() override;
    void toggleViewPatientInfo(viewdeck::CView* view) override;
    void setLengthToolEnabled(bool) override {}
    void connectControls() override;
    CPresentationToolBar* createToolBar() override;
    CPresentationThumbnailViewer* createThumbnailViewer() override;
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    void setConsultContents(const QVector<consultds::SConsultContent>& contents);
    void refreshRecordsetImages();
    kalvora::CRecordset currentRecordset() const;
    // The tool bar and the strip closed, their tools ended.
    void closePopups();
    // The skin files of the natural theme, when they are there.
    void loadSkin();

signals:
    void signalRecordsetImageDoubleClicked(QListWidgetItem* item);
    void signalDragRecordsetImage(kalvora::CRecordsetImage rsImage);
    void signalContentDoubleClicked(QListWidgetItem* item);
    void signalDragContent(consultds::SConsultContent content);

public slots:
    void slotSetImageToView(viewdeck::CView* view);
};
