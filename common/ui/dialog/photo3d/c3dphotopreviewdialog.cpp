/*
 * Builds a modal dialog with one 3D view above centred Save and Cancel buttons. The constructor
 * sets up the frame, then a one-tile layout from which the view widget creates its views. A caller
 * passes mesh and texture paths to showMesh, which gets the view from view3D and does nothing when
 * there is none. The dialog owns the layout and hands the widget a raw pointer to it.
 */
#include "c3dphotopreviewdialog.h"

#include "layout/clayout.h"
#include "translation/translation.h"
#include "view/cview3d.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QGridLayout>

C3DPhotoPreviewDialog::C3DPhotoPreviewDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("C3DPhotoPreviewDialog"));
    resize(1000, 680);
    setMinimumSize(1000, 680);
    setSizeGripEnabled(false);
    setModal(true);
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    setWindowTitle(kalvora::msg("Preview"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* previewArea = new QWidget(this);
    previewArea->setObjectName(QStringLiteral("wdg3DPreview"));
    auto* previewGrid = new QGridLayout(previewArea);
    previewGrid->setObjectName(QStringLiteral("grl3DPreview"));
    previewGrid->setSpacing(0);
    previewGrid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(previewArea, 0, 0, 1, 2);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    grid->addWidget(m_pButtonBox, 1, 0, 1, 2);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    translateButtonBox(m_pButtonBox);

    // Created without a parent; addWidget on the next line puts it under previewArea.
    m_pWidget = new viewdeck::CWidget();
    previewGrid->addWidget(m_pWidget, 0, 0);
    m_layout.reset(new viewdeck::CLayout());
    m_layout->createLayoutModel({viewdeck::STileInfo {QStringLiteral("Photo_3D"), QRectF(0, 0, 1, 1)}});
    m_pWidget->setLayout(m_layout.get());
    m_pWidget->createViewsByLayout();
}

// Members are destroyed after this body but before the QWidget base deletes its children, so
// without the explicit delete m_layout would go first. Deleting a child also detaches it from its
// parent, so it is not deleted twice.
C3DPhotoPreviewDialog::~C3DPhotoPreviewDialog()
{
    // The views go before the layout they were made from.
    delete m_pWidget;
}

// Null when the widget has no views or the first one is not a CView3D.
viewdeck::CView3D* C3DPhotoPreviewDialog::view3D() const
{
    const QList<viewdeck::CView*> views = m_pWidget->views();
    return views.isEmpty() ? nullptr : qobject_cast<viewdeck::CView3D*>(views.first());
}

void C3DPhotoPreviewDialog::showMesh(const QString& objPath, const QString& texturePath)
{
    viewdeck::CView3D* view = view3D();
    if (!view)
        return;
    view->setShortcutPanEnabled(false);
    view->setShortcutZoomEnabled(false);
    view->setMesh(objPath, texturePath, QString());
}
