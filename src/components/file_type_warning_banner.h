#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The red warning line shown under an upload button: a warning symbol, then
// the message. A message that fits on one line is centred together with the
// symbol; a longer one wraps, aligned by the text alignment.
class FileTypeWarningBanner : public QWidget
{
    Q_OBJECT
public:
    explicit FileTypeWarningBanner(const QString &message = QString(), Qt::Alignment textAlign = Qt::AlignHCenter,
                                   QWidget *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);
    Qt::Alignment textAlign() const { return m_textAlign; }

private:
    QString m_message;
    Qt::Alignment m_textAlign;
    QLabel *m_text = nullptr;
};
