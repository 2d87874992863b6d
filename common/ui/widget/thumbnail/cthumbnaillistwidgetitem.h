#pragma once
// A thumbnail list item: one SThumbnailInfo and the roles made from it
// (0 caption, 1 picture, 3 tool tip, 5 item kind).

#include "sthumbnailinfo.h"

#include <QListWidgetItem>

class QDateTime;

class CThumbnailListWidgetItem : public QListWidgetItem
{
public:
    explicit CThumbnailListWidgetItem(const SThumbnailInfo& info);

    void setThumbnailInfo(const SThumbnailInfo& info);
    SThumbnailInfo itemData() const { return m_info; }

    // "Photo_3D" is shown as "3D_Photo" in captions and tool tips.
    static QString displayName(const QString& text);
    // "<P align=center>text<br>date time</P>" with the text's display name;
    // without a valid time only the text.
    static QString makeItemCaption(const QString& text, const QDateTime& when);

private:
    SThumbnailInfo m_info;
};
