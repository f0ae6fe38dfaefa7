#pragma once

#include "data/content_legal.h"

#include <QWidget>

class QLabel;

// One legal text as a site block: the title, a lead paragraph, then a heading
// and a paragraph per section, in a readable column.
class LegalTextSection : public QWidget
{
    Q_OBJECT
public:
    explicit LegalTextSection(const LegalPageText &text, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }

private:
    QLabel *m_title;
};

// The privacy and terms pages in the site frame, nothing highlighted.
QWidget *makePrivacyPolicyPage();
QWidget *makeTermsPage();
