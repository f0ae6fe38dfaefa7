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

// Replaces the selected page by a changed copy; nothing without pages.
template <typename Change> void PdfEditorController::changeCurrentPage(Record record, Change &&change)
{
    if (!hasDocument())
        return;
    PdfEditorDocument next = m_document;
    next.updatePage(currentIndex(), std::forward<Change>(change));
    setDocument(std::move(next), m_selectedIndex, record);
}
