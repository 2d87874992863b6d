#pragma once
// The "CHANGE LAYOUT" dialog: every layout that may be chosen as a thumbnail
// tile, with the default, the favourites (at most 9) and the layout now shown
// marked; a context menu changes the marks, OK stores them in the settings,
// and "Layout Manager" opens the layout designer. Consultation mode offers the
// consultation layouts and their default only.

#include "cuifxdialogbase.h"

#include <QStringList>

class CLayoutListWidgetItem;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kalvora {

class CLayoutChangeDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EMode { eViewer = 0, eConsult = 1 };
    static constexpr int kMaxFavorites = 9;

    CLayoutChangeDialog(QWidget* parent, int mode, const QString& currentLayout);

    // The current tile's file name; empty when there is none.
    QString getSelectedLayoutName() const;

    QListWidget* layoutList() const { return m_pList; }
    QPushButton* layoutManagerButton() const { return m_pBtnLayoutManager; }

public slots:
    void slotItemDoubleClicked(QListWidgetItem* item);
    void slotContextMenu(QPoint pos);
    void slotBtnChangeLayoutManagerClicked();
    void slotAccept();

private:
    void buildForm();
    void fetchLists();
    void fetchViewerLayoutList();
    void fetchConsultLayoutList();
    void fillLayoutList();
    bool selectLayout(const QString& name);
    bool hasPhoto3DView(const CLayoutListWidgetItem* item);
    CLayoutListWidgetItem* tileAt(int row) const;
    CLayoutListWidgetItem* menuTile(const QPoint& pos) const;
    QStringList menuEntries(const CLayoutListWidgetItem* tile);
    void runMenuAction(CLayoutListWidgetItem* tile, const QString& entry);
    void logLine(int level, const QString& text) const;

    int m_mode;
    QString m_currentLayout;
    QStringList m_builtInLayouts;
    QStringList m_customLayouts;
    QListWidget* m_pList = nullptr;
    QPushButton* m_pBtnLayoutManager = nullptr;
};

} // namespace kalvora
