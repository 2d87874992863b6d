#pragma once
// The viewer's presentation view: its tool bar and strip, and the patient
// information toggles of the viewer.

#include "cpresentationview.h"

class QListWidgetItem;

class CViewerPresentationView : public CPresentationView
{
    Q_OBJECT
public:
    using CPresentationView::CPresentationView;

    void toggleViewPatientInfo(viewdeck::CView* view) override;
    void togglePatientInfo() override;
    void setLengthToolEnabled(bool bEnabled) override;
    void connectControls() override;
    CPresentationToolBar* createToolBar() override;
    CPresentationThumbnailViewer* createThumbnailViewer() override;

signals:
    void signalRecordsetImageDoubleClicked(QListWidgetItem* item);
};
