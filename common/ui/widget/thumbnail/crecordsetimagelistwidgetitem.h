#pragma once
// A thumbnail list item showing one recordset image: caption the modality,
// picture its thumbnail, tool tip the modality with the acquisition time;
// roles 257-260 carry file name, imported and traced time and traced flag.
// A thumbnail not held yet shows the loading placeholder (role 261 true)
// until its decode on the pictures' worker ends.

#include "data/recordset/crecordsetimage.h"

#include <QListWidgetItem>

#include <memory>

class CRecordsetImageListWidgetItem : public QListWidgetItem
{
public:
    static constexpr int kFileNameRole = 257;
    static constexpr int kImportedRole = 258;
    static constexpr int kTracedTimeRole = 259;
    static constexpr int kTracedRole = 260;
    static constexpr int kLoadingRole = 261;

    explicit CRecordsetImageListWidgetItem(const kalvora::CRecordsetImage& image);

    kalvora::CRecordsetImage getRecordsetImage() const { return m_image; }
    // A newer image's decode drops the older one's thumbnail; so does the
    // item's deletion.
    void setRecordsetImage(const kalvora::CRecordsetImage& image);
    bool isLoading() const { return data(kLoadingRole).toBool(); }

private:
    void showThumbnail();

    kalvora::CRecordsetImage m_image;
    // Which setRecordsetImage a decode on its way belongs to; gone with the item.
    std::shared_ptr<quint64> m_shown = std::make_shared<quint64>(0);
};
