/*
 * Declares the widget that holds the tab's three frames, passes patient changes on to them and
 * offers the thumbnail frame's signals as its own, so that a user of the tab can connect to the
 * tab alone.
 */
#pragma once
// The patient tab's workspace: patient information and charts on the left,
// the thumbnails on the right.

#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"

#include <QWidget>

class CPatientChartListFrame;
class CPatientInfoFrame;
class CPatientThumbnail;
class CPatientThumbnailFrame;
#include "cthumbpane.h"

class CPatientTabFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CPatientTabFrame(QWidget* parent = nullptr);

    void updatePatientInfo();
    void resetPatientInfo();
    // The frames are children of areas inside this widget, so Qt deletes them with it; callers
    // only borrow the pointers.
    CPatientThumbnailFrame* getThumbnailFrame() const { return m_pThumbnailFrame; }
    CPatientThumbnail* getCurrentThumbnail() const;
    CPatientInfoFrame* getInfoFrame() const { return m_pInfoFrame; }
    CPatientChartListFrame* getChartListFrame() const { return m_pChartListFrame; }

signals:
    // These are sent on from the thumbnail frame with the same arguments.
    void signalThumbRecordsetSelectionChanged(CThumbPane* pane, bool bSelected);
    void signalThumbnailViewChanged(int nIndex);
    void signalOpenViewerTabImage(kalvora::SRecordsetKey key, kalvora::CRecordsetImage rsImage);
    void signalEditRecordset();
    void signalDeleteRecordset();

public slots:
    void slotAddedRecordset();

private:
    CPatientInfoFrame* m_pInfoFrame = nullptr;
    CPatientChartListFrame* m_pChartListFrame = nullptr;
    CPatientThumbnailFrame* m_pThumbnailFrame = nullptr;
};
