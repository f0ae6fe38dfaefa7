#pragma once

#include "models/conversion/picked_file.h"
#include "models/pdf_editor/pdf_editor_options.h"

#include "components/hero_background.h"

#include <QPixmap>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class DottedBorderContainer;
class QAbstractButton;
class SelectFileButton;

// Where the hero puts its card for a window width: narrow below 640 px; the
// card is the window minus twice the side margin (16 narrow, 24 otherwise),
// at most 700 wide, 450 : 700 high; 36 (narrow) or 56 px above and below.
struct PdfToolHeroGeometry {
    bool narrow;
    double sideMargin;
    double verticalMargin;
    QSizeF card;

    static PdfToolHeroGeometry compute(double windowWidth);
};

// Receives the PDFs picked or dropped on a hero that hands its files to its page.
using PdfToolFilesHandler = std::function<void(QList<PickedFile> files)>;

// A hero that hands its files to its page rather than to the editor.
struct PdfToolHeroFiles {
    PdfToolFilesHandler onFiles;
    QString buttonLabel;
    QString note; // under the button
    // Set: the button runs it (a dialog for several files) instead of picking one file itself.
    std::function<void()> pickSeveral;
};

// The first block of a PDF tool page: the hero background with one centred
// drop card holding the tool's title and icon, the subtitle and "Select PDF
// File". A PDF picked or dropped there opens the editor in the page's tool
// mode, or, for a page that works on its files itself, goes to its handler
// (several dropped at once arrive together); other files get the drop zone's
// type warning and stay. Such a hero says under the button that the files
// stay on this computer.
class PdfToolHeroSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr double maxCardWidth = 700;
    static constexpr double cardAspect = 450.0 / 700.0;

    PdfToolHeroSection(QString title, QString subtitle, QString iconAsset, PdfEditorToolMode toolMode,
                       QWidget *parent = nullptr);
    PdfToolHeroSection(QString title, QString subtitle, QString iconAsset, PdfToolHeroFiles files,
                       QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    PdfEditorToolMode toolMode() const { return m_toolMode; }
    DottedBorderContainer *card() const { return m_card; }
    // The one-file button; null on a hero that picks several files.
    SelectFileButton *button() const { return m_button; }
    QAbstractButton *severalFilesButton() const { return m_severalButton; }
    PdfToolHeroGeometry geometryNow() const;
    // What a picked or dropped PDF does: goes to the handler, else opens the editor.
    void takeFile(const PickedFile &file);
    // Files dropped on the card's column of a hero with a handler: the local
    // PDFs among them are read and handed over together, in the order dropped.
    QCoro::Task<> takeDroppedUrls(QList<QUrl> urls);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build(const QString &buttonLabel, const QString &note, const std::function<void()> &pickSeveral);
    double windowWidth() const;
    QRect cardRect(int width) const;
    void relayout();
    void openEditor(const PickedFile &file);

    QString m_title;
    QString m_subtitle;
    QString m_iconAsset;
    PdfEditorToolMode m_toolMode = PdfEditorToolMode::edit;
    PdfToolFilesHandler m_onFiles;
    bool m_narrowFace = false;
    DottedBorderContainer *m_card = nullptr;
    QWidget *m_column = nullptr;
    SelectFileButton *m_button = nullptr;
    QAbstractButton *m_severalButton = nullptr;
    HeroBackground m_background;
};
