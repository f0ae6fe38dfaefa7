#include "server/scratch_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileStatus = struct stat;

// The file that marks a folder as the service's own, beside its name.
constexpr const char *markName = ".paperlane-scratch";

QString prefix(ScratchDir::Kind kind)
{
    return kind == ScratchDir::Kind::job ? QStringLiteral("paperlane-job-") : QStringLiteral("paperlane-office-");
}

// Folders held by this process, for removeAllScratchDirs().
std::mutex registryMutex;
std::set<QString> &registry()
{
    static std::set<QString> paths;
    return paths;
}

// The lock on a folder, or -1 when another process (or another ScratchDir of
// this one) holds it or the folder is gone.
int lockFolder(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

ScratchDir::ScratchDir(const QString &root, Kind kind)
{
    QByteArray pattern = QFile::encodeName(QDir(root).filePath(prefix(kind) + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        return;
    // Locked before it is marked: a start that cleans up leftovers passes over
    // a folder without the mark and cannot take a locked one, so it never
    // removes this folder, whenever it looks.
    m_lock = lockFolder(pattern);
    QFile mark(QDir(QFile::decodeName(pattern)).filePath(QLatin1String(markName)));
    if (m_lock < 0 || !mark.open(QIODevice::WriteOnly)) {
        QDir(QFile::decodeName(pattern)).removeRecursively();
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
        return;
    }
    m_path = QFile::decodeName(pattern);
    std::lock_guard lock(registryMutex);
    registry().insert(m_path);
}

ScratchDir::~ScratchDir()
{
    if (m_lock < 0)
        return;
    {
        std::lock_guard lock(registryMutex);
        registry().erase(m_path);
    }
    // Removed while still locked, so no other start ever sees it half gone.
    QDir(m_path).removeRecursively();
    ::close(m_lock);
}

int removeLeftoverScratchDirs(const QString &root)
{
    static const QRegularExpression name(QStringLiteral("\\Apaperlane-(job|office)-[A-Za-z0-9]{6}\\z"));
    int removed = 0;
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (!name.match(entry).hasMatch())
            continue;
        const QString path = QDir(root).filePath(entry);
        const QByteArray encoded = QFile::encodeName(path);
        FileStatus info{};
        if (::lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        if (!QFileInfo(QDir(path).filePath(QLatin1String(markName))).isFile())
            continue;
        const int fd = lockFolder(encoded);
        if (fd < 0)
            continue;
        // Does not follow links inside: only the folder's own entries go.
        if (QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

void removeAllScratchDirs()
{
    std::lock_guard lock(registryMutex);
    for (const QString &path : registry())
        QDir(path).removeRecursively();
}
