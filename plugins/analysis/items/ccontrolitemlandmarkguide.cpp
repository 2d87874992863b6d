/*
 * Shows a landmark's description picture in a fixed 240 × 240 panel, or a text when there is none.
 * showGuide looks the landmark up in the shared analysis data and hands its bytes to
 * showDescriptionImage, which decodes, scales and caches them. The free functions work on any
 * QLabel and read its current size, so the label should have its final size before they are
 * called.
 */
#include "ccontrolitemlandmarkguide.h"

#include "analysis/canalysisdata.h"
#include "boundedpicture.h"
#include "hub/ccommonstore.h"
#include "translation.h"

#include <QCache>
#include <QCryptographicHash>

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

void showDescriptionImage(QLabel* label, const QByteArray& bytes)
{
    if (bytes.isNull())
        return;
    // Decoded once, within the bound of pictures from the server, and kept
    // scaled to the guide: a choice of the same definition decodes nothing.
    static QCache<QByteArray, QPixmap> shown(64);
    // The size belongs in the key because the kept pixmap is already scaled: the same bytes on a
    // 240 × 240 label end in "240x240", and a label of another size gets its own entry.
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) + QByteArray::number(label->width())
                           + 'x' + QByteArray::number(label->height());
    if (const QPixmap* kept = shown.object(key)) {
        label->setPixmap(*kept);
        return;
    }
    setScaledGuidePixmap(label, QPixmap::fromImage(kalvora::decodeBoundedPicture(
                                    bytes, QStringLiteral("a description image"), "Analysis")));
    // The cache owns the copy and drops old entries beyond 64. Bytes that failed to decode are
    // kept as a null pixmap, so they are not decoded again either.
    shown.insert(key, new QPixmap(label->pixmap(Qt::ReturnByValue)));
}

void showDescriptionImage(QLabel* label, const QByteArray& bytes, const QString& shownName)
{
    if (!bytes.isEmpty()) {
        showDescriptionImage(label, bytes);
        // The overload called above reports no result, so the label is asked: a null pixmap means
        // that the bytes did not decode.
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return;
    }
    // No picture for this one (or none that reads): the box says so rather
    // than keep the one before or stay blank.
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Setting a text also removes the pixmap that the label held.
    label->setText(kalvora::msg("No guide picture for %1.").arg(shownName));
}

void setScaledGuidePixmap(QLabel* label, const QPixmap& pixmap)
{
    // A null pixmap is passed on unscaled and blanks the label. Otherwise the picture fits inside
    // the label: 480 × 240 on a 240 × 240 label becomes 240 × 120.
    label->setPixmap(pixmap.isNull() ? pixmap
                                     : pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

CControlitemLandmarkGuide::CControlitemLandmarkGuide(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemLandmarkGuide"));
    setWindowTitle(QStringLiteral("Form"));
    resize(240, 240);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(240, 240);
    setMaximumSize(240, 240);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("lblControlLangmarkGuide"));
    layout->addWidget(m_pLabel, 0, 0, 1, 1);
}

void CControlitemLandmarkGuide::showGuide(const QString& modality, const QString& landmarkName)
{
    const kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData();
    const kalvora::CLandmark* landmark = data ? data->getLandmarkByModalityAndName(modality, landmarkName) : nullptr;
    if (landmark)
        showDescriptionImage(m_pLabel, landmark->getDescriptionImage(),
                             landmark->getLabel().isEmpty() ? landmark->getName() : landmark->getLabel());
}

void CControlitemLandmarkGuide::setGuidePixmap(const QPixmap& pixmap) { setScaledGuidePixmap(m_pLabel, pixmap); }
