#pragma once
// The context menu of the import dialog's slots: edit, remove, export,
// copy, e-mail and file information of a filled slot (export and e-mail of
// several), paste of the program's own copied image into an empty one. The
// dialog does what changes its images.

#include "data/recordset/crecordsetimage.h"

#include <QPoint>
#include <QVector>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QWidget;

class CImportSlotMenu
{
public:
    struct SActions
    {
        std::function<void(const kalvora::CRecordsetImage&)> edit;
        std::function<void(const kalvora::CRecordsetImage&)> remove;
        std::function<void(QListWidgetItem*)> paste;
    };

    CImportSlotMenu(QWidget* parent, QListWidget* list, const char* owner, SActions actions);
    void exec(const QPoint& position, QListWidgetItem* item);

private:
    QVector<kalvora::CRecordsetImage> selectedImages();
    void exportImages();
    void sendEmail();
    void copyToClipboard(kalvora::CRecordsetImage image);
    void showFileInformation(const kalvora::CRecordsetImage& image);

    QWidget* m_parent;
    QListWidget* m_list;
    const char* m_owner;
    SActions m_actions;
};
