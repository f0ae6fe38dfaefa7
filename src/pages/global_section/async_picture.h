#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// Pictures of the marketing pages are rendered from vector artwork, which can
// take tens of milliseconds for a full-width background. They are rendered on
// a worker thread and kept in a small cache, so a page is built and scrolled
// without waiting for them; views draw a plain fallback until theirs arrives.
namespace AsyncPictures {

// A picture already rendered for these values, if any.
std::optional<QImage> cached(const QString &asset, QSize logicalSize, qreal dpr);
// Renders the picture off the UI thread and calls `done` on the UI thread with
// it (or nothing when the asset cannot be loaded), unless `context` has gone.
void request(QObject *context, const QString &asset, QSize logicalSize, qreal dpr,
             std::function<void(std::optional<QImage>)> done);
// Requests started and not yet delivered; tools wait for 0 before taking pictures.
int pendingCount();

} // namespace AsyncPictures

// One picture of a view at the size the view currently needs. Asking for a new
// size keeps the previous picture until the new one arrives; requests made
// while a window is being resized are coalesced.
class AsyncPicture : public QObject
{
    Q_OBJECT
public:
    explicit AsyncPicture(QString asset, QObject *parent = nullptr);

    const QString &asset() const { return m_asset; }
    void setAsset(const QString &asset);
    // Wants the picture at this logical size (an empty side follows the aspect).
    void setSize(QSize logicalSize, qreal dpr);
    // The latest picture; null until the first arrives.
    const QImage &image() const { return m_image; }
    bool failed() const { return m_failed; }
    // Whether the picture shown is exactly the one last asked for.
    bool isCurrent() const;

signals:
    void changed();

private:
    void start();

    QString m_asset;
    QSize m_size;
    qreal m_dpr = 1;
    QImage m_image;
    QSize m_imageSize;
    qreal m_imageDpr = 0;
    bool m_failed = false;
    QTimer m_debounce;
    quint64 m_generation = 0;
};

// How a picture fills its widget.
enum class PictureFit {
    contain,  // fitted inside, centred
    cover,    // fills the widget, centred and cut
    fitWidth, // as wide as the widget, height from the aspect (height-for-width)
};

// A widget showing an asset picture; a missing asset shows a Material symbol
// (or nothing when the symbol is empty).
class PictureView : public QWidget
{
    Q_OBJECT
public:
    PictureView(const QString &asset, PictureFit fit, QWidget *parent = nullptr,
                const QString &fallbackSymbol = QStringLiteral("picture_as_pdf"));

    AsyncPicture *picture() const { return m_picture; }
    // The picture's natural aspect (width / height); 1 when unknown.
    qreal aspect() const { return m_aspect; }
    // Overrides the aspect used for height-for-width and the drawn box.
    void setAspect(qreal aspect);
    void setFallbackSymbolSize(int size) { m_symbolSize = size; }
    bool showsFallback() const { return m_picture->failed(); }

    bool hasHeightForWidth() const override { return m_fit == PictureFit::fitWidth; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF pictureRect() const;

    PictureFit m_fit;
    AsyncPicture *m_picture;
    QString m_symbol;
    int m_symbolSize = 0;
    qreal m_aspect = 1;
    QSize m_natural;
};

// Draws `image` fitted inside `box`, centred, keeping its proportions.
void drawContainedImage(QPainter &painter, const QRectF &box, const QImage &image);
// Draws `image` to cover `target`, centred and cut (the image may be of a
// slightly different size while a new one is being rendered).
void drawCoverImage(QPainter &painter, const QRectF &target, const QImage &image);
// The logical size at which a picture of natural size `natural` covers `box`.
QSize coverSize(QSize natural, QSize box);
