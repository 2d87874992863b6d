/*
 * Lays out an ISO image in memory with libisofs and turns it into a data source that libburn can
 * read. build() sets up the tree from the paths, resolving name clashes at the root, and
 * createSource() then fixes the format and starts the output. The libraries' shared state is
 * counted per user, so initialize() must come before the first image and finish() after the last.
 */
#include "cdiscimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include <mutex>

namespace discburner {

namespace {

QString isoError(int code)
{
    const char* text = iso_error_to_msg(code);
    return QString::fromLocal8Bit(text ? text : "unknown error");
}

// `name` at the root, or "name_2", "name_3", ... when that is taken.
QByteArray freeName(IsoDir* root, const QString& name, bool folder)
{
    // Only a file's last suffix is kept behind the number: a second "a.tar.gz" becomes
    // "a.tar_2.gz". A folder has no suffix in this sense, so a second "v1.2" becomes "v1.2_2".
    const QFileInfo info(name);
    const QString suffix = folder ? QString() : info.suffix();
    QByteArray candidate = name.toUtf8();
    // iso_dir_get_node() returns 1 when the name exists. Numbering starts at 2 because the first
    // entry keeps the plain name.
    for (int n = 2; iso_dir_get_node(root, candidate.constData(), nullptr) == 1; ++n) {
        candidate = (suffix.isEmpty() ? name + QStringLiteral("_%1").arg(n)
                                      : info.completeBaseName() + QStringLiteral("_%1.").arg(n) + suffix)
                        .toUtf8();
    }
    return candidate;
}

// Counts the engines alive in the process, since libisofs is set up once for all of them. The
// first initialize() starts it and the last finish() ends it; the mutex keeps count and library
// call together.
int g_users = 0;
std::mutex g_usersMutex;

} // namespace

CDiscImage::CDiscImage() = default;

CDiscImage::~CDiscImage()
{
    // Drops this object's reference only. A source that is still open holds its own, so the image
    // data lives as long as it is read.
    if (m_image)
        iso_image_unref(m_image);
}

void CDiscImage::initialize()
{
    std::lock_guard<std::mutex> lock(g_usersMutex);
    if (g_users++ == 0) {
        iso_init();
        iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("SORRY"), const_cast<char*>("libisofs : "));
    }
}

void CDiscImage::finish()
{
    std::lock_guard<std::mutex> lock(g_usersMutex);
    if (g_users > 0 && --g_users == 0)
        iso_finish();
}

// Call it once per object and before createSource(), which works on the m_image made here. On
// failure the image may be partly filled and should not be written.
bool CDiscImage::build(const QString& volumeLabel, const QStringList& folders, const QStringList& files, QString* error)
{
    const QByteArray label = volumeLabel.toUtf8();
    int result = iso_image_new(label.constData(), &m_image);
    if (result < 0) {
        *error = QStringLiteral("Cannot make the image: %1").arg(isoError(result));
        return false;
    }
    iso_image_set_volume_id(m_image, label.constData());
    // Set before any folder is added, as it acts while folders are walked. A hidden file that is
    // listed by itself is still taken.
    iso_tree_set_ignore_hidden(m_image, 1);
    IsoDir* root = iso_image_get_root(m_image);
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        IsoDir* dir = nullptr;
        // iso_tree_add_dir_rec() adds what is inside a folder but not the folder, so the folder's
        // node is made first. /a/photos and /b/photos end up as "photos" and "photos_2".
        result = iso_tree_add_new_dir(root, freeName(root, info.fileName(), true).constData(), &dir);
        if (result >= 0)
            result = iso_tree_add_dir_rec(m_image, dir, QFile::encodeName(info.absoluteFilePath()).constData());
        if (result < 0) {
            *error = QStringLiteral("Cannot add %1: %2").arg(folder, isoError(result));
            return false;
        }
    }
    for (const QString& file : files) {
        const QFileInfo info(file);
        // Only the path is recorded here. The contents are read while the disc is written, so the
        // files must stay in place until the burn is over. The name in the image is UTF-8, while
        // the disk path uses the file system's encoding.
        result = iso_tree_add_new_node(m_image, root, freeName(root, info.fileName(), false).constData(),
                                       QFile::encodeName(info.absoluteFilePath()).constData(), nullptr);
        if (result < 0) {
            *error = QStringLiteral("Cannot add %1: %2").arg(file, isoError(result));
            return false;
        }
    }
    return true;
}

burn_source* CDiscImage::createSource(QString* error)
{
    IsoWriteOpts* options = nullptr;
    // Profile 0 is the basic set of options, so the extensions wanted are switched on one by one
    // below.
    int result = iso_write_opts_new(&options, 0);
    if (result < 0) {
        *error = QStringLiteral("Cannot set up the image: %1").arg(isoError(result));
        return nullptr;
    }
    iso_write_opts_set_iso_level(options, 3);          // files of 4 GiB and more
    iso_write_opts_set_rockridge(options, 1);          // POSIX names and attributes
    iso_write_opts_set_joliet(options, 1);             // Unicode names for Windows readers
    iso_write_opts_set_joliet_longer_paths(options, 1);
    iso_write_opts_set_relaxed_vol_atts(options, 1);   // the volume label as typed
    // Time stamps are stored in GMT and do not depend on the time zone of the machine that burns.
    iso_write_opts_set_always_gmt(options, 1);
    burn_source* source = nullptr;
    // On success libisofs starts a thread that produces the image as the source is read. It keeps
    // its own copy of the options, so they can be freed at once, whether or not the call
    // succeeded.
    result = iso_image_create_burn_source(m_image, options, &source);
    iso_write_opts_free(options);
    if (result < 0) {
        *error = QStringLiteral("Cannot write the image: %1").arg(isoError(result));
        return nullptr;
    }
    return source;
}

} // namespace discburner
