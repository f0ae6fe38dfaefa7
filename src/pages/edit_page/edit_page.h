#pragma once

#include "controllers/pdf_editor_controller.h"

#include <QWidget>

#include <optional>

class QLabel;

// The PDF editor screen at "/edit". It owns one PdfEditorController, which
// holds the editor's state and runs its commands, and (as they come) the views
// that show that state. It feeds the controller the keyboard: the zoom
// modifier on every key event, and the editor's shortcuts while the screen is
// shown and neither a dialog nor a text field has the keyboard.
class EditPage : public QWidget
{
    Q_OBJECT

public:
    // The session's PDF opens at once; without one the editor starts empty.
    // `config` defaults to the app's dialogs and rasteriser.
    explicit EditPage(std::optional<PdfEditorSession> session, std::optional<PdfEditorControllerConfig> config = {},
                      QWidget *parent = nullptr);
    ~EditPage() override;

    PdfEditorController *controller() const { return m_controller; }

    // The system dialogs the editor asks through (save, print, edit text…).
    static PdfEditorDialogs appDialogs(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key press may run an editor shortcut now.
    bool acceptsShortcuts(QObject *receiver) const;
    void refresh();

    PdfEditorController *m_controller = nullptr;
    QLabel *m_status = nullptr;
};
