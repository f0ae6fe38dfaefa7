#pragma once

#include <QByteArray>
#include <QWidget>

#include <optional>

class CelebrationAnimation;
class QLabel;

// The panel's face once a conversion has finished: the celebration, then
// "Convert Successfully!" in bold and "Your file is ready to download." in
// grey, centred, followed by the result's note when it has one; smaller when
// compact.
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

private:
    const bool m_compact;
    CelebrationAnimation *m_animation;
    QLabel *m_title;
    QLabel *m_message;
};
