#pragma once

#include "components/conversion_hero_metrics.h"
#include "components/hero_background.h"
#include "core/pickable_file_type.h"
#include "models/conversion/conversion_download_data.h"
#include "models/conversion/picked_file.h"
#include "services/conversion/conversion_runner.h"
#include "services/conversion/conversion_tool_type.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ConversionToolsSidebar;
class CrossFadeSwitcher;
class DottedBorderContainer;
class FileTypeWarningBanner;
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
    double panelWidth = 620;
    double panelHeight = 398;
};

// The top of every conversion page: the converter sidebar beside (window at
// least 980) or above the dashed upload panel. The panel takes one file from
// its button or by a drop, converts it, and offers the result for saving:
//
//   idle        intro, select label
//   converting  intro, "Converting… N%", inert
//   success     celebration, download label; a drop starts anew
//   error       intro, select label, the failure in red under the button
//   unavailable intro, select label, the "not available" message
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
    // Offers the current result in the save dialog; it stays for another save.
    QCoro::Task<> onDownloadPressed();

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
    QWidget *makeFace() const;
    SelectFileButtonConfig buttonConfig();
    void onUploadProgress(qint64 sent, qint64 total);
    void setProgressLimit(std::optional<qreal> limit);

    ConversionHeroConfig m_config;
    ConversionRunner m_runner;
    bool m_isConverting = false;
    std::optional<QString> m_errorMessage;
    std::optional<ConversionDownloadData> m_result;
    std::optional<qreal> m_progressLimit;

    ConversionToolsSidebar *m_sidebar = nullptr;
    DottedBorderContainer *m_panel = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QSpacerItem *m_contentGap = nullptr;
    CrossFadeSwitcher *m_faces = nullptr;
    SelectFileButton *m_button = nullptr;
    QWidget *m_errorRow = nullptr;
    FileTypeWarningBanner *m_errorBanner = nullptr;
    bool m_faceIsSuccess = false;
    bool m_faceCompact = false;
    HeroBackground m_background;
};
