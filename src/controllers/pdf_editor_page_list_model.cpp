/*
 * Shows the editor's pages as list rows by replaying the controller's page signals on a private
 * copy of the document. For a reset, insertion, removal or move, the copy is replaced between Qt's
 * begin and end calls, so views see the old rows before and the new ones after. Reordering goes
 * the other way: the request is passed to the controller, and the rows change only when its
 * signals come back.
 */
#include "controllers/pdf_editor_page_list_model.h"

#include "controllers/pdf_editor_controller.h"

PdfEditorPageListModel::PdfEditorPageListModel(PdfEditorController *editor, QObject *parent)
    : QAbstractListModel(parent), m_editor(editor), m_document(editor->document())
{
    connect(editor, &PdfEditorController::documentReset, this, [this] {
        beginResetModel();
        m_document = m_editor->document();
        endResetModel();
    });
    connect(editor, &PdfEditorController::pagesInserted, this, [this](int first, int count) {
        // Qt wants the last row included: first 2 and count 3 give rows 2 to 4.
        beginInsertRows(QModelIndex(), first, first + count - 1);
        m_document = m_editor->document();
        endInsertRows();
    });
    connect(editor, &PdfEditorController::pagesRemoved, this, [this](int first, int count) {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_document = m_editor->document();
        endRemoveRows();
    });
    // Moving row 1 to row 3 passes 4 as destination; moving row 3 to row 1 passes 1.
    connect(editor, &PdfEditorController::pageMoved, this, [this](int from, int to) {
        // The model's destination is the row the page goes in front of, before it leaves.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
        m_document = m_editor->document();
        endMoveRows();
    });
    connect(editor, &PdfEditorController::pagesChanged, this, [this](int first, int count) {
        m_document = m_editor->document();
        emit dataChanged(index(first), index(first + count - 1));
    });
}

int PdfEditorPageListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a page, and pages have no children in a flat list.
    return parent.isValid() ? 0 : m_document.pageCount();
}

QVariant PdfEditorPageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_document.pageCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return badgeLabel(index.row() + 1);
    case Qt::ToolTipRole:
        return QStringLiteral("Page %1").arg(index.row() + 1);
    case pageNumberRole:
        return index.row() + 1;
    default:
        return {};
    }
}

Qt::ItemFlags PdfEditorPageListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void PdfEditorPageListModel::movePages(const QList<int> &rows, int insertAt)
{
    // m_editor turns null when the controller is destroyed; the request is then dropped.
    if (m_editor)
        m_editor->movePages(rows, insertAt);
}

QString PdfEditorPageListModel::badgeLabel(int pageNumber)
{
    return pageNumber < 10 ? QStringLiteral("0%1").arg(pageNumber) : QString::number(pageNumber);
}
