#pragma once
// One view layout: a named list of views, each a normalised rectangle of the
// layout area with the modality it shows.

#include <QString>
#include <QVector>

namespace kalvora {

struct SLayoutItem
{
    QString id;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    QString modality;

    QString getId() const { return id; }
    void setId(const QString& value) { id = value; }
    float getLeft() const { return left; }
    void setLeft(float value) { left = value; }
    float getTop() const { return top; }
    void setTop(float value) { top = value; }
    float getWidth() const { return width; }
    void setWidth(float value) { width = value; }
    float getHeight() const { return height; }
    void setHeight(float value) { height = value; }
    QString getModality() const { return modality; }
    void setModality(const QString& value) { modality = value; }

    // The modality as a short two-line label for layout thumbnails
    // ("Photo_PA" gives "PA\nPhoto"); names outside the table come back as they are.
    QString getModalityLabel() const;
};

// The layout files' name of the same record.
using SLayoutViewItem = SLayoutItem;

class CLayoutInfo
{
public:
    void appendItem(const SLayoutItem& item) { m_vecItems.append(item); }
    void removeAllItems() { m_vecItems.clear(); }
    int getItemCount() const { return m_vecItems.size(); }
    // A copy of item nIndex; an index out of range is reported and gives an empty item.
    SLayoutItem getItemAt(int nIndex) const;

    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    // Kept and copied with the layout, never written to or read from a layout file.
    QString getTagItemName() const { return m_tagItemName; }
    void setTagItemName(const QString& value) { m_tagItemName = value; }
    QString getVersion() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    QString getLocale() const { return m_locale; }
    void setLocale(const QString& value) { m_locale = value; }
    // The bare name of the file it was read from; never stored in the file.
    QString getFileName() const { return m_fileName; }
    void setFileName(const QString& value) { m_fileName = value; }

    // The analysis tab's default: one view over the whole area, named "Default".
    static CLayoutInfo defaultLayout();

private:
    QVector<SLayoutItem> m_vecItems;
    QString m_name;
    QString m_tagItemName;
    QString m_version;
    QString m_locale;
    QString m_fileName;
};

} // namespace kalvora
