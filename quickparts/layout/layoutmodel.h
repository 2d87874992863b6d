#pragma once
// The tiles of one layout as a list model (role 256 "layout"), with the
// focused tile and its controller.

#include "quickparts_global.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QVector>

namespace Layout {

class Tile;
class ViewController;

class QUICKPARTS_EXPORT LayoutModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(Layout::Tile* focusedTile READ focusedTile NOTIFY focusedTileChanged)
    Q_PROPERTY(Layout::ViewController* focusedView READ focusedView NOTIFY focusedViewChanged)

public:
    static constexpr int LayoutRole = Qt::UserRole;

    explicit LayoutModel(const QVector<Tile*>& tiles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVector<Tile*> tiles() const { return m_tiles; }
    Tile* focusedTile() const { return m_focusedTile; }
    ViewController* focusedView() const;
    // Every tile drops (and deletes) its controller.
    void clear();

signals:
    void focusedTileChanged(Layout::Tile* focusedTile);
    void focusedViewChanged(Layout::ViewController* focusedView);

private:
    void tileSelectedChanged(Tile* tile, bool selected);
    void setFocusedTile(Tile* tile);

    QVector<Tile*> m_tiles;
    Tile* m_focusedTile = nullptr;
    QMetaObject::Connection m_focusedConnection;
};

} // namespace Layout
