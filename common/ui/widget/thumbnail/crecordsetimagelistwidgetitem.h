#pragma once
// A thumbnail list item showing one recordset image: caption the modality,
// picture its thumbnail, tool tip the modality with the acquisition time;
// roles 257-260 carry file name, imported and traced time and traced flag.

#include "data/recordset/crecordsetimage.h"

#include <QListWidgetItem>

class CRecordsetImageListWidgetItem : public QListWidgetItem
{
public:
    static constexpr int kFileNameRole = 257;
    static constexpr int kImportedRole = 258;
    static constexpr int kTracedTimeRole = 259;
    static constexpr int kTracedRole = 260;

    explicit CRecordsetImageListWidgetItem(const kalvora::CRecordsetImage& image);

    kalvora::CRecordsetImage getRecordsetImage() const { return m_image; }
    void setRecordsetImage(const kalvora::CRecordsetImage& image);

private:
    kalvora::CRecordsetImage m_image;
};
