#pragma once
// The folder tree of the image list's "Local" page: folders only, rooted at
// the user's pictures folder, one column.

#include <QTreeView>

class QFileSystemModel;

class CDirectoryTreeWidget : public QTreeView
{
    Q_OBJECT
public:
    explicit CDirectoryTreeWidget(QWidget* parent = nullptr);

    // Shows the folder, or its nearest existing parent, and reports it.
    void selectPath(const QString& path);
    QString currentPath() const { return m_strCurrentPath; }

signals:
    void signalDirectorySelected(QString path);

public slots:
    void slotActivated(const QModelIndex& index);

private:
    QFileSystemModel* m_pModel = nullptr;
    QString m_strCurrentPath;
};
