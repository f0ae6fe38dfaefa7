/*
 * Builds the site footer from a row of six blocks and a dark bar below it. The row is an ordinary
 * widget embedded in a graphics scene, so a view transform can shrink it while its controls keep
 * working. On each resize the footer's width gives a side margin, then a design width, then a
 * scale, and from these the proxy, the scene and the view are sized. The height reported to the
 * parent layout comes from the same static width functions, so the space asked for matches what is
 * drawn. Link taps end in static handlers that drive the app router.
 */
#include "components/footer.h"

#include "components/footer_blocks_layout.h"
#include "components/footer_newsletter_section.h"
#include "components/footer_parts.h"
#include "data/site_routes.h"
#include "router/app_router.h"
#include "util/ui_style.h"

#include <QDate>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Shared by the footer and its embedded row; with different colours the row would show as a box.
const QColor footerBackground(0xF6, 0xEE, 0xEE);

// A fixed-width block with the footer's divider along its right edge.
class DividedBlock : public QWidget
{
public:
    // The width is an upper limit only, so a wrapped row can make the block narrower. The 20 px on
    // the right keep the content off the divider line, and a block built without a divider does
    // not reserve them.
    DividedBlock(QWidget *content, int width, bool divider) : m_divider(divider)
    {
        setMaximumWidth(width);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, divider ? 20 : 0, 0);
        layout->addWidget(content);
        content->setParent(this);
    }

    // A block that ends a wrapped row has nothing beside it to divide from.
    void setDividerShown(bool shown)
    {
        // Only a repaint: the right margin stays when the divider is hidden, so the block's size
        // does not depend on this flag and a change made while the blocks are being laid out needs
        // no second layout.
        if (m_shown != shown) {
            m_shown = shown;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_divider || !m_shown)
            return;
        QPainter p(this);
        p.fillRect(QRect(width() - 1, 0, 1, height()), QColor(0xD8, 0xCC, 0xCC));
    }

private:
    bool m_divider;
    bool m_shown = true;
};

// Shows the scaled row without ever scrolling: wheel turns go to the page.
class PassiveView : public QGraphicsView
{
public:
    using QGraphicsView::QGraphicsView;

protected:
    // Hiding the scroll bars does not stop a graphics view from scrolling by wheel. An ignored
    // event is offered to the parent widget instead.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};

} // namespace

