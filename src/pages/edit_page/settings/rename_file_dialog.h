#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class CustomButton;
class QLineEdit;

// "Rename File": a card at most 420 px wide over a dimmed window, holding the
// pencil picture, the title, a text field with the current name (focused at
// once), "Cancel" and "Rename". "Rename" and Enter trim the text; an empty
// result keeps the dialog open, any other closes it with the trimmed text.
// "Cancel", Escape and a press outside the card close it without a result.
//
// The dialog is a child of the window it covers (it follows the window's
// size) and takes every press meant for what lies under it.
class RenameFileDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxCardWidth = 420;

    // Shows the dialog over `context`'s window; the new name (trimmed, never
    // empty), or none when the user dismissed it or the window went away.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, QString name);

    // The open dialog over `window`, if any (for tests and the screen).
    static RenameFileDialog *openOn(QWidget *window);

    RenameFileDialog(const QString &name, QWidget *window);

    QLineEdit *field() const { return m_field; }
    QWidget *card() const { return m_card; }
    CustomButton *renameButton() const { return m_rename; }
    CustomButton *cancelButton() const { return m_cancel; }
    bool isFinished() const { return m_finished; }
    // Set once finished: the accepted name, or none.
    const std::optional<QString> &result() const { return m_result; }

    // What "Rename" and Enter do.
    void submit();
    // What "Cancel", Escape and a press outside do.
    void dismiss();

signals:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(std::optional<QString> result);
    void place();

    QWidget *m_card = nullptr;
    QLineEdit *m_field = nullptr;
    CustomButton *m_cancel = nullptr;
    CustomButton *m_rename = nullptr;
    bool m_finished = false;
    std::optional<QString> m_result;
};
