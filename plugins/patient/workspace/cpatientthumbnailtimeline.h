#pragma once
// The patient's images by day: one pane per day, newest first, and on top
// the patient's next appointment.

#include "cpatientthumbnail.h"

#include <QDate>
#include <QMap>

class CPatientThumbnailTimeline : public CPatientThumbnail
{
    Q_OBJECT
public:
    explicit CPatientThumbnailTimeline(QWidget* parent);

    void loadThumbnails() override;
    void clearThumbnails() override;
    void addRecordsetImages(const QString& chartNo, const kalvora::SRecordsetKey& key);
    void addScheduledPane();
    CThumbPane* datePane(const QDate& date);
    static QString datePaneTitle(const QDate& date);

public slots:
    void slotRecordsetImageListUpdated(QString strChartNo, kalvora::SRecordsetKey key) override;
    void slotRecordsetImageUpdated(QString strChartNo, kalvora::SRecordsetKey key, QString strImageFilename) override;
    void slotVTOSTODataListUpdated(QString strChartNo, kalvora::SRecordsetKey key) override;
    void slotThumbWidgetContextMenu(QPoint pt, QListWidgetItem* pItem) override;

private:
    // The day of each day pane, so that panes stand by date whatever the format.
    QMap<QString, QDate> m_paneDates;
};