FooterScaledRow::FooterScaledRow(QWidget *row, QWidget *parent) : QWidget(parent), m_row(row)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(Qt::NoBrush);
    m_view = new PassiveView(m_scene, this);
    m_view->setObjectName(QStringLiteral("footerRowView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    m_view->viewport()->setAutoFillBackground(false);
    // Keyboard input reaches the row's controls through the view; Tab walks
    // into the scene and out of it again.
    m_view->setFocusPolicy(Qt::StrongFocus);

    // The embedded row has no parent widget to inherit the footer's palette from, so it gets the
    // background colour itself.
    QPalette pal = m_row->palette();
    pal.setColor(QPalette::Window, footerBackground);
    m_row->setPalette(pal);
    // The scene accepts only a widget without a parent. The proxy then owns the row and the scene
    // owns the proxy, so the row is deleted along with this widget. placeRow() uses the proxy, the
    // scene and the view, so it has to come after all three exist.
    m_proxy = m_scene->addWidget(m_row);
    placeRow();
}

// The limit itself counts as wide: 980 gives margins of 50 and 880 px inside, while 979 gives
// margins of 18 and 943 px inside.
int FooterScaledRow::sideMarginFor(int width)
{
    return width < narrowWidth ? narrowSideMargin : sideMargin;
}

int FooterScaledRow::availableFor(int width)
{
    // At least 1, because scaleFor() divides by a design width that can be this very value; a
    // width of 36 would otherwise give 0 / 0.
    return std::max(1, width - 2 * sideMarginFor(width));
}

int FooterScaledRow::designWidthFor(int width)
{
    const int available = availableFor(width);
    // A width of 1700 leaves 1600 and the row uses all of it. A width of 1400 leaves 1300, which
    // is at least 1500 * 0.8 = 1200, so the row is laid out at 1500 and shrunk. A width of 1200
    // leaves 1100, and the row is laid out at 1100.
    if (available > minimumDesignWidth)
        return available;
    // Shrinking further would make the text too small to read: the blocks
    // wrap at their own size instead.
    return available >= minimumDesignWidth * minimumScale ? minimumDesignWidth : available;
}

qreal FooterScaledRow::scaleFor(int width)
{
    // Stays between 0.8 and 1. It is below 1 only while the design width is held at 1500: 1200 px
    // available gives 0.8.
    return qreal(availableFor(width)) / designWidthFor(width);
}

bool FooterScaledRow::isWrapped() const
{
    // A design width under the minimum comes only from the last case of designWidthFor(), where
    // the scale is back at 1.
    return m_designWidth < minimumDesignWidth;
}

int FooterScaledRow::rowHeight() const
{
    return rowHeightAt(m_designWidth);
}

int FooterScaledRow::rowHeightAt(int designWidth) const
{
    QLayout *layout = m_row->layout();
    // Wrapping makes the row taller as it gets narrower, so the layout is asked for the height at
    // this exact width; the plain size hint serves only a row whose layout cannot answer that.
    return layout && layout->hasHeightForWidth() ? layout->heightForWidth(designWidth) : m_row->sizeHint().height();
}

QRect FooterScaledRow::visibleRect(const QWidget *rowDescendant) const
{
    // Row coordinates equal scene coordinates, because placeRow() puts the proxy at the origin
    // without scaling it. `rowDescendant` must sit inside the row for mapTo() to work.
    const QRect inRow(rowDescendant->mapTo(m_row, QPoint(0, 0)), rowDescendant->size());
    // The proxy clips the row to its own geometry, the view to its viewport.
    const QRectF shown = QRectF(inRow).intersected(m_proxy->geometry());
    // The scale is applied here, then the margins: with a footer 1300 wide, a block at x 1000 in
    // the row lands near 800 in the view and 850 in this widget.
    const QRect inView = m_view->mapFromScene(shown).boundingRect().intersected(m_view->viewport()->rect());
    return inView.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
}

int FooterScaledRow::heightForWidth(int width) const
{
    // Works from the `width` argument, not the stored scale, because layouts also ask about widths
    // the widget does not have yet. For 1300 and a row 300 high: 48 + 300 * 0.8 = 288.
    return 2 * verticalPadding + qCeil(rowHeightAt(designWidthFor(width)) * scaleFor(width));
}

QSize FooterScaledRow::sizeHint() const
{
    // Fixed height policy: the hint must follow the current width, or a
    // layout with room to spare would stretch the row to its unscaled height.
    const int w = width() > 1 ? width() : minimumDesignWidth + 2 * sideMargin;
    // The hinted width is fixed and only a preference; the zero minimum size hint lets the footer
    // get narrower.
    return QSize(minimumDesignWidth + 2 * sideMargin, heightForWidth(w));
}

void FooterScaledRow::resizeEvent(QResizeEvent *)
{
    placeRow();
}

void FooterScaledRow::placeRow()
{
    // Both members are set first, since rowHeight() below reads the design width.
    m_designWidth = designWidthFor(width());
    m_scale = scaleFor(width());
    updateGeometry(); // the height follows the width
    const int h = rowHeight();
    // The proxy keeps the size limits it last read from the row; set them
    // here, or a row wider than before would be clipped to the old width.
    m_proxy->setMinimumSize(m_designWidth, h);
    m_proxy->setMaximumSize(m_designWidth, h);
    m_proxy->setGeometry(QRectF(0, 0, m_designWidth, h));
    // Left to itself, a scene's rectangle grows with its items but never shrinks back, so it is
    // set to the row's present size.
    m_scene->setSceneRect(0, 0, m_designWidth, h);
    m_view->setTransform(QTransform::fromScale(m_scale, m_scale));
    const int margin = sideMarginFor(width());
    // The extra pixel reaches into the bottom padding, so heightForWidth() does not have to count
    // it.
    m_view->setGeometry(margin, verticalPadding, availableFor(width()), qCeil(h * m_scale) + 1);
}

// ---------------------------------------------------------------------------

Footer::Footer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("footer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, footerBackground);
    setPalette(pal);

    // Created without a parent because FooterScaledRow hands it to its scene.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("footerRow"));
    auto *blocksLayout = new FooterBlocksLayout(row);
    m_newsletter = new FooterNewsletterSection;
    // Each number serves as the block's maximum width and as its design width in the blocks
    // layout. The Company and Legal labels are the texts their tap handlers compare with, so a
    // renamed link has to be changed in both places.
    const QList<QPair<QWidget *, int>> blocks{
        {new FooterBrandSection, 350},
        {new FooterColumn(QStringLiteral("Service"),
                          {QStringLiteral("Edit & Organize"), QStringLiteral("Other Convert"),
                           QStringLiteral("Convert To PDF"), QStringLiteral("Convert From PDF")},
                          &Footer::onServiceLinkTap),
         200},
        {new FooterColumn(QStringLiteral("Company"),
                          {QStringLiteral("Home"), QStringLiteral("Blog"), QStringLiteral("FAQ"),
                           QStringLiteral("Pricing"), QStringLiteral("Contact")},
                          &Footer::onCompanyLinkTap),
         200},
        {new FooterColumn(QStringLiteral("Legal Information"),
                          {QStringLiteral("About Us"), QStringLiteral("Contact Us"), QStringLiteral("Privacy Policy"),
                           QStringLiteral("Terms & Conditions")},
                          &Footer::onLegalLinkTap),
         200},
        {new FooterFollowUsSection, 160},
        {m_newsletter, FooterNewsletterSection::blockWidth},
    };
    // Index 5 is the last block and never gets a divider; adding or removing a block means
    // changing this limit too.
    for (int i = 0; i < blocks.size(); ++i) {
        auto *block = new DividedBlock(blocks[i].first, blocks[i].second, i < 5);
        block->setObjectName(QStringLiteral("footerBlock%1").arg(i));
        m_blocks.append(block);
        blocksLayout->addBlock(block, blocks[i].second, [block](bool shown) { block->setDividerShown(shown); });
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scaledRow = new FooterScaledRow(row, this);
    layout->addWidget(m_scaledRow);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("footerBottomBar"));
    bottom->setAutoFillBackground(true);
    QPalette dark = bottom->palette();
    dark.setColor(QPalette::Window, QColor(0x05, 0x05, 0x05));
    bottom->setPalette(dark);
    bottom->setFixedHeight(44);
    auto *bar = new QHBoxLayout(bottom);
    m_bottomBar = bar;
    bar->setContentsMargins(FooterScaledRow::narrowSideMargin, 0, FooterScaledRow::narrowSideMargin, 0);
    auto *notice = new QLabel(legalNotice(), bottom);
    notice->setObjectName(QStringLiteral("legalNotice"));
    notice->setFont(UiStyle::font(12));
    notice->setStyleSheet(QStringLiteral("color: white;"));
    notice->setAlignment(Qt::AlignCenter);
    // One language only: a plain statement, not a menu that opens nothing.
    auto *language = new QLabel(bottom);
    language->setObjectName(QStringLiteral("footerLanguage"));
    language->setTextFormat(Qt::PlainText);
    language->setText(QStringLiteral("English only"));
    language->setToolTip(QStringLiteral("Paperlane is in English; other languages are not available yet."));
    language->setFont(UiStyle::font(12, 500));
    language->setStyleSheet(QStringLiteral("color: white;"));
    // The notice is centred on the whole bar; the language sits at its end.
    auto *languageBox = new QWidget(bottom);
    auto *lang = new QHBoxLayout(languageBox);
    lang->setContentsMargins(0, 0, 0, 0);
    lang->addStretch();
    lang->addWidget(language);
    auto *spacer = new QWidget(bottom);
    // The empty spacer and the language box have equal stretch, so they share the leftover width
    // evenly on both sides of the notice.
    bar->addWidget(spacer, 1);
    bar->addWidget(notice, 0);
    bar->addWidget(languageBox, 1);
    layout->addWidget(bottom);
}

void Footer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar's sides follow the row's, so a narrow window keeps room for the notice.
    const int margin = FooterScaledRow::sideMarginFor(width());
    m_bottomBar->setContentsMargins(margin, 0, margin, 0);
}

