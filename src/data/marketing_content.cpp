/*
 * Supplies the fixed wording, icon paths, colours and link targets of the marketing sections, the
 * blog and the tool blocks. The lists are function-local statics, built on first use and handed
 * out as const references, while the short tool-block texts are built anew and returned by value.
 * The article list is the one source for two views: the blog filters it through filteredPosts, and
 * the expert advice cards are derived from it here. Nothing checks icon paths or route names at
 * compile time, so they must be kept in step with the assets and with the route tables by hand.
 */
#include "data/marketing_content.h"

using namespace Qt::Literals::StringLiterals;

namespace MarketingContent {

// The steps carry no number of their own; their place in the list is the only thing that orders
// them.
const QList<ConvertStep> &convertSteps()
{
    // C++ initialises a function-local static once, even when several threads make the first call
    // together, so no lock is needed here.
    static const QList<ConvertStep> steps{
        {u"Choose or Drag & Drop"_s,
         u"Select your PDF, PNG, Excel, Word, or PPT file from your computer or simply drag and drop it into the "
         "conversion area."_s},
        {u"Choose Your Settings"_s,
         u"Where a conversion has choices, pick them first: page size, orientation and margin for pictures and "
         "text, pages or the PDF's own pictures for PDF to image."_s},
        {u"Fast & Accurate Conversion"_s,
         u"The conversion service converts most files in seconds and keeps the text, headings, lists and tables "
         "of the original."_s},
    };
    return steps;
}

// Each card is filled by position as title, description and icon path. All three are QString, so
// swapping two of them still compiles and would show up only on screen.
const QList<FeatureInfo> &chooseOurPdfFeatures()
{
    // The icon files are numbered in card order, 1 to 6. The path is written out on each card, so
    // moving a card takes its icon along.
    static const QList<FeatureInfo> features{
        {u"Fast & Reliable"_s, u"Convert files securely in seconds with high-quality standards."_s,
         u"assets/icons/choose_our_pdf_icon_1.png"_s},
        {u"Device Compatibility"_s,
         u"It runs on your computer, and your documents stay on it unless you convert them"_s,
         u"assets/icons/choose_our_pdf_icon_2.png"_s},
        {u"User-Friendly Interface"_s, u"It is clean & smooth, and user-friendly, making PDF management stress-free"_s,
         u"assets/icons/choose_our_pdf_icon_3.png"_s},
        {u"Secure & Private"_s,
         u"Your documents are safe here, we never store your files, we follow GDPR, CCPA policy"_s,
         u"assets/icons/choose_our_pdf_icon_4.png"_s},
        {u"100% Free to Start"_s, u"Use a high-quality desktop app with no hidden fees for a specific period."_s,
         u"assets/icons/choose_our_pdf_icon_5.png"_s},
        {u"Modern Technology"_s, u"Our Paperlane is built on the latest technology, resulting in a smooth UI."_s,
         u"assets/icons/choose_our_pdf_icon_6.png"_s},
    };
    return features;
}

// These cards have the same shape as those of chooseOurPdfFeatures but their own icon series,
// benefits_convert_icon_1 to _6. "Secure & Private" is a title in both lists with different
// descriptions, so a title alone does not identify a card.
const QList<FeatureInfo> &benefitFeatures()
{
    static const QList<FeatureInfo> features{
        {u"Quick Conversion"_s,
         u"Upload your images and instantly convert them into organized PDF documents without any technical "
         "skills."_s,
         u"assets/icons/benefits_convert_icon_1.png"_s},
        {u"High Image Quality"_s, u"Your images stay sharp, clear, and professional after conversion."_s,
         u"assets/icons/benefits_convert_icon_2.png"_s},
        {u"Secure & Private"_s, u"Your files are processed safely with complete privacy protection."_s,
         u"assets/icons/benefits_convert_icon_3.png"_s},
        {u"Works Offline Too"_s, u"Edit, sign, crop and rotate PDFs on your computer, even without a network."_s,
         u"assets/icons/benefits_convert_icon_4.png"_s},
        {u"One Small App"_s, u"Convert from one desktop app, without a heavy office suite of your own."_s,
         u"assets/icons/benefits_convert_icon_5.png"_s},
        {u"Fast Sharing"_s, u"PDF files are easier to share, print, and store than multiple image files."_s,
         u"assets/icons/benefits_convert_icon_6.png"_s},
    };
    return features;
}

const QList<Testimonial> &testimonials()
{
    // The second value is the bare country name; the "Country: " in front of it is not part of the
    // text.
    static const QList<Testimonial> list{
        {u"Sofia Marquez"_s, u"Spain"_s,
         u"I turn invoices and contracts into PDFs every day. The layout stays exactly as I made it and the whole "
         "thing takes seconds. It replaced three different tools on my laptop."_s},
        {u"Daniel Okafor"_s, u"Nigeria"_s,
         u"Signing a contract used to mean printing and scanning. Now I drop the PDF in, add my signature and "
         "save it. Clean, quick, and it simply works."_s},
        {u"Emma Lindqvist"_s, u"Sweden"_s,
         u"The image to PDF converter is perfect for my scanned receipts. Everything ends up in one tidy document "
         "my accountant can open anywhere."_s},
        {u"Arjun Mehta"_s, u"India"_s,
         u"I convert lecture slides to PDF and back to Word for my notes. Being able to pick the quality is a "
         "nice touch, and it never asks me to sign up."_s},
        {u"Lucas Moreau"_s, u"France"_s,
         u"Cropping and rotating pages is finally painless. I fixed a sixty-page scanned report in a few minutes "
         "and it looked professional."_s},
    };
    return list;
}

// Several answers repeat what LegalContent::privacyPolicy() says about the conversion service,
// such as the file being deleted once the result is sent back. Both texts have to change together
// when that behaviour changes.
const QList<FaqEntry> &faqEntries()
{
    // Each pair is the question first, then the answer; both are QString, so the compiler does not
    // notice a swap.
    static const QList<FaqEntry> entries{
        {u"Is this Paperlane free to use?"_s,
         u"Yes, absolutely! You can convert your Word, Excel, JPG, and Text files to PDF 100% free of charge. There "
         "are no hidden fees, and you don't even need to create an account to get started. The basic PDF "
         "tools are free and work on your computer, and we also offer a premium plan with advanced features."_s},
        {u"Does file quality remain same after conversion?"_s,
         u"Yes, the converter maintains your file's quality and professionalism throughout the conversion process. "
         "Pictures made into a PDF keep every pixel, and JPEG photos go in exactly as they are."_s},
        {u"Can I convert PDF files back to editable formats?"_s,
         u"Of course you can. Convert PDFs into Word, JPG, PNG, Excel, PowerPoint, and text formats quickly."_s},
        {u"Is my file safe during a conversion?"_s,
         u"Yes. A conversion sends the file only to the conversion service, which runs on this computer unless "
         "your organisation set up its own, and which deletes the file as soon as the result is sent back."_s},
        {u"Do I need to install any software?"_s,
         u"No, Paperlane is the one program you need: it is already on your computer, and it converts "
         "through its own conversion service."_s},
        {u"Do my files leave my computer?"_s,
         u"The editor and the PDF tools work on your computer and your files never leave it. A conversion "
         "sends the file to the conversion service, which deletes it as soon as the result is sent back."_s},
        {u"How long does PDF conversion take?"_s,
         u"Depending on file size, most files are converted within a few seconds."_s},
        {u"Can I use these PDF tools for business documents?"_s,
         u"Yes, our Paperlane is the best for personal, educational, and professional document management."_s},
    };
    return entries;
}

// The type key decides where an article appears: filteredPosts compares it with the key of the
// chosen blog filter, and expertAdviceCards takes the "howTo" ones. The tag is the readable label
// and is also searched by the blog. A misspelt key would leave the article visible under "All
// Type" only.
const QList<ArticleCardInfo> &blogPosts()
{
    // Colours are QRgb values written as 0xAARRGGBB, so the leading FF makes them opaque:
    // 0xFFED1B24 is red ED, green 1B, blue 24. The last value must be a route name from
    // SiteRoutes, without the slash, such as "pdf-edit". A \n in a title is a fixed line break and
    // part of the string that the blog search reads.
    static const QList<ArticleCardInfo> posts{
        {u"How To Convert JPG To PDF\nIn Seconds"_s,
         u"A step-by-step guide to turning your images into high-quality PDF documents quickly and easily."_s,
         u"How To"_s, u"howTo"_s, u"picture_as_pdf"_s, 0xFFED1B24, 0xFFFCE3E3, u"jpg-to-pdf"_s},
        {u"How To Sign Documents\nElectronically"_s,
         u"No more printing and scanning. Follow this guide to add professional digital signatures to any PDF."_s,
         u"How To"_s, u"howTo"_s, u"draw"_s, 0xFF4F5FBF, 0xFFE3E8FB, u"pdf-sign"_s},
        {u"Is Your Paperlane\nSecure?"_s,
         u"Understanding document encryption and how we ensure your data is deleted safely after conversion."_s,
         u"How To"_s, u"howTo"_s, u"verified_user"_s, 0xFF1FAB7C, 0xFFCFEEE6, u"privacy-policy"_s},
        {u"5 Essential PDF Editing Tips\nFor Beginners"_s,
         u"Master the basics of annotating, rearranging pages, and polishing documents before you share them."_s,
         u"Lifestyle"_s, u"lifestyle"_s, u"lightbulb"_s, 0xFFE08400, 0xFFFFF1D6, u"pdf-edit"_s},
        {u"Best Practices For Managing\nDigital Contracts"_s,
         u"Keep agreements organized, signed, and searchable with these simple digital contract workflows."_s,
         u"Lifestyle"_s, u"lifestyle"_s, u"description"_s, 0xFF7E42D6, 0xFFF0E2FF, u"pdf-sign"_s},
        {u"Paperlane Now Edits\nPDFs On Your Computer"_s,
         u"Edit, crop, and rotate PDFs on your computer: your files never leave this computer."_s, u"News"_s, u"news"_s,
         u"computer"_s, 0xFF1F7AE0, 0xFFE0F0FF, u"pdf-edit"_s},
        // The carousel's own how-to articles, which the blog finds too.
        {u"How To Compress Large\nPDFs Without Quality Loss"_s,
         u"Reduce file size in seconds while keeping text crisp and images sharp for fast sharing and archiving."_s,
         u"How To"_s, u"howTo"_s, u"compress"_s, 0xFFE08400, 0xFFFFF1D6, u"compress-pdf"_s},
        {u"How To Merge Multiple\nPDFs Into One"_s,
         u"Combine reports, contracts, or chapters into a single, organized document in just a few clicks."_s,
         u"How To"_s, u"howTo"_s, u"merge"_s, 0xFF1F7AE0, 0xFFE0F0FF, u"merge-pdf"_s},
        {u"How To Add Text And\nSignatures To A PDF"_s,
         u"Place new text and your signature on any page, move them where they belong, and save a PDF that keeps "
         "its own text."_s,
         u"How To"_s, u"howTo"_s, u"edit_note"_s, 0xFF7E42D6, 0xFFF0E2FF, u"pdf-edit"_s},
    };
    return posts;
}

const QList<ArticleCardInfo> &expertAdviceCards()
{
    // The blog's how-to articles, each with the plain "How To" tag and no type.
    static const QList<ArticleCardInfo> cards = [] {
        // Calling blogPosts() in here builds that list first if nobody has asked for it yet, so
        // the order in which the two functions are first called does not matter.
        QList<ArticleCardInfo> list;
        // Taken by value on purpose: the blog's list is const and shared, and the tag and type are
        // changed below on this copy only.
        for (ArticleCardInfo post : blogPosts()) {
            // Selects by key, not by the visible tag; of the nine posts six pass, in blog order.
            if (post.type != QLatin1String("howTo"))
                continue;
            post.tag = u"How To"_s;
            // With the key gone, filteredPosts would find such a card only under
            // BlogTypeFilter::all. The test above has to run before this line, as it reads the
            // same field.
            post.type.clear();
            // The copy belongs to this turn of the loop and is not read again, so its strings can
            // be moved into the list.
            list.append(std::move(post));
        }
        return list;
    }();
    return cards;
}

// The title is a slogan of its own and differs from the "Convert To PDF" label of the category
// filter, so the two are changed separately. visibleToolBlocks joins this text to the matching
// cards.
ToolBlockText convertToPdfBlock()
{
    return {u"Quick & Secure PDF Conversion"_s,
            u"Images, Word Documents, Excel Sheets, PowerPoint Presentations, Or Text Files Can Be Easily Converted "
            "To PDF In Just A Few Clicks. Our Fast And Secure Paperlane Helps You Create High-Quality PDFs."_s};
}

ToolBlockText convertFromPdfBlock()
{
    return {u"Powerful PDF To File Conversion"_s,
            u"Convert Your PDF Files Into Editable Formats In Seconds. You Can Convert PDF To Image, DOC, TXT, XLS, "
            "And PPT. Our Fast And Secure PDF Conversion Tools Help You Work Smarter And Save Time."_s};
}

// Here the title has the same words as the filter label in toolsCategoryOptions and the group
// label in ToolCatalogue::groupLabel, each written out separately; renaming the group means
// editing all three.
ToolBlockText othersConvertBlock()
{
    return {u"Others Convert"_s,
            u"Convert Your Important Document From DOC To Image, Image To DOC, Image To PPT, Image To Excel, And "
            "Image To Text In A Convenient Way."_s};
}

// The blurb names the tools of the group in running text, so adding or removing an editing tool in
// the catalogue does not update it.
ToolBlockText editSignBlock()
{
    return {u"Edit & Organize"_s,
            u"Using Paperlane, You Can Edit The Text, Images And Pages Of Your PDF, Add Your Signature, Crop "
            "Unwanted Margins And Rotate Pages To The Correct Direction. Merge Several PDFs Into One, Split One Into "
            "Parts, Compress A PDF Into A Smaller File, Protect It With A Password Or Unlock It."_s};
}

} // namespace MarketingContent
