#pragma once

#include "services/pdf_editor/pdf_editor_session.h"

#include <optional>

class QWidget;

// What "/edit" shows until the editor screen exists: the resolved session
// (file name and tool) or the note that no PDF is open.
QWidget *makeEditPageInterim(const std::optional<PdfEditorSession> &session);
