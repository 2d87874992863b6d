#include "view/ctile.h"

CTile::CTile(float topNorm, float bottomNorm, float leftNorm, float rightNorm, QObject* parent)
    : Layout::Tile(topNorm, bottomNorm, leftNorm, rightNorm, parent)
{
}

void CTile::setAcceptableModality(const QString& modality)
{
    if (modality == m_acceptableModality)
        return;
    m_acceptableModality = modality;
    emit acceptableModalityChanged(modality);
}

bool CTile::acceptsViewController(Layout::ViewController*) const { return true; }
