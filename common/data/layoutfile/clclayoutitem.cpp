/*
 * Ties a file name in a layout folder to the layout loaded from it. The constructor loads at once,
 * loadLayoutInfo() replaces the model and notes which server copy it stems from, and
 * saveLayoutInfo() writes the model to the current path. Path, listed name and thumbnail paths are
 * derived from the file name on demand, so they follow a rename at once.
 */
#include "clclayoutitem.h"

#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"

#include "clayoutinforeader.h"
#include "clayoutinfowriter.h"
#include "logsink.h"

#include <QDir>
#include <QFile>
#include "cdurablefile.h"

namespace kalvora {

CLCLayoutItem::CLCLayoutItem(const QString& folder, const QString& fileName)
    : m_folder(folder)
    , m_fileName(fileName)
{
    loadLayoutInfo();
    // The match is on the exact ending: a folder given as ".../Custom/" with a trailing slash is
    // not custom.
    m_custom = folder.endsWith(QLatin1String("/Custom"));
}

CLCLayoutItem::~CLCLayoutItem() = default;

QString CLCLayoutItem::getPath() const
{
    return m_folder + QLatin1Char('/') + m_fileName;
}

QString CLCLayoutItem::getName() const
{
    // Cuts four characters, the length of ".lay", without looking at them: "User 2x2.lay" gives
    // "User 2x2".
    return m_fileName.left(m_fileName.size() - 4);
}

QStringList CLCLayoutItem::getThumbnailPaths() const
{
    const QString path = getPath();
    const QString base = path.left(path.size() - 4);
    return {base + QStringLiteral("_normal.png"), base + QStringLiteral("_focused.png")};
}

void CLCLayoutItem::setLayoutInfo(CLayoutInfo* pLayoutInfo)
{
    // The entry takes ownership and deletes its former layout, so pointers obtained earlier from
    // getLayoutInfo() become invalid.
    m_layoutInfo.reset(pLayoutInfo);
}

bool CLCLayoutItem::loadLayoutInfo()
{
    QFile file(getPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_layoutInfo.reset();
        return false;
    }
    // A fresh model is needed because the reader appends tiles. If parsing fails it stays in
    // place, so a non-null layout does not prove a good read.
    m_layoutInfo = std::make_unique<CLayoutInfo>();
    CLayoutInfoReader reader(m_layoutInfo.get());
    const bool read = reader.read(&file);
    file.close();
    COutbox::SItem kept;
    // A change waiting in the outbox keeps the base it was made on; the digest of the edited file
    // would describe the local edit instead.
    if (COutbox::find(COutbox::eLayout, m_fileName, &kept))
        m_serverBase = kept.base;
    else
        m_serverBase = CServerCopyGuard::baseOfFile(getPath());
    return read;
}

bool CLCLayoutItem::saveLayoutInfo()
{
    if (!m_layoutInfo)
        return false;
    QDir().mkpath(m_folder);
    kalvora::CDurableFile file(getPath());
    CLayoutInfoWriter writer(m_layoutInfo.get());
    // The order matters: commit() is reached only after the writer reported success, so a broken
    // write does not replace the old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !writer.write(&file) || !file.commit()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(getPath(), file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

bool CLCLayoutItem::rename(const QString& name)
{
    // Names come from the user: the file stays in its folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Refused the layout name \"%1\"").arg(name));
        return false;
    }
    // Only the entry changes here. The file on disk keeps its old name, and the next save writes
    // to the new path.
    m_fileName = name.trimmed();
    if (!name.contains(QLatin1String(".lay")))
        m_fileName += QStringLiteral(".lay");
    if (m_layoutInfo)
        m_layoutInfo->setName(name);
    return true;
}

} // namespace kalvora
