#pragma once
// "Reference Line": the floating tool window of the reference lines. It keeps
// itself near the bottom of the window that was active when it was built and
// mirrors the number and visibility of the lines in its buttons.

#include "cpointertoolbar.h"
#include "cuifxdialogbase.h"
#include "uifxtypes.h"

#include <QPointer>

class CReferenceToolDialog : public CUIFXDialogBase, public CReferenceLineToolBar::IEventHandler
{
    Q_OBJECT
public:
    explicit CReferenceToolDialog(QWidget* parent = nullptr);
    ~CReferenceToolDialog() override;

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    void setReferenceLineCount(int nCount);
    // The negation of the line layer's visibility.
    void setHideLineChecked(bool bHidden);
    CReferenceLineToolBar* toolBar() const { return m_pToolBar; }

signals:
    void signalHorizontalLineClicked(VBOOL bChecked);
    void signalVerticalLineClicked(VBOOL bChecked);
    void signalHideLineClicked(VBOOL bChecked);
    void signalItemEraserClicked(VBOOL bChecked);
    void signalResetAllClicked();
    void signalExitClicked();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeNearWindow();

    CReferenceLineToolBar* m_pToolBar = nullptr;
    QPointer<QWidget> m_pWindow;
    int m_nLineCount = 0;
};
