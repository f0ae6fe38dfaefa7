#pragma once

#include <QString>

// A private working folder of the service, "<root>/paperlane-<kind>-XXXXXX",
// made 0700, marked as the service's own by a file inside, and locked (flock)
// for as long as it exists. The lock is what tells a leftover of a service
// that died (nobody holds it) from a folder of a service still running, so
// that a later start removes only the former. Removed, with everything in
// it, on destruction.
class ScratchDir
{
public:
    enum class Kind { job, office };

    ScratchDir(const QString &root, Kind kind);
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    // False when the folder could not be made or locked.
    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_lock = -1;
};

// Removes the folders that earlier runs of the service left under `root`:
// real directories (never links) of this user, named exactly like
// ScratchDir's and carrying its mark, that no running service holds locked.
// Anything else, however it is named, is left alone. Returns how many were
// removed.
int removeLeftoverScratchDirs(const QString &root);

// Removes every folder this process still holds, for a shutdown that cannot
// wait for the jobs that own them. Only for a process about to exit.
void removeAllScratchDirs();
