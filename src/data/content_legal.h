#pragma once

#include <QList>
#include <QString>

// The texts of the privacy and terms pages. They describe what the program
// really does with files; a change in what it sends or keeps is a change here.
struct LegalSection {
    QString heading;
    QString text;
};

struct LegalPageText {
    QString title;
    QString lead;
    QList<LegalSection> sections;
};

namespace LegalContent {

const LegalPageText &privacyPolicy();
const LegalPageText &termsAndConditions();

} // namespace LegalContent
