#pragma once

#include "controllers/pdf_editor_controller.h"

// The controller's guards, shared by its source files.

// True while the screen exists: the controller is alive and not closed.
// Checked after every wait before a command touches anything.
struct PdfEditorController::Alive {
    QPointer<PdfEditorController> controller;
    explicit operator bool() const { return controller && !controller->m_closed; }
};

// Sets a busy flag for the scope of a command and clears it on every way out,
// unless the controller has gone meanwhile.
class PdfEditorController::BusyScope
{
public:
    BusyScope(PdfEditorController *controller, bool PdfEditorController::*flag) : m_controller(controller), m_flag(flag)
    {
        controller->setFlag(controller->*flag, true);
    }
    ~BusyScope()
    {
        if (m_controller)
            m_controller->setFlag(m_controller.data()->*m_flag, false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    QPointer<PdfEditorController> m_controller;
    bool PdfEditorController::*m_flag;
};

// A command's label naming one page: "Turn page 2" (zero-based index, shown from 1).
inline QString pdfEditorPageLabel(const QString &verb, int index)
{
    return QStringLiteral("%1 page %2").arg(verb).arg(index + 1);
}

// Replaces the selected page by a changed copy, as the step `label`;
// nothing without pages.
template <typename Change> void PdfEditorController::changeCurrentPage(const QString &label, Change &&change)
{
    if (!hasDocument())
        return;
    PdfEditorDocument next = m_document;
    next.updatePage(currentIndex(), std::forward<Change>(change));
    commit(label, std::move(next), m_selectedIndex);
}

// Dialogs that show the file system: the views pause their drawing meanwhile.
template <typename Result> QCoro::Task<Result> PdfEditorController::inFileDialog(QCoro::Task<Result> dialog)
{
    QPointer<PdfEditorController> self(this);
    m_fileDialogOpen = true;
    emit fileDialogOpenChanged(true);
    struct Closing {
        QPointer<PdfEditorController> self;
        ~Closing()
        {
            if (!self)
                return;
            self->m_fileDialogOpen = false;
            emit self->fileDialogOpenChanged(false);
        }
    } closing{self};
    co_return co_await std::move(dialog);
}
