#pragma once
// Control-panel item listing the landmarks of the selected photo.

#include "cuifxcontrolpanelitem.h"
#include "sphotolandmark.h"

class QListWidget;

class CControlitemPhotoLandmarkList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    // The map is the dialog's; the item only reads it (and adds empty lists).
    CControlitemPhotoLandmarkList(kalvora::PhotoLandmarkMap* landmarks, QWidget* parent = nullptr);

    // Lists the modality's landmarks in list order and makes the first current.
    void setModality(const QString& modality);
    // False when no row is current.
    bool currentLandmark(QString& name) const;
    // Makes the first row named exactly so current; no match changes nothing.
    void selectLandmark(const QString& name);

    QListWidget* listWidget() const { return m_pList; }

signals:
    void signalSelectLandmark(QString name);

public slots:
    void slotSelectPhotoLandmark(int nIndex);

private:
    kalvora::PhotoLandmarkMap* m_pLandmarks = nullptr;
    QListWidget* m_pList = nullptr;
};
