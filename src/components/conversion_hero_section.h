#pragma once

#include "components/conversion_hero_metrics.h"
#include "components/hero_background.h"
#include "models/conversion/conversion_download_data.h"
#include "models/conversion/picked_file.h"
#include "services/conversion/conversion_runner.h"
#include "services/conversion/pdf_pictures.h"
#include "services/operations/conversion_tool_type.h"
#include "services/operations/page_layout.h"
#include "services/operations/pickable_file_type.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ConversionOptionsBar;
class ConversionToolsSidebar;
class PdfImageChoiceBar;
class CrossFadeSwitcher;
class DottedBorderContainer;
class FileTypeWarningBanner;
class QCheckBox;
class QSpacerItem;
class QVBoxLayout;
class SelectFileButton;
struct SelectFileButtonConfig;

// What a conversion page tells its hero.
struct ConversionHeroConfig {
    QString title;     // heading inside the panel
    QString iconAsset; // tool icon beside the heading
    QString subtitle;
    QString selectLabel;
    PickableFileType fileType = PickableFileType::pdf;
    ConversionToolType toolType = ConversionToolType::docxToPdf;
    std::optional<QStringList> allowedExtensions;
    bool isAvailable = true; // false: every offered file is refused with a message
    // When set, a page that is not available by itself asks this, once per
    // offered file, and converts when it answers true.
    std::function<QCoro::Task<bool>()> availabilityCheck;
    QString downloadLabel = QStringLiteral("Download File");
    QString toolId; // marks the page's own tool in the sidebar
    // The conversion combines all its files into one result: the dialog and a
    // drop take several, which are listed for reordering before converting.
    bool takesSeveralFiles = false;
    // The page offers page size, orientation and margin, sent with the request
    // (`layoutForText`: in the words of a page that lays text).
    bool offersPageLayout = false;
    bool layoutForText = false;
    // The page lets the user choose pages as PNG or JPG, or the PDF's own
    // pictures (read on this computer, nothing is sent).
    bool offersPdfImageChoice = false;
    // The page lets pages that already carry text be read again from their
    // pictures (scans with a stamp or a page number as text).
    bool offersOcrRedo = false;
    double panelWidth = 620;
    double panelHeight = 398;
};

// The top of every conversion page: the converter sidebar beside (window at
// least 980) or above the dashed upload panel. The panel takes a file from
// its button or by a drop, converts it, and offers the result for saving:
//
//   idle        intro, select label
//   listed      the files of a several-file pick, "Convert N Files"
//   converting  intro, "Converting… N%", inert
//   success     celebration, download label; a drop starts anew
//   saved       as success, "Saved to NAME", "Show in folder"
//   error       intro, select label, the failure in red under the button
//   unavailable intro, select label, the "not available" message
//
// One file starts its conversion at once; several (where the conversion
// takes them) wait in the list for the user's go.
//
// The section owns this state; its views only report what the user did.
class ConversionHeroSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int crossFadeMs = 350;
    // Uploads from this size on drive the progress with how much has been sent.
    static constexpr qint64 largeUploadBytes = qint64(1) << 20;
    static const QString unavailableMessage;
    static const QString failureMessage;

    explicit ConversionHeroSection(ConversionHeroConfig config, QWidget *parent = nullptr);
    ~ConversionHeroSection() override;

    const ConversionHeroConfig &config() const { return m_config; }

    // The one entry for a file, picked or dropped. Ignored while converting.
    QCoro::Task<> onFileSelected(PickedFile file);
    // The entry for a pick or drop of a page that takes several files: one
    // file alone converts at once, more join the list (after those listed).
    QCoro::Task<> onFilesSelected(QList<PickedFile> files);
    // Converts the listed files together, in the list's order.
    QCoro::Task<> convertListed();
    void moveListedFile(int from, int to);
    void removeListedFile(int index);
    void clearListedFiles();
    // Offers the current result in the save dialog; it stays for another save.
    QCoro::Task<> onDownloadPressed();
    // Back to idle: the result, the saved path and any error go.
    void startOver();
    // Opens the folder of the saved result in the file manager.
    void showSavedInFolder();

    const QList<PickedFile> &listedFiles() const { return m_listed; }
    const PageLayout &pageLayout() const { return m_layout; }
    void setPageLayout(const PageLayout &layout);
    PdfImageOutput imageOutput() const { return m_imageOutput; }
    void setImageOutput(PdfImageOutput output);
    // Where the result was last saved; none before a save.
    const std::optional<QString> &savedPath() const { return m_savedPath; }

    bool isConverting() const { return m_isConverting; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<ConversionDownloadData> &result() const { return m_result; }
    // The bound the button's progress may not pass while a large file uploads.
    std::optional<qreal> progressLimit() const { return m_progressLimit; }

    ConversionHeroGeometry heroGeometry() const;
    ConversionHeroMetrics metrics() const;
    ConversionToolsSidebar *sidebar() const { return m_sidebar; }
    DottedBorderContainer *panel() const { return m_panel; }
    SelectFileButton *button() const { return m_button; }
    CrossFadeSwitcher *faces() const { return m_faces; }
    FileTypeWarningBanner *errorBanner() const { return m_errorBanner; }
    ConversionOptionsBar *options() const { return m_options; }
    PdfImageChoiceBar *imageChoice() const { return m_imageChoice; }
    QCheckBox *ocrRedoBox() const { return m_ocrRedo; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Any change of the section's state (converting, error, result).
    void stateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Placement;
    Placement place(int width) const;
    double windowWidth() const;
    void relayout();
    void refresh();
    void showFace(int durationMs);
    QWidget *makeFace();
    SelectFileButtonConfig buttonConfig();
    QCoro::Task<> runConversion(QList<PickedFile> files);
    void onUploadProgress(qint64 sent, qint64 total);
    void setProgressLimit(std::optional<qreal> limit);

    ConversionHeroConfig m_config;
    ConversionRunner m_runner;
    bool m_isConverting = false;
    std::optional<QString> m_errorMessage;
    std::optional<ConversionDownloadData> m_result;
    std::optional<qreal> m_progressLimit;
    QList<PickedFile> m_listed;
    PageLayout m_layout;
    PdfImageOutput m_imageOutput = PdfImageOutput::pagesPng;
    std::optional<QString> m_sourcePath; // the converted file's, for the save dialog
    std::optional<QString> m_savedPath;

    ConversionToolsSidebar *m_sidebar = nullptr;
    DottedBorderContainer *m_panel = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QSpacerItem *m_contentGap = nullptr;
    CrossFadeSwitcher *m_faces = nullptr;
    SelectFileButton *m_button = nullptr;
    QWidget *m_errorRow = nullptr;
    FileTypeWarningBanner *m_errorBanner = nullptr;
    ConversionOptionsBar *m_options = nullptr;
    PdfImageChoiceBar *m_imageChoice = nullptr;
    QCheckBox *m_ocrRedo = nullptr;
    enum class Face { intro, list, success };
    Face m_face = Face::intro;
    Face wantedFace() const;
    bool m_faceCompact = false;
    HeroBackground m_background;
};
