/*
 * Shows a picture for one landmark in a fixed 240 by 240 panel item. The constructor registers the
 * picture resources and builds a label without margins; showGuide then looks the landmark up in
 * the caller's map by modality and name and loads its picture into that label.
 */
#include "ccontrolitemphotoguide.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

// The guide pictures are resources of this static library.
static void initPhotoGuideResources()
{
    Q_INIT_RESOURCE(photo3d);
}

CControlitemPhotoGuide::CControlitemPhotoGuide(kalvora::PhotoLandmarkMap* landmarks, QWidget* parent)
    : CUIFXControlPanelitem(parent)
    , m_pLandmarks(landmarks)
{
    initPhotoGuideResources();
    setObjectName(QStringLiteral("CControlitemPhotoGuide"));
    setWindowTitle(QStringLiteral("Form"));
    resize(240, 240);
    setMinimumSize(240, 240);
    setMaximumSize(240, 240);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("wdgControlPhotoGuide"));
    auto* inner = new QGridLayout(frame);
    inner->setObjectName(QStringLiteral("grlControlPhotoGuide"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_pLblGuide = new QLabel(frame);
    m_pLblGuide->setObjectName(QStringLiteral("lblLandmarkGuide"));
    inner->addWidget(m_pLblGuide, 0, 0);
    grid->addWidget(frame, 0, 0);
}

void CControlitemPhotoGuide::showGuide(const QString& modality, const QString& landmarkName)
{
    // The map is held by raw pointer and may be null; it has to outlive this item.
    if (!m_pLandmarks)
        return;
    const QVector<kalvora::SPhotoLandmark>& list = (*m_pLandmarks)[modality];
    for (const kalvora::SPhotoLandmark& landmark : list) {
        if (landmark.name != landmarkName)
            continue;
        const QPixmap picture(landmark.guideImage);
        if (!picture.isNull())
            m_pLblGuide->setPixmap(picture);
        // Stops at the first name match even if its picture failed to load, so a later duplicate
        // is not tried.
        return;
    }
}
