/*
 * Holds the wording of the privacy page and the terms page, each as a title, a lead sentence and a
 * list of headed sections. Each page is built once, on the first call of its function, and later
 * calls return the same object by reference.
 */
#include "data/content_legal.h"

using namespace Qt::StringLiterals;

namespace LegalContent {

// The statements about where files go and when they are deleted also appear in the answers of
// MarketingContent::faqEntries(), so a change in one place needs the same change in the other.
const LegalPageText &privacyPolicy()
{
    // Only the first piece of a split text carries the u prefix and only the last the _s suffix;
    // the compiler joins the pieces into one UTF-16 string. No blank is added at a joint, so each
    // piece that continues a sentence must end with its own.
    static const LegalPageText page{
        u"Privacy Policy"_s,
        u"Paperlane is a program on your computer. This page says which of your files and words leave it, "
        "when, and for how long they are kept."_s,
        {
            {u"What stays on your computer"_s,
             u"The PDF editor and the PDF tools (edit, sign, crop, rotate, merge, split, compress, protect and "
             "unlock) work on this computer: the files you open with them never leave it. The file you opened is never "
             "changed; Paperlane saves a new file "
             "where you choose. Saving the pictures a PDF contains also happens on this computer."_s},
            {u"What goes to the conversion service"_s,
             u"A conversion sends the file you chose to Paperlane's conversion service, and only when the "
             "conversion starts. The service runs on this computer unless your organisation set up its own. It "
             "keeps the file only while it converts it, in a private scratch folder that is deleted as soon as the "
             "result has been sent back, or the conversion failed or was cancelled."_s},
            {u"Contact messages"_s,
             u"What you write in the contact form or the newsletter sign-up goes to the conversion service, which "
             "mails it to Paperlane's support team. The service keeps the message until the mail is delivered, "
             "and then among the messages it has sent. When mail is not set up, nothing is kept, and you can write "
             "from your own mail program instead."_s},
            {u"Nothing else"_s, u"Paperlane needs no account and sends nothing besides what is described above."_s},
        }};
    // The reference stays valid until the program ends, so a caller may keep it without copying
    // the page.
    return page;
}

const LegalPageText &termsAndConditions()
{
    // The braces fill LegalPageText by position: title, lead, then the sections as heading and
    // text, in list order.
    static const LegalPageText page{
        u"Terms & Conditions"_s,
        u"These terms apply to your use of Paperlane and of its conversion service."_s,
        {
            {u"Your documents"_s,
             u"Use Paperlane for documents you are allowed to use. Your files and their contents remain yours; "
             "Paperlane claims no right to them."_s},
            {u"Results"_s,
             u"Conversions aim to keep the content and layout of your documents, but a converted file can differ "
             "from the original. Check important documents before you rely on them."_s},
            {u"The conversion service"_s,
             u"The bundled conversion service runs on your computer. A service your organisation runs for you is "
             "also under the rules of that organisation."_s},
            {u"No warranty"_s,
             u"Paperlane is provided as it is, without warranty of any kind, as far as the law allows."_s},
            {u"Changes"_s,
             u"These terms can change with a new version of Paperlane; the version you use shows the terms that "
             "apply to it."_s},
        }};
    return page;
}

} // namespace LegalContent
