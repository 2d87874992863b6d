#include "cdirectorytreewidget.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStandardPaths>

CDirectoryTreeWidget::CDirectoryTreeWidget(QWidget* parent)
    : QTreeView(parent)
    , m_pModel(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("CDirectoryTreeWidget"));
    m_pModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_pModel->setRootPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    setModel(m_pModel);
    for (int column = 1; column < m_pModel->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::activated, this, &CDirectoryTreeWidget::slotActivated);
    connect(this, &QTreeView::clicked, this, &CDirectoryTreeWidget::slotActivated);
}

void CDirectoryTreeWidget::slotActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString path = QFileInfo(m_pModel->filePath(index)).absoluteFilePath();
    if (path == m_strCurrentPath)
        return;
    m_strCurrentPath = path;
    emit signalDirectorySelected(path);
}

void CDirectoryTreeWidget::selectPath(const QString& path)
{
    if (path == m_strCurrentPath)
        return;
    QString folder = path;
    while (!folder.isEmpty() && !QFileInfo(folder).isDir() && !QDir(folder).isRoot()) {
        const QString parent = QDir::cleanPath(folder + QStringLiteral("/.."));
        if (parent == folder)
            break;
        folder = parent;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_strCurrentPath = QFileInfo(folder).absoluteFilePath();
    const QModelIndex index = m_pModel->setRootPath(m_strCurrentPath);
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
        emit signalDirectorySelected(m_strCurrentPath);
    }
}
