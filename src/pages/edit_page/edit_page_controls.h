#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class PdfEditorController;
class PdfEditorViewState;

// A round icon button of the editor's small bars: an asset picture when the
// asset exists, else a Material symbol, tinted `color`; `hoverColor` and a
// faint red disc while the mouse is over it (when set).
class EditRoundIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    EditRoundIconButton(const QString &asset, const QString &symbol, int iconSize, QWidget *parent = nullptr);
    void setColors(QColor color, QColor hoverColor = QColor());
    QSize sizeHint() const override { return QSize(m_iconSize + 12, m_iconSize + 12); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_asset;
    QString m_symbol;
    int m_iconSize;
    QColor m_color = Qt::white;
    QColor m_hoverColor;
};

// The brand-red pill floating at the bottom of the workspace: "Page:" with
// the selected page over the page count, previous and next page, zoom in,
// zoom out and the hand tool (drawn black while it is on).
class EditPageControls : public QWidget
{
    Q_OBJECT

public:
    EditPageControls(PdfEditorController *editor, PdfEditorViewState *view, QWidget *parent = nullptr);

    QString counterText() const;
    EditRoundIconButton *previousButton() const { return m_previous; }
    EditRoundIconButton *nextButton() const { return m_next; }
    EditRoundIconButton *zoomInButton() const { return m_zoomIn; }
    EditRoundIconButton *zoomOutButton() const { return m_zoomOut; }
    EditRoundIconButton *handButton() const { return m_hand; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    PdfEditorController *m_editor;
    PdfEditorViewState *m_view;
    QLabel *m_counter = nullptr;
    EditRoundIconButton *m_previous = nullptr;
    EditRoundIconButton *m_next = nullptr;
    EditRoundIconButton *m_zoomIn = nullptr;
    EditRoundIconButton *m_zoomOut = nullptr;
    EditRoundIconButton *m_hand = nullptr;
};