QString Footer::legalNotice()
{
    return QStringLiteral("© %1 Paperlane. All rights reserved.").arg(QDate::currentDate().year());
}

// Labels are matched exactly, including case; one that matches no branch does nothing.
void Footer::onCompanyLinkTap(const QString &label)
{
    if (label == QLatin1String("Home"))
        appRouter().go(QStringLiteral("/"));
    else if (label == QLatin1String("FAQ"))
        appRouter().goNamed(QStringLiteral("home"), QString::fromLatin1(homeFaqAnchor));
    else if (label == QLatin1String("Pricing"))
        appRouter().goNamed(QStringLiteral("pricing"));
    else if (label == QLatin1String("Blog"))
        appRouter().go(QStringLiteral("/blog"));
    else if (label == QLatin1String("Contact"))
        appRouter().go(QStringLiteral("/contact-us"));
}

void Footer::onServiceLinkTap(const QString &)
{
    // The label is ignored: every service link opens the same page.
    appRouter().go(QStringLiteral("/explore-all-tools"));
}

void Footer::onLegalLinkTap(const QString &label)
{
    // About Us is answered by the FAQ.
    if (label == QLatin1String("About Us"))
        appRouter().goNamed(QStringLiteral("home"), QString::fromLatin1(homeFaqAnchor));
    else if (label == QLatin1String("Contact Us"))
        appRouter().go(QStringLiteral("/contact-us"));
    else if (label == QLatin1String("Privacy Policy"))
        appRouter().goNamed(QStringLiteral("privacy-policy"));
    else if (label == QLatin1String("Terms & Conditions"))
        appRouter().goNamed(QStringLiteral("terms-and-conditions"));
}
