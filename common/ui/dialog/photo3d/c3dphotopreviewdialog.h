#pragma once
// Shows the mesh of a newly created 3D photo before it is stored: Save
// accepts, Cancel rejects.

#include "cuifxdialogbase.h"

#include <QString>
#include <memory>

class QDialogButtonBox;

namespace viewdeck {
class CLayout;
class CView3D;
class CWidget;
} // namespace viewdeck

class C3DPhotoPreviewDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit C3DPhotoPreviewDialog(QWidget* parent = nullptr);
    ~C3DPhotoPreviewDialog() override;

    // The mesh with its texture in the 3D view, without the pan and zoom shortcuts.
    void showMesh(const QString& objPath, const QString& texturePath);

    viewdeck::CWidget* viewWidget() const { return m_pWidget; }
    viewdeck::CView3D* view3D() const;
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

private:
    viewdeck::CWidget* m_pWidget = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_layout;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
