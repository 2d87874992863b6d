/*
 * Passes the parent to QWidget, which then owns the strip.
 */
#include "cpresentationthumbnailviewer.h"

CPresentationThumbnailViewer::CPresentationThumbnailViewer(QWidget* parent)
    : QWidget(parent)
{
}
