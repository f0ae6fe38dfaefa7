#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class BusySpinner;
class QCheckBox;
class PdfEditorActions;
class PdfEditorController;
class QLabel;
class QUndoView;
class QToolButton;
class QualityCard;

// The settings panel's "Save changes" button: brand red, a save symbol and the
// label; while a save runs it is disabled, faded, and shows a spinner instead.
class SaveChangesButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SaveChangesButton(QWidget *parent = nullptr);

    bool isSaving() const { return m_saving; }
    void setSaving(bool saving);
    BusySpinner *spinner() const { return m_spinner; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_saving = false;
    BusySpinner *m_spinner = nullptr;
};

// The editor's right-hand column, 280 px wide: the heading "Quality", what the
// quality governs, the three quality cards and "Flatten pages", the "History"
// of the document's changes (a click on a step goes back or forward to it),
// then at the bottom the output name with its rename button ("Rename file"), a
// mark while there are unsaved changes, and "Save changes".
//
// It shows the controller's output settings and runs its commands: a card
// chooses the export quality, the pencil runs the rename dialog, the button
// saves (through the screen's save action when given one). While a save
// runs, the cards and the rename button do nothing.
class EditSettingsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 280;

    explicit EditSettingsPanel(PdfEditorController *controller, PdfEditorActions *actions = nullptr,
                               QWidget *parent = nullptr);

    const QList<QualityCard *> &qualityCards() const { return m_cards; }
    QLabel *qualityDescription() const { return m_description; }
    QCheckBox *flattenBox() const { return m_flatten; }
    QLabel *nameLabel() const { return m_name; }
    QToolButton *renameButton() const { return m_renameButton; }
    SaveChangesButton *saveButton() const { return m_save; }
    QUndoView *historyView() const { return m_history; }
    // The unsaved-changes mark beside the name.
    QLabel *modifiedMark() const { return m_modified; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void refreshName();

    QPointer<PdfEditorController> m_controller;
    QList<QualityCard *> m_cards;
    QLabel *m_description = nullptr;
    QCheckBox *m_flatten = nullptr;
    QLabel *m_name = nullptr;
    QToolButton *m_renameButton = nullptr;
    SaveChangesButton *m_save = nullptr;
    QUndoView *m_history = nullptr;
    QLabel *m_modified = nullptr;
};
