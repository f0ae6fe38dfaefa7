#pragma once

#include <QLabel>

// The grey centred line under a hero title.
class HeroSectionSubtitle : public QLabel
{
    Q_OBJECT
public:
    explicit HeroSectionSubtitle(const QString &text, QWidget *parent = nullptr);
};
