#pragma once

#include <QByteArray>
#include <QWidget>

#include <QString>

#include <optional>

class CelebrationAnimation;
class QLabel;
class QPushButton;

// The panel's face once a conversion has finished: the celebration, then
// "Converted Successfully!" in bold and "Your file is ready to download." in
// grey, centred, followed by the result's note when it has one; smaller when
// compact. Once the result is saved it says "Saved to NAME" (and the note)
// and offers "Show in folder"; "Convert another file" is always there. The
// buttons only report the user's wish.
class ConversionSuccessContent : public QWidget
{
    Q_OBJECT
public:
    // `animationJson` replaces the bundled celebration (tests, previews).
    explicit ConversionSuccessContent(bool compact, std::optional<QByteArray> animationJson = std::nullopt,
                                      QWidget *parent = nullptr, const QString &note = {});

    bool compact() const { return m_compact; }
    QString title() const;
    QString message() const;
    CelebrationAnimation *animation() const { return m_animation; }
    QPushButton *showInFolderButton() const { return m_showInFolder; }
    QPushButton *convertAnotherButton() const { return m_convertAnother; }

    // The file name the result was saved under; none before a save.
    void setSavedName(const std::optional<QString> &fileName);

signals:
    void showInFolderRequested();
    void convertAnotherRequested();

private:
    const bool m_compact;
    CelebrationAnimation *m_animation;
    QLabel *m_title;
    QLabel *m_message;
    QString m_note;
    QPushButton *m_showInFolder;
    QPushButton *m_convertAnother;
};
