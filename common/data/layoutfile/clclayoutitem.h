#pragma once
// One ".lay" file of the viewer's layout folders as the layout designer and
// its list work on it: where it is, how it is listed, and its contents.

#include "clayoutinfo.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <memory>

namespace kalvora {

class CLCLayoutItem : public QObject
{
    Q_OBJECT
public:
    // Reads the file when it exists; an entry of a folder ending in "/Custom" is custom.
    CLCLayoutItem(const QString& folder, const QString& fileName);
    ~CLCLayoutItem() override;

    QString getPath() const;
    QString getFileName() const { return m_fileName; }
    QString getName() const;
    QString getFolder() const { return m_folder; }
    // "<path without .lay>_normal.png", then "…_focused.png".
    QStringList getThumbnailPaths() const;

    bool isCustom() const { return m_custom; }
    void setCustom(bool value) { m_custom = value; }
    bool isDefault() const { return m_default; }
    void setDefault(bool value) { m_default = value; }
    bool isFavorite() const { return m_favorite; }
    void setFavorite(bool value) { m_favorite = value; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }

    // Null when the file could not be opened.
    CLayoutInfo* getLayoutInfo() const { return m_layoutInfo.get(); }
    void setLayoutInfo(CLayoutInfo* pLayoutInfo);

    // Reads the file; its digest becomes the server base unless the file holds
    // a change the server does not have yet.
    bool loadLayoutInfo();
    // The server copy the layout shown was read from or last stored as (a
    // digest); empty when unknown. A save compares the server's with it.
    QByteArray serverBase() const { return m_serverBase; }
    void setServerBase(const QByteArray& base) { m_serverBase = base; }
    // Replaces the file only once it is written whole; false on any failure.
    bool saveLayoutInfo();
    // Trimmed, with ".lay" added when the name has none. A name holding a path
    // separator or ".." is refused (false) and nothing changes.
    bool rename(const QString& name);

private:
    QString m_folder;
    QString m_fileName;
    bool m_default = false;
    bool m_favorite = false;
    bool m_custom = false;
    bool m_visible = false;
    std::unique_ptr<CLayoutInfo> m_layoutInfo;
    QByteArray m_serverBase;
};

} // namespace kalvora
