/*
 * Keeps the last session handed over and derives display and file names from a picked PDF's name.
 */
#include "services/pdf_editor/pdf_editor_session.h"

namespace {

const QString pdfSuffix = QStringLiteral(".pdf");

QString withoutPdfSuffix(const QString &name)
{
    // Removes one suffix only: "a.pdf.pdf" becomes "a.pdf".
    return name.endsWith(pdfSuffix, Qt::CaseInsensitive) ? name.chopped(pdfSuffix.size()) : name;
}

bool rejectedByFileSystems(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c);
}

} // namespace

PdfEditorSessionStore &PdfEditorSessionStore::instance()
{
    static PdfEditorSessionStore store;
    return store;
}

std::optional<PdfEditorSession> resolvePdfEditorSession(const QVariant &extra)
{
    auto &store = PdfEditorSessionStore::instance();
    // Only a variant holding exactly this type replaces the stored session; an empty or different
    // one leaves it alone.
    if (extra.metaType() == QMetaType::fromType<PdfEditorSession>())
        store.setPendingSession(extra.value<PdfEditorSession>());
    return store.pendingSession();
}

QString pdfEditorDisplayName(const QString &name)
{
    return withoutPdfSuffix(name.trimmed());
}

QString pdfEditorExportFileName(const QString &name)
{
    QString base = name.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("document");
    // Trimming comes first so that "a/b.PDF " loses its suffix and ends as "a_b.pdf".
    base = withoutPdfSuffix(base);
    for (QChar &c : base) {
        if (rejectedByFileSystems(c))
            c = QLatin1Char('_');
    }
    base = base.trimmed();
    // Checked again because a name of just ".pdf" is empty once its suffix is gone.
    if (base.isEmpty())
        base = QStringLiteral("document");
    return base + pdfSuffix;
}
