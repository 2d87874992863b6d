#pragma once
// The "LAYOUT MANAGER" window: the delivered and custom viewer layouts in a
// list, the selected one on the 12 x 12 canvas where custom layouts are
// designed, saved with their thumbnails locally and on the server, renamed
// and deleted; on closing it writes and uploads the visible layout list.

#include "ccontrolitemlayoutlist.h"
#include "cuifxdialogbase.h"

#include <QStringList>
#include <QVector>

namespace kalvora {

class CControlitemLayoutItem;
class CLCLayoutItem;
class CLCView;
class CLayoutInfo;

class CLayoutManager : public CUIFXDialogBase, public ILayoutEditor
{
    Q_OBJECT
public:
    explicit CLayoutManager(QWidget* parent = nullptr);
    ~CLayoutManager() override;

    bool isEditing() const override;
    bool confirmSaveChanges() override;

    CLCView* canvas() const { return m_pView; }
    CControlitemLayoutList* layoutList() const { return m_pLayoutList; }
    CControlitemLayoutItem* viewWindowItem() const { return m_pViewWindowItem; }
    CLCLayoutItem* currentLayout() const { return m_pCurrent; }
    const QVector<CLCLayoutItem*>& layouts() const { return m_layouts; }

public slots:
    void slotAddLayout();
    void slotEditLayout();
    bool slotSaveLayout();
    void slotSelectLayout(kalvora::CLCLayoutItem* layout);
    void slotRenameLayout(kalvora::CLCLayoutItem* layout, QString name);
    void slotDeleteLayout(kalvora::CLCLayoutItem* layout);
    void slotAddViewWindow();
    void slotClose();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void build();
    void fetchLayoutList();
    void loadLayouts();
    void loadLayoutFolder(const QString& folder, bool defaultFolder);
    CLCLayoutItem* createLayoutItem(const QString& folder, const QString& fileName);
    void loadVisibleLayoutList();
    void applyVisibleLayoutList(const QStringList& defaults, const QStringList& customs);
    bool writeVisibleLayoutList(const QStringList& defaults, const QStringList& customs);
    // The visible layout list to store on closing, from the list as read and
    // what the user changed; false when it is the list as read.
    bool changedVisibleLayoutList(QStringList* defaults, QStringList* customs) const;
    void updateButtonStates();
    // Layout, then normal and focused thumbnails; the names of the steps that failed.
    QStringList uploadLayout(CLCLayoutItem* layout);
    // The other workstation's copy of the layout in place of the one edited here.
    void keepServersLayout(CLCLayoutItem* layout);
    // The layout's file and thumbnails deleted on the server as one kept
    // deletion (CLayoutFileManager::deleteLayout): the names not deleted yet.
    QStringList deleteFromServer(const QString& fileName, const QStringList& thumbnailPaths);
    // What the user is told of those: kept and sent again, or not kept.
    static QString undeletedText(const QString& fileName, const QStringList& failed);
    void notice(const QString& text, int icon);

    QVector<CLCLayoutItem*> m_layouts;
    CLCView* m_pView = nullptr;
    CControlitemLayoutList* m_pLayoutList = nullptr;
    CControlitemLayoutItem* m_pViewWindowItem = nullptr;
    CLCLayoutItem* m_pCurrent = nullptr;
    bool m_bEditable = false;
    bool m_bBuilt = false;
    // The layouts the server holds: as listed on opening, with this dialog's
    // stores and deletions.
    QVector<QString> m_defaultServerLayouts;
    QVector<QString> m_customServerLayouts;
    bool m_bDefaultsListed = false;
    bool m_bCustomsListed = false;
    // The visible layout list as read (or as made from the server's lists).
    QStringList m_readDefaults;
    QStringList m_readCustoms;
    // Custom layouts deleted or renamed away here.
    QStringList m_removedLayouts;
};

// Stores a layout with its two thumbnails in the viewer's layout folders
// (the temporary layout of the viewer); false when a file was not written.
bool saveLayoutWithThumbnails(const CLayoutInfo& info, const QString& fileName);

} // namespace kalvora
