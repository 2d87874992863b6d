#pragma once
// "CONSULT EDITOR": the consultation categories as a tree with cart boxes and
// the contents of the current category. Mode 0 edits categories, contents,
// favourites and the cart; mode 1 asks for the category and name under which
// a captured picture is stored. All server work goes through the data manager.

#include "cconsultdtman.h"
#include "cuifxdialogbase.h"

#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVector>

class CContentListWidget;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CConsultContentsEditDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    static constexpr int kEditMode = 0;
    static constexpr int kCaptureMode = 1;
    static constexpr int kLevelRole = Qt::UserRole + 2;

    CConsultContentsEditDialog(QWidget* parent, int mode, const QString& capturePath,
                               const SConsultContent& initialContent);
    ~CConsultContentsEditDialog() override;

    bool getCurrentCategory(SConsultCategory& category) const;
    QString getContentName() const;

    struct SForm
    {
        QPushButton* create = nullptr;
        QPushButton* modify = nullptr;
        QPushButton* remove = nullptr;
        QPushButton* addContent = nullptr;
        QPushButton* addFolder = nullptr;
        QTreeWidget* tree = nullptr;
        QStackedWidget* pages = nullptr;
        CContentListWidget* list = nullptr;
        QLabel* preview = nullptr;
        QLineEdit* name = nullptr;
        QPushButton* ok = nullptr;
        QPushButton* close = nullptr;
    };
    const SForm& form() const { return *m_ui; }
    // The context-menu entries of a content item: "Delete" (not for type 2
    // categories) and "Add to Favorites" or "Remove from Favorites".
    void fillContentMenu(QMenu& menu, QListWidgetItem* item);

    int m_mode = kEditMode;
    QStringList m_nameFilters;
    QList<QFileInfo> m_folderFiles;
    // The folder's kept save while its category is created.
    QString m_folderSaveId;
    // Rows and columns from the current tree item up to its top-level item.
    QVector<QPair<int, int>> m_selectionPath;
    QString m_capturePath;
    int m_currentCategoryId = 0;
    int m_pendingCartChanges = 0;
    SConsultContent m_initialContent;
    QListWidgetItem* m_currentContentItem = nullptr;
    QString m_createdCategoryName;
    // The category the next Create makes: kept while a create is unsettled, so that a
    // second press (also of another name) settles the first rather than add one more.
    QString m_categoryAttemptId;
    // What to say once the created category shows, when more than that it was created.
    QString m_createdText;
    bool m_changed = false;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void rebuildTree();
    void updateButtons();
    void onCurrentCategoryChanged(QTreeWidgetItem* item);
    void onContentsReady(bool bSuccess, bool bFavorite, int nCategoryId, bool bRecent,
                         QVector<SConsultContent> list);
    void onCartCheckChanged(QTreeWidgetItem* item, int column);
    void onNameEditingFinished();
    void onCreateClicked();
    void onModifyClicked();
    void onDeleteClicked();
    void onAddContentClicked();
    void onAddContentFolderClicked();
    void onOkClicked();
    void showContentMenu(const QPoint& pos);

private:
    void buildForm();
    void connectSignals();
    void showContentOfItem(QListWidgetItem* item, bool setReadOnly);
    void onDeleteContentTriggered(const SConsultContent& content);
    void onFavoriteTriggered(QListWidgetItem* item);
    // Adds the files to the stored category; tells the user which could not
    // be stored. `folderSave`: the kept folder save (CConsultFolderSave) each
    // stored file is noted in; without one the files are a kept save of their own.
    void addFiles(const SConsultCategory& category, const QList<QFileInfo>& files,
                  const QString& folderSave = QString());
    QTreeWidgetItem* findCategoryItem(int categoryId) const;
    static SConsultCategory categoryOf(const QTreeWidgetItem* item);
    static bool isRootCategory(const SConsultCategory& category);
    void warn(const QString& text);

    SForm* m_ui = nullptr;
    bool m_lastRenameOk = false;
};
