/*
 * Fills a list with the landmark names of one modality and reports the current one by name.
 * setModality rebuilds the rows from the caller's map, and user clicks, selectLandmark and
 * setModality all change the current row. Each such change runs through slotSelectPhotoLandmark,
 * which turns the row into a name and emits signalSelectLandmark.
 */
#include "ccontrolitemphotolandmarklist.h"

#include <QGridLayout>
#include <QListWidget>

CControlitemPhotoLandmarkList::CControlitemPhotoLandmarkList(kalvora::PhotoLandmarkMap* landmarks, QWidget* parent)
    : CUIFXControlPanelitem(parent)
    , m_pLandmarks(landmarks)
{
    setObjectName(QStringLiteral("CControlitemPhotoLandmarkList"));
    setWindowTitle(QStringLiteral("Form"));
    resize(240, 300);
    setMinimumSize(240, 0);
    setMaximumSize(240, QWIDGETSIZE_MAX);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("wdgControlPanelitem"));
    auto* inner = new QGridLayout(frame);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    inner->setSpacing(8);
    inner->setContentsMargins(10, 8, 10, 8);
    m_pList = new QListWidget(frame);
    m_pList->setObjectName(QStringLiteral("lstControlPhotoLandmark"));
    inner->addWidget(m_pList, 0, 0, 1, 2);
    grid->addWidget(frame, 0, 0);

    connect(m_pList, &QListWidget::currentRowChanged, this, &CControlitemPhotoLandmarkList::slotSelectPhotoLandmark);
}

void CControlitemPhotoLandmarkList::setModality(const QString& modality)
{
    m_pList->clear();
    if (!m_pLandmarks)
        return;
    for (const kalvora::SPhotoLandmark& landmark : (*m_pLandmarks)[modality])
        m_pList->addItem(landmark.name);
    // Making row 0 current also emits signalSelectLandmark for the first landmark; an empty
    // modality leaves no current row.
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
}

// When it returns false, name keeps the value the caller passed in.
bool CControlitemPhotoLandmarkList::currentLandmark(QString& name) const
{
    const QListWidgetItem* item = m_pList->currentItem();
    if (!item)
        return false;
    name = item->text();
    return true;
}

void CControlitemPhotoLandmarkList::selectLandmark(const QString& name)
{
    for (int row = 0; row < m_pList->count(); ++row) {
        if (m_pList->item(row)->text() == name) {
            // Emits signalSelectLandmark only if the row differs from the current one.
            m_pList->setCurrentRow(row);
            return;
        }
    }
}

void CControlitemPhotoLandmarkList::slotSelectPhotoLandmark(int nIndex)
{
    // The list reports row -1 when nothing is current, for example after clear(), and that must
    // not reach item().
    if (nIndex >= 0 && nIndex < m_pList->count())
        emit signalSelectLandmark(m_pList->item(nIndex)->text());
}
