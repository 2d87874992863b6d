/*
 * Lists a fixed set of tiles and follows which one has the focus. A tile gains it by being
 * selected, and each focus change also announces the focused view, as does a new controller in the
 * focused tile. The model becomes the parent of the tiles and deletes them with itself.
 */
#include "layout/layoutmodel.h"

#include "layout/tile.h"
#include "layout/viewcontroller.h"

namespace Layout {

LayoutModel::LayoutModel(const QVector<Tile*>& tiles, QObject* parent)
    : QAbstractListModel(parent)
    , m_tiles(tiles)
{
    for (Tile* tile : qAsConst(m_tiles)) {
        tile->setParent(this);
        connect(tile, &Tile::selectedChanged, this, [this, tile](bool selected) { tileSelectedChanged(tile, selected); });
    }
}

int LayoutModel::rowCount(const QModelIndex&) const { return m_tiles.size(); }

QVariant LayoutModel::data(const QModelIndex& index, int role) const
{
    if (role != LayoutRole || index.row() < 0 || index.row() >= m_tiles.size())
        return QVariant();
    return QVariant::fromValue(m_tiles.at(index.row()));
}

QHash<int, QByteArray> LayoutModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(LayoutRole, QByteArrayLiteral("layout"));
    return names;
}

ViewController* LayoutModel::focusedView() const { return m_focusedTile ? m_focusedTile->controller() : nullptr; }

void LayoutModel::clear()
{
    for (Tile* tile : qAsConst(m_tiles))
        tile->setController(nullptr);
}

// The order of the two signals does not matter: if B is selected while A has the focus, B takes
// it, and A's later deselection is ignored because A is no longer m_focusedTile.
void LayoutModel::tileSelectedChanged(Tile* tile, bool selected)
{
    if (selected)
        setFocusedTile(tile);
    else if (tile == m_focusedTile)
        setFocusedTile(nullptr);
}

void LayoutModel::setFocusedTile(Tile* tile)
{
    if (tile == m_focusedTile)
        return;
    // Without this, a tile that lost the focus would go on reporting its controllers as the
    // focused view.
    disconnect(m_focusedConnection);
    m_focusedTile = tile;
    emit focusedTileChanged(tile);
    emit focusedViewChanged(focusedView());
    if (tile)
        m_focusedConnection = connect(tile, &Tile::controllerChanged, this, &LayoutModel::focusedViewChanged);
}

} // namespace Layout
