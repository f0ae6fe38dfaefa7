#pragma once

#include <QLabel>
#include <QWidget>

// A centred row: the tool's icon fitted in a square, a gap, and the bold title.
class HeroSectionHeader : public QWidget
{
    Q_OBJECT
public:
    HeroSectionHeader(bool compact, const QString &title, const QString &iconAsset, QWidget *parent = nullptr);

    bool compact() const { return m_compact; }
    QLabel *titleLabel() const { return m_title; }

private:
    bool m_compact;
    QLabel *m_title;
};
