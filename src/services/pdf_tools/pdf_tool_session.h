#pragma once

#include "models/conversion/picked_file.h"
#include "services/pdf_tools/pdf_tool_runner.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

// The five tools that work on this computer.
enum class PdfLocalTool { merge, split, compress, protect, unlock };

// One file on a tool page. `key` stays with the file through reordering.
struct PdfToolFile {
    enum class State { reading, ready, locked, wrongPassword, broken };

    int key = 0;
    QString name;
    QByteArray bytes;
    QString password;
    State state = State::reading;
    int pageCount = 0;
    bool encrypted = false;
    QImage thumbnail;
    QString problem;    // broken: a sentence for the user
    int inspection = 0; // which reading of the file its fields come from

    bool needsPassword() const { return state == State::locked || state == State::wrongPassword; }
};

// What a finished run offers for saving.
struct PdfToolOutput {
    QString fileName;
    QByteArray bytes;
    QString summary;        // what happened, for the user
    bool unchanged = false; // the input itself (compressing made nothing smaller): nothing to save
};

// The state and commands of one local tool page, without its views. The page
// owns it; views read its getters after `changed` and call its commands.
// Nothing here writes a file: a finished run holds its output until the page
// saves it.
class PdfToolSession : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize thumbnailSize{96, 128};

    PdfToolSession(PdfLocalTool tool, std::shared_ptr<PdfToolRunner> runner, QObject *parent = nullptr);
    ~PdfToolSession() override;

    PdfLocalTool tool() const { return m_tool; }
    bool takesSeveralFiles() const { return m_tool == PdfLocalTool::merge; }
    const QList<PdfToolFile> &files() const { return m_files; }

    // Split options: the mode, the typed ranges (checked as typed) and N.
    PdfSplitMode splitMode() const { return m_splitMode; }
    const QString &rangesText() const { return m_rangesText; }
    const QString &rangesError() const { return m_rangesError; }
    int everyN() const { return m_everyN; }
    PdfCompressLevel compressLevel() const { return m_compressLevel; }
    // Protect: the password typed twice, and what readers may do.
    const PdfPermissions &permissions() const { return m_permissions; }
    QString protectProblem() const;

    // Why the tool cannot run now (a sentence), or empty when it can.
    QString blocker() const;
    bool canRun() const { return !m_busy && blocker().isEmpty(); }
    bool isBusy() const { return m_busy; }
    // 0..1 while busy.
    double progress() const { return m_progress; }
    // The last run's failure ("That password is not right."), empty otherwise.
    const QString &error() const { return m_error; }
    const std::optional<PdfToolOutput> &output() const { return m_output; }

public slots:
    // Merge adds the files at the end; the other tools replace their file.
    void addFiles(const QList<PickedFile> &files);
    void removeFile(int key);
    // Moves the file at `from` to index `to` (both into the current list).
    void moveFile(int from, int to);
    void setPassword(int key, const QString &password);

    void setSplitMode(PdfSplitMode mode);
    void setRangesText(const QString &text);
    void setEveryN(int n);
    void setCompressLevel(PdfCompressLevel level);
    void setProtectPasswords(const QString &password, const QString &repeated);
    void setPermissions(const PdfPermissions &permissions);

    void run();
    void cancel();
    // Forgets the output (after saving, or to start again with other options).
    void clearOutput();

signals:
    void changed();

private:
    struct Job;
    friend struct PdfToolSessionTasks;

    PdfToolFile *fileWithKey(int key);
    void inspect(int key);
    void revalidateRanges();
    void optionsChanged();
    void finishRun(std::optional<PdfToolOutput> output, QString error);
    PdfToolProgress progressFor(const std::shared_ptr<Job> &job);

    const PdfLocalTool m_tool;
    const std::shared_ptr<PdfToolRunner> m_runner;
    QList<PdfToolFile> m_files;
    int m_nextKey = 1;

    PdfSplitMode m_splitMode = PdfSplitMode::ranges;
    QString m_rangesText;
    QString m_rangesError;
    QList<PdfPageRange> m_ranges;
    int m_everyN = 1;
    PdfCompressLevel m_compressLevel = PdfCompressLevel::balanced;
    QString m_protectPassword;
    QString m_protectRepeated;
    PdfPermissions m_permissions;

    bool m_busy = false;
    double m_progress = 0;
    QString m_error;
    std::optional<PdfToolOutput> m_output;
    std::shared_ptr<Job> m_job;
    QTimer m_progressPoll;
};
