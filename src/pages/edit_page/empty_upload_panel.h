#pragma once

#include <QPointer>
#include <QWidget>

class PdfEditorController;
class SelectFileButton;

// What the workspace shows while the editor holds no page: a card centred in
// the free space (at most 420 px wide, 32 px margin) inviting the user to pick
// a PDF. The picked file goes to the controller's onInitialPdfPicked, which
// opens it or says why it cannot; the button refuses other file types itself.
class EmptyUploadPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxCardWidth = 420;
    static constexpr int margin = 32;

    explicit EmptyUploadPanel(PdfEditorController *controller, QWidget *parent = nullptr);

    QWidget *card() const { return m_card; }
    SelectFileButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<PdfEditorController> m_controller;
    QWidget *m_card = nullptr;
    SelectFileButton *m_button = nullptr;
};
