/*
 * Pushes, swaps and pops cursors from a fixed table on Qt's application-wide override stack. The
 * table is built on first use with the arrow at index 0 and the pictures after it, so a shape's
 * number is its index. The stack belongs to the whole application, so what one item pushes,
 * another can replace or pop.
 */
#include "cursor/overridecursor.h"

#include <QGuiApplication>
#include <QPixmap>

namespace {
struct SCursorPicture
{
    // The name without folder or extension; the hot spot below is in pixels from the picture's top
    // left corner.
    const char* file = nullptr;
    int hotX = 0;
    int hotY = 0;
};
// Shapes 1 .. 18 in enum order.
const SCursorPicture kPictures[] = {
    {"cur_move", 16, 16},       {"cur_rotate2d", 2, 1},       {"cur_pan", 16, 16},
    {"cur_zoom", 13, 12},       {"cur_angle", 2, 1},          {"cur_length", 2, 1},
    {"cur_freedraw", 3, 28},    {"cur_text", 2, 1},           {"cur_moveaxis", 2, 1},
    {"cur_pointer", 3, 3},      {"cur_eraser", 5, 25},        {"cur_capture", 2, 1},
    {"cur_disable", 2, 1},      {"cur_disabledefault", 16, 16}, {"cur_figure", 16, 16},
    {"cur_addline", 2, 1},      {"cur_movelinehori", 16, 16}, {"cur_movelineverti", 16, 16},
};

// Made once, on the GUI thread, and shared by every item (each tile has one).
// Never freed: its pictures must not outlive the application at exit.
const QVector<QCursor>& cursorTable()
{
    // The initialiser runs once, so later items reuse the loaded pictures; copying the vector into
    // an item shares its data.
    static const QVector<QCursor>* table = [] {
        auto* cursors = new QVector<QCursor> {QCursor(Qt::ArrowCursor)};
        for (const SCursorPicture& picture : kPictures) {
            const QPixmap pixmap(QStringLiteral(":/assets/cursor/%1.png").arg(QLatin1String(picture.file)));
            cursors->append(QCursor(pixmap, picture.hotX, picture.hotY));
        }
        return cursors;
    }();
    return *table;
}
} // namespace

OverrideCursor::OverrideCursor(QQuickItem* parent)
    : QQuickItem(parent)
    , m_cursors(cursorTable())
{
}

QCursor OverrideCursor::cursor(CursorShape shape) const { return known(shape) ? m_cursors.at(shape) : m_cursors.first(); }

void OverrideCursor::setOverrideCursor(CursorShape shape)
{
    if (known(shape))
        QGuiApplication::setOverrideCursor(m_cursors.at(shape));
}

void OverrideCursor::setOverrideCursorCheckCurrent(CursorShape shape)
{
    if (!known(shape))
        return;
    const QCursor* current = QGuiApplication::overrideCursor();
    // Copies from the one table compare equal, so a cursor pushed by another item is recognised
    // too.
    if (!current || !(*current == m_cursors.at(shape)))
        QGuiApplication::setOverrideCursor(m_cursors.at(shape));
}

void OverrideCursor::changeOverrideCursor(CursorShape shape)
{
    if (known(shape))
        QGuiApplication::changeOverrideCursor(m_cursors.at(shape));
}

void OverrideCursor::restoreOverrideCursor() { QGuiApplication::restoreOverrideCursor(); }

// Looks at the top entry only: with pan below zoom, asking for pan returns false and leaves the
// stack as it was.
bool OverrideCursor::restoreOverrideCursor(CursorShape shape)
{
    if (!known(shape))
        return false;
    const QCursor* current = QGuiApplication::overrideCursor();
    if (!current || !(*current == m_cursors.at(shape)))
        return false;
    QGuiApplication::restoreOverrideCursor();
    return true;
}
