#pragma once
// The patient's images by recordset: one pane per recordset, whose header
// can be selected and carries the recordset menu.

#include "cpatientthumbnail.h"

class CPatientThumbnailRecordset : public CPatientThumbnail
{
    Q_OBJECT
public:
    explicit CPatientThumbnailRecordset(QWidget* parent);

    void loadThumbnails() override;
    QList<kalvora::CRecordset*> getSelectedRecordsets() override;
    static QString recordsetPaneTitle(const kalvora::CRecordset& recordset);

signals:
    void signalThumbRecordsetSelectionChanged(CThumbPane* pane, bool bSelected);

public slots:
    void slotRecordsetImageListUpdated(QString strChartNo, kalvora::SRecordsetKey key) override;
    void slotRecordsetImageUpdated(QString strChartNo, kalvora::SRecordsetKey key, QString strImageFilename) override;
    void slotVTOSTODataListUpdated(QString strChartNo, kalvora::SRecordsetKey key) override;
};
