#pragma once

#include "models/pdf_editor/pdf_editor_options.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// A picked PDF handed to the editor: its name as the picker reported it, its
// bytes (never empty), the tool the editor opens in, and where it was read
// from (empty when unknown), where the save dialog starts.
struct PdfEditorSession {
    QString fileName;
    QByteArray bytes;
    PdfEditorToolMode toolMode = PdfEditorToolMode::edit;
    QString sourcePath = QString();

    friend bool operator==(const PdfEditorSession &, const PdfEditorSession &) = default;
};
Q_DECLARE_METATYPE(PdfEditorSession)

// The last session handed to the editor, for the whole process. Only ever
// replaced by a newer session, never cleared, so "/edit" without a session
// shows the last handed-over PDF again.
class PdfEditorSessionStore
{
public:
    static PdfEditorSessionStore &instance();

    const std::optional<PdfEditorSession> &pendingSession() const { return m_pendingSession; }
    void setPendingSession(const PdfEditorSession &session) { m_pendingSession = session; }

private:
    PdfEditorSessionStore() = default;
    std::optional<PdfEditorSession> m_pendingSession;
};

// For the "/edit" route: a session passed along becomes the pending one and is
// returned; otherwise the pending session (possibly none).
std::optional<PdfEditorSession> resolvePdfEditorSession(const QVariant &extra);

// The name shown while editing: trimmed, without a final ".pdf" (any case).
QString pdfEditorDisplayName(const QString &name);

// The name the save dialog proposes: "document" when nothing usable is left,
// characters file systems reject replaced by "_", always ending in ".pdf".
QString pdfEditorExportFileName(const QString &name);
