#pragma once

#include "models/conversion/picked_file.h"
#include "services/operations/pickable_file_type.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class FilePickWarningScope;
class FileTypeWarningBanner;

// Receives an accepted file; the button shows progress until it completes.
using FileSelectedHandler = std::function<QCoro::Task<>(PickedFile file)>;
// Receives the accepted files of one pick, in the order picked.
using FilesSelectedHandler = std::function<QCoro::Task<>(QList<PickedFile> files)>;

// What the host decides about the button; the host hands over a new one
// whenever its own state changes.
struct SelectFileButtonConfig {
    qreal widthFactor = 6.0 / 17.0; // share of the offered width the face takes
    qreal minWidth = 320;
    qreal maxWidth = 400; // also the face width when the offered width is unbounded
    qreal fontSize = 17;
    qreal verticalPadding = 16;
    qreal horizontalPadding = 12;
    QString label;
    PickableFileType fileType = PickableFileType::pdf;
    std::optional<QStringList> allowedExtensions;
    FileSelectedHandler onFileSelected;
    // Set: the dialog lets the user pick several files, and every pick (one
    // file or more) goes here instead of onFileSelected.
    FilesSelectedHandler onFilesSelected;
    // Set with a label: the host holds files waiting for the user's go; a tap
    // runs this instead of opening the dialog.
    std::function<void()> onConvert;
    QString convertLabel;
    bool isLoading = false;       // the host is busy with a file it got elsewhere
    bool isDownloadReady = false; // the host holds a result: a tap downloads it
    QString downloadLabel = QStringLiteral("Download File");
    std::function<void()> onDownload;
    // A bound the simulated progress may not pass (for example the share of a
    // large upload sent so far); none leaves it free up to the ceiling.
    std::optional<qreal> progressLimit;
};

// The red upload button: opens the open-file dialog (for one file, or several
// when the host takes several), checks the chosen files' types, hands the
// accepted files to the host (or, while the host holds listed files, asks it
// to convert them), shows "Converting… N%" while the
// host works, and becomes the download button once the host has a result.
// Wrong types are reported under the face, in the shared slot of an enclosing
// drop zone when there is one. Only the face takes presses: the widget spans the
// offered width and the warning below the face.
class SelectFileButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 10;
    static constexpr qreal warningGap = 10;
    static constexpr int progressIntervalMs = 90;
    static constexpr qreal progressCeiling = 0.95;
    static constexpr qreal progressStep = 0.12;

    explicit SelectFileButton(SelectFileButtonConfig config, QWidget *parent = nullptr);
    ~SelectFileButton() override;

    const SelectFileButtonConfig &config() const { return m_config; }
    void setConfig(SelectFileButtonConfig config);

    bool isPicking() const { return m_isPicking; }
    bool isProcessing() const { return m_isProcessing; }
    bool showLoading() const { return m_isProcessing || m_config.isLoading; }
    bool isDisabled() const { return m_isPicking || m_isProcessing || m_config.isLoading; }
    bool isTappable() const { return !isDisabled() || m_config.isDownloadReady; }
    bool isConvertReady() const { return m_config.onConvert && !m_config.convertLabel.isEmpty(); }
    qreal progress() const { return m_progress; }
    bool isProgressTimerRunning() const { return m_progressTimer.isActive(); }
    QString labelText() const;
    // The warning under the face: the enclosing scope's, else the button's own.
    std::optional<QString> shownWarning() const;

    // Face width for an offered width; none means unbounded.
    static qreal faceWidthFor(std::optional<qreal> offeredWidth, const SelectFileButtonConfig &config);
    QRectF faceRect() const;

    // What a click, Space or Enter on the face does.
    void onButtonTap();
    // Opens the dialog and hands the accepted files over, whatever the face
    // offers (a host's "add more files"); ignored while busy.
    QCoro::Task<> pickFromDevice();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // Any change of what the button shows (state, progress, warning).
    void stateChanged();

protected:
    bool event(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void startProgressTimer();
    void stopProgressTimer();
    void advanceProgress();
    void setWarning(std::optional<QString> warning);
    void trackScope();
    void refreshWarning();
    void refreshFace();
    void placeBanner();
    QFont labelFont() const;
    qreal faceHeightFor(qreal faceWidth) const;
    void setFaceHovered(bool hovered);
    void refreshCursor();

    SelectFileButtonConfig m_config;
    bool m_isPicking = false;
    bool m_isProcessing = false;
    std::optional<QString> m_ownWarning;
    qreal m_progress = 0;
    QTimer m_progressTimer;
    bool m_faceHovered = false;
    bool m_keyboardFocus = false;
    int m_laidOutHeight = -1;
    FileTypeWarningBanner *m_banner = nullptr;
    QPointer<FilePickWarningScope> m_scope;
    QMetaObject::Connection m_scopeConnection;
};
