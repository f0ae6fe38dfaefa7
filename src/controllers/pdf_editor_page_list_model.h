#pragma once

#include "models/pdf_editor/pdf_editor_document.h"

#include <QAbstractListModel>
#include <QPointer>

class PdfEditorController;

// The editor's pages as a list model, one row per logical page in display
// order, for the thumbnails. It follows the controller's fine-grained page
// signals (an insertion inserts rows, a rotation changes one row) and keeps
// its own copy of the document between them, so the rows a view asks for
// always match the rows it was told of. The copy shares the page records: it
// costs a pointer per page.
//
// Commands go back to the controller: movePages reorders through it, as one
// history step.
class PdfEditorPageListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // DisplayRole gives the page-number badge ("07", "123").
    enum Role { pageNumberRole = Qt::UserRole + 1 };

    explicit PdfEditorPageListModel(PdfEditorController *editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The page shown at `row` (in range).
    const PdfEditorDocumentPage &page(int row) const { return m_document.page(row); }
    const PdfEditorDocument &document() const { return m_document; }

    // Moves the pages of `rows` together to `insertAt` (counted before they
    // are taken out).
    void movePages(const QList<int> &rows, int insertAt);

    // The badge's text: "07" for page 7, "123" for page 123.
    static QString badgeLabel(int pageNumber);

private:
    QPointer<PdfEditorController> m_editor;
    PdfEditorDocument m_document;
};
