/*
 * Lays out the contact page: a card that leads to the questions on the home page, then the contact
 * details with a message form. Sending has the service check the three fields, marks at most one
 * of them, and otherwise submits them in a coroutine. The outcome is thanks with cleared fields,
 * an error message, or, when delivery is unavailable, an offer to open the user's mail program.
 * That offer uses the values captured at sending, not what the fields hold later. The section and
 * the form each switch between row and column by their own width.
 */
#include "pages/contact_us/contact_content_section.h"

#include "components/custom_button.h"
#include "components/home_section_layout.h"
#include "core/app_colors.h"
#include "core/app_messages.h"
#include "data/site_routes.h"
#include "router/app_router.h"
#include "services/contact/contact_service.h"
#include "util/card_frame.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// Shared by the details card, the mailto link, the clipboard and the messages, so they all show
// the same address.
const QString supportEmail = QStringLiteral("support@paperlane.app");
const QString supportPhone = QStringLiteral("+1 (555) 014-2290");
// The line break is kept as plain text here and turned into a rich text break by contactInfoRow().
const QString postalAddress = QStringLiteral("220 Harbor View Lane, Suite 5\nPortland, OR 97201, USA");

// The card is created without a parent. The caller has to put it into a widget's layout or call
// setParent(), which also settles who deletes it.
CardFrame *card(bool outlined)
{
    return new CardFrame({Qt::white, outlined ? QColor(0xE3, 0xE3, 0xE3) : QColor(Qt::transparent), 12, 0});
}

// A picture of fixed height, drawn as large as fits the width it is given.
class FittedPicture : public QWidget
{
public:
    FittedPicture(const QString &asset, int height, const QString &symbol, QWidget *parent)
        : QWidget(parent), m_asset(asset), m_symbol(symbol)
    {
        setPictureHeight(height);
        // With an ignored width the picture never forces its card wider; paintEvent() shrinks the
        // drawing to whatever width the layout gives.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    // Loads the picture again for the new height instead of stretching the pixmap already held, so
    // it can be called whenever the layout changes size class.
    void setPictureHeight(int height)
    {
        const qreal dpr = devicePixelRatioF();
        // The requested size is three times as wide as high, 480 x 160 for a height of 160. If no
        // picture comes back, a placeholder of 200 x 160 with the symbol takes its place, so
        // m_pixmap is replaced in either case.
        m_pixmap = UiStyle::assetPixmap(m_asset, QSize(height * 3, height), dpr);
        if (m_pixmap.isNull())
            m_pixmap = UiStyle::placeholderPixmap(QSize(qRound(height * 1.25), height), dpr, m_symbol);
        setFixedHeight(height);
        // The new pixmap may have another width as well, so the layout must read sizeHint() again.
        updateGeometry();
        update();
    }

    // In layout units: on a screen with a pixel ratio of 2 the pixmap holds twice as many pixels
    // in each direction as it takes up here.
    QSize sizeHint() const override { return m_pixmap.deviceIndependentSize().toSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QSizeF size = m_pixmap.deviceIndependentSize();
        // boundedTo() caps the target at the picture's own size, so it shrinks in a narrow column
        // but is not enlarged: 400 x 160 in a width of 200 is drawn as 200 x 80, centred in the
        // height that is left.
        size.scale(QSizeF(this->size()).boundedTo(size), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), m_pixmap,
                     QRectF(m_pixmap.rect()));
    }

private:
    QString m_asset;
    QString m_symbol;
    QPixmap m_pixmap;
};

QWidget *contactInfoRow(const QString &title, const QString &symbol, const QString &value, QColor valueColor,
                        QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto *icon = new QLabel(row);
    icon->setPixmap(UiStyle::symbolPixmap(symbol, 22, QColor(AppColors::brandRed), row->devicePixelRatioF()));
    h->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = new QLabel(title, row);
    heading->setFont(UiStyle::font(15, 600));
    heading->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    texts->addWidget(heading);
    auto *text = new QLabel(row);
    text->setTextFormat(Qt::RichText);
    // Rich text is used for the line height, so the value must be escaped first and get its
    // line-break tags afterwards; in the other order the tags themselves would be escaped and
    // appear as text.
    text->setText(QStringLiteral("<div style='line-height:145%'>%1</div>")
                      .arg(value.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    text->setFont(UiStyle::font(14));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(valueColor.name()));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(text);
    // The texts take all the width beside the icon, which gives the word wrap its limit.
    h->addLayout(texts, 1);
    return row;
}

QWidget *buildInfoCard()
{
    CardFrame *info = card(true);
    info->setObjectName(QStringLiteral("contactInfoCard"));
    auto *v = new QVBoxLayout(info);
    v->setContentsMargins(20, 24, 20, 24);
    v->setSpacing(18);
    v->addWidget(new FittedPicture(QStringLiteral("assets/images/mail.png"), 160, QStringLiteral("mail"), info));
    v->addWidget(contactInfoRow(QStringLiteral("E-mail"), QStringLiteral("mail"), supportEmail,
                                QColor(AppColors::brandRed), info));
    v->addWidget(contactInfoRow(QStringLiteral("Phone"), QStringLiteral("phone"), supportPhone,
                                QColor(AppColors::brandRed), info));
    v->addWidget(contactInfoRow(QStringLiteral("Address"), QStringLiteral("home"), postalAddress,
                                QColor(0x11, 0x11, 0x11), info));
    // Spare height collects below the last row instead of spreading between the rows.
    v->addStretch();
    return info;
}

} // namespace

// ---------------------------------------------------------------------------

ContactField::ContactField(const QString &label, bool multiLine, bool emailKeyboard, QWidget *parent) : QWidget(parent)
{
    // Creates either m_line or m_multi. text(), clear() and input() tell the two kinds apart by
    // whether m_line is null, so it has to stay null in a multi-line field.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *caption = new QLabel(label, this);
    caption->setFont(UiStyle::font(14, 600));
    caption->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    v->addWidget(caption);
    const QString frame = QStringLiteral("background: white; border: 1px solid #D7D7D7; border-radius: 6px;"
                                         " color: #1B1B1B;");
    // Focus shows as the shell's brand red ring; the padding shrinks by the
    // extra border so the text does not move.
    const QString focused = QStringLiteral("border: 2px solid #ED1B24;");
    if (multiLine) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setPlaceholderText(label);
        m_multi->setFont(UiStyle::font(14));
        // Tab moves on to the next control instead of inserting a tab character, so the form can
        // be filled in and sent from the keyboard.
        m_multi->setTabChangesFocus(true);
        m_multi->setAccessibleName(label);
        m_multi->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 padding: 10px 10px; }"
                                              "QPlainTextEdit:focus { %2 padding: 9px 9px; }")
                                   .arg(frame, focused));
        m_multi->document()->setDocumentMargin(4);
        const int lineHeight = QFontMetrics(m_multi->font()).lineSpacing();
        // Six lines of text, 14 px above and below (10 of padding and 4 of document margin) and 2
        // for the two borders. With a line spacing of 17 px that makes 102 + 28 + 2 = 132 px.
        m_multi->setFixedHeight(6 * lineHeight + 2 * 14 + 2);
        v->addWidget(m_multi);
    } else {
        m_line = new QLineEdit(this);
        m_line->setPlaceholderText(label);
        m_line->setFont(UiStyle::font(14));
        // Hints guide input methods such as on-screen keyboards; the text itself is checked only
        // when the form is sent.
        if (emailKeyboard)
            m_line->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        m_line->setAccessibleName(label);
        // At rest 12 + 1 px and with focus 11 + 2 px both put the text 13 px below the upper edge.
        m_line->setStyleSheet(
            QStringLiteral("QLineEdit { %1 padding: 12px 14px; }QLineEdit:focus { %2 padding: 11px 13px; }")
                .arg(frame, focused));
        v->addWidget(m_line);
    }
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    m_error->setFont(UiStyle::font(13, 500));
    m_error->setStyleSheet(QStringLiteral("color: #D0161E;"));
    // The hidden state doubles as the "no error" state that error() reads.
    m_error->hide();
    v->addWidget(m_error);
}

// A missing value clears the error, while an empty string still counts as one. The message also
// becomes the input's accessible description, so that screen readers can announce it with the
// field and not just show it below.
void ContactField::setError(const std::optional<QString> &message)
{
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    input()->setAccessibleDescription(message.value_or(QString()));
}

std::optional<QString> ContactField::error() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the whole page is off screen, and an existing error would be lost.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

QString ContactField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void ContactField::clear()
{
    if (m_line)
        m_line->clear();
    else
        m_multi->clear();
}

QWidget *ContactField::input() const
{
    // The cast gives both branches a common type, as the two editor classes do not convert to each
    // other.
    return m_line ? static_cast<QWidget *>(m_line) : m_multi;
}

// ---------------------------------------------------------------------------

ContactFormCard::ContactFormCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contactFormCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    CardFrame *frame = card(false);
    outer->addWidget(frame);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(28, 28, 28, 28);
    v->setSpacing(18);
    auto *title = new QLabel(QStringLiteral("Contact Us For Personalized Support"), frame);
    title->setFont(UiStyle::font(22, 700));
    title->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    title->setWordWrap(true);
    v->addWidget(title);
    m_fieldsRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_fieldsRow->setSpacing(16);
    m_name = new ContactField(QStringLiteral("Your Name"), false, false, frame);
    m_email = new ContactField(QStringLiteral("Your Email"), false, true, frame);
    m_fieldsRow->addWidget(m_name, 1);
    m_fieldsRow->addWidget(m_email, 1);
    v->addLayout(m_fieldsRow);
    m_message = new ContactField(QStringLiteral("Your Message"), true, false, frame);
    v->addWidget(m_message);
    CustomButton::Config config;
    config.label = QStringLiteral("Send Message");
    config.fontSize = 15;
    // The task returned by send() is dropped here. Nothing awaits it, so send() has to catch the
    // service's exceptions and report them itself.
    m_send = new CustomButton(
        config, [this] { send(); }, frame);
    m_send->setObjectName(QStringLiteral("sendMessageButton"));
    v->addWidget(m_send, 0, Qt::AlignLeft);

    // Built once and hidden; offerMailProgram() fills in the text and shows it when the service
    // cannot deliver.
    m_fallback = new QWidget(frame);
    m_fallback->setObjectName(QStringLiteral("mailFallback"));
    auto *fallback = new QVBoxLayout(m_fallback);
    fallback->setContentsMargins(0, 0, 0, 0);
    fallback->setSpacing(10);
    m_fallbackText = new QLabel(m_fallback);
    m_fallbackText->setWordWrap(true);
    m_fallbackText->setFont(UiStyle::font(14));
    m_fallbackText->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    fallback->addWidget(m_fallbackText);
    CustomButton::Config mailConfig;
    mailConfig.label = QStringLiteral("Open Mail Program");
    mailConfig.fontSize = 15;
    mailConfig.variant = CustomButtonVariant::outlined;
    m_openMail = new CustomButton(
        mailConfig, [this] { openMailProgram(); }, m_fallback);
    m_openMail->setObjectName(QStringLiteral("openMailButton"));
    fallback->addWidget(m_openMail, 0, Qt::AlignLeft);
    m_fallback->hide();
    v->addWidget(m_fallback);
    // The opener is kept in a member, so another function can take its place. openMailProgram()
    // treats an empty one like a failed attempt.
    m_openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// Reads m_pendingMail and not the fields, so the link carries the message that was refused even if
// the user has typed on since.
QUrl ContactFormCard::mailtoUrl() const
{
    QUrl url(QStringLiteral("mailto:") + supportEmail);
    QUrlQuery query;
    const QString subject = QStringLiteral("Message from %1").arg(m_pendingMail.name);
    const QString body =
        m_pendingMail.message + QStringLiteral("\n\n— %1 <%2>").arg(m_pendingMail.name, m_pendingMail.email);
    // QUrlQuery expects values that are already percent-encoded and leaves a plus sign as it is,
    // so the text is encoded first: "1+1" goes in as "1%2B1". The encoded bytes are plain ASCII,
    // which makes fromLatin1() sufficient.
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    url.setQuery(query);
    return url;
}

void ContactFormCard::openMailProgram()
{
    // send() fills m_pendingMail before it shows the offer, so a visible offer means that there is
    // a message to hand over.
    if (!m_fallback->isVisible())
        return;
    // True means that the system accepted the link, not that a mail was sent. The fields therefore
    // keep their text, and only the offer disappears.
    if (m_openUrl && m_openUrl(mailtoUrl())) {
        m_fallback->hide();
        return;
    }
    // The address stays in reach: shown, and on the clipboard for pasting.
    QGuiApplication::clipboard()->setText(supportEmail);
    // The offer stays on screen with the new text, so its button can be tried again.
    m_fallbackText->setText(
        QStringLiteral("No mail program could be opened. Please write to %1 (the address was copied).")
            .arg(supportEmail));
    AppMessages::showError(
        QStringLiteral("No mail program could be opened. The address %1 was copied.").arg(supportEmail));
}

void ContactFormCard::offerMailProgram(const QString &reason)
{
    // One arg() call with both values replaces the markers in a single pass, so a %2 that happens
    // to occur in the reason is left alone.
    m_fallbackText->setText(
        QStringLiteral("%1 Your message has not been sent. You can send it from your own mail program to %2.")
            .arg(reason, supportEmail));
    m_fallback->show();
}

bool ContactFormCard::fieldsSideBySide() const
{
    return m_fieldsRow->direction() == QBoxLayout::LeftToRight;
}

void ContactFormCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Takes off the frame's side margins of 28 px each. The form measures itself because beside
    // the details card it gets only part of the section's width.
    const int contentWidth = width() - 2 * 28;
    const auto direction = contentWidth >= sideBySideMinWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_fieldsRow->direction() != direction)
        m_fieldsRow->setDirection(direction);
}

// Runs from the click to the service's answer without blocking the window. m_sending and the
// disabled button cover the whole wait, so one card has one request under way at a time. Each way
// out that the card survives must reset both, or the form stays locked.
QCoro::Task<void> ContactFormCard::send()
{
    if (m_sending)
        co_return;
    m_sending = true;
    m_send->setEnabled(false);
    // Turns null if the card is deleted during the wait below.
    QPointer<ContactFormCard> self(this);
    // Copied before the wait because the fields stay editable meanwhile; a mail offered afterwards
    // must hold what was submitted.
    const QString name = m_name->text();
    const QString email = m_email->text();
    const QString message = m_message->text();
    // A field the service would refuse is marked beside itself, nothing is sent.
    const std::optional<ContactService::FieldError> invalid = ContactService::fieldError(name, email, message);
    ContactField *const fields[] = {m_name, m_email, m_message}; // in the order of ContactService::Field
    // All three fields are set on each attempt, so marks from an earlier one vanish. The field's
    // number is its index in the array: 1 marks the email and clears the name and the message.
    for (int i = 0; i < 3; ++i)
        fields[i]->setError(invalid && int(invalid->field) == i ? std::optional(invalid->message) : std::nullopt);
    if (invalid) {
        fields[int(invalid->field)]->input()->setFocus(Qt::OtherFocusReason);
        m_sending = false;
        m_send->setEnabled(true);
        co_return;
    }
    // The card, and m_service with it, may be deleted while submitContact() is still suspended, so
    // the call must not run on the member.
    const ContactService service = m_service; // the frame keeps its own copy
    // The handlers only record what happened. Widgets are touched after the check that the card
    // still exists.
    QString error;
    bool undeliverable = false;
    // An offer still showing belongs to an earlier message and must not be used while a new one is
    // on its way.
    m_fallback->hide();
    try {
        co_await service.submitContact(name, email, message);
    } catch (const ContactException &e) {
        error = e.message();
        undeliverable = e.deliveryUnavailable();
    } catch (const std::exception &) {
        error = QStringLiteral("Could not send your message. Please try again.");
    }
    // After the wait this test comes before any use of a member, since `this` may point to a
    // deleted card.
    if (!self)
        co_return; // the page has gone: finish silently
    // An empty text stands for success, so each failure has to bring a message of its own.
    if (error.isEmpty()) {
        m_name->clear();
        m_email->clear();
        m_message->clear();
        AppMessages::show(QStringLiteral("Thanks for reaching out! We will get back to you soon."));
    } else if (undeliverable) {
        // Never claim a success the service cannot deliver: the fields are
        // kept and the user's own mail program is offered instead.
        m_pendingMail = {name.trimmed(), email.trimmed(), message.trimmed()};
        offerMailProgram(error);
    } else {
        AppMessages::showError(error);
    }
    // All three outcomes pass here, so the form can be used again after a success as well as after
    // a failure.
    m_sending = false;
    m_send->setEnabled(true);
}

// ---------------------------------------------------------------------------

ContactContentSection::ContactContentSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contactContentSection"));
    // A plain child widget paints its palette's window colour only with this switched on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF6, 0xF6, 0xF6));
    setPalette(pal);

    auto *outer = new CenteredContentLayout(this, 48, maxContentWidth);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);

    auto *header = new QLabel(QStringLiteral("Contact Us"), m_content);
    header->setObjectName(QStringLiteral("pageHeader"));
    header->setFont(UiStyle::font(40, 700));
    header->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    header->setAlignment(Qt::AlignCenter);
    column->addWidget(header);

    // The questions card.
    CardFrame *faq = card(true);
    m_faq = faq;
    faq->setObjectName(QStringLiteral("faqCard"));
    // Starts in the wide arrangement; applyWidth() changes direction, font and picture height
    // together.
    m_faqLayout = new QBoxLayout(QBoxLayout::LeftToRight, faq);
    m_faqLayout->setContentsMargins(32, 28, 32, 28);
    m_faqLayout->setSpacing(24);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(20);
    m_faqText = new QLabel(
        QStringLiteral("Do You Have Account Issues Or Questions About Our Products? We Have Quick Solutions"), faq);
    m_faqText->setWordWrap(true);
    m_faqText->setFont(UiStyle::font(28, 700));
    m_faqText->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    texts->addWidget(m_faqText);
    auto *questions = new QPushButton(QStringLiteral("Frequently asked questions"), faq);
    questions->setObjectName(QStringLiteral("faqQuestionsButton"));
    questions->setCursor(Qt::PointingHandCursor);
    questions->setFont(UiStyle::font(15, 600));
    questions->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: #1B1B1B; border: 1px solid #000000; border-radius: 8px;"
                       " padding: 12px 22px; }"
                       "QPushButton:hover { background: #FFF5F5; border-color: #ED1B24; color: #ED1B24; }"
                       "QPushButton:pressed { background: #FDE3E4; }"
                       "QPushButton:focus { border: 2px solid #ED1B24; padding: 11px 21px; outline: none; }"));
    // Reachable with the Tab key, while a mouse click does not leave the focus border behind.
    questions->setFocusPolicy(Qt::TabFocus);
    questions->setAutoDefault(false);
    // The anchor travels as the route's argument, so the home page receives the place to show
    // along with the navigation.
    connect(questions, &QPushButton::clicked, this,
            [] { appRouter().goNamed(QStringLiteral("home"), QString::fromLatin1(homeFaqAnchor)); });
    texts->addWidget(questions, 0, Qt::AlignLeft);
    texts->addStretch();
    m_faqLayout->addLayout(texts, 1);
    m_faqImage = new FittedPicture(QStringLiteral("assets/images/faq.png"), 200, QStringLiteral("help"), faq);
    // Replaces the ignored width from the picture's constructor. Layouts count an ignored width as
    // a hint of 0, and beside the stretching text the picture could end up with no room.
    m_faqImage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_faqLayout->addWidget(m_faqImage, 0, Qt::AlignCenter);
    column->addWidget(faq);

    // Details and form.
    m_contactRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_contactRow->setSpacing(24);
    m_info = buildInfoCard();
    // The card arrives without a parent; from here m_content owns it.
    m_info->setParent(m_content);
    m_form = new ContactFormCard(m_content);
    // The stretch factors alone share the width, one part to three.
    m_info->setSizePolicy(QSizePolicy::Ignored, m_info->sizePolicy().verticalPolicy());
    m_form->setSizePolicy(QSizePolicy::Ignored, m_form->sizePolicy().verticalPolicy());
    // In a row 1024 px wide the gap of 24 leaves 1000 px, 250 for the details and 750 for the
    // form. The top alignment lets the shorter card keep its own height.
    m_contactRow->addWidget(m_info, 1, Qt::AlignTop);
    m_contactRow->addWidget(m_form, 3, Qt::AlignTop);
    column->addLayout(m_contactRow);
}

int ContactContentSection::contentWidth() const
{
    return m_content->width();
}

bool ContactContentSection::isSideBySide() const
{
    return m_contactRow->direction() == QBoxLayout::LeftToRight;
}

// Arranges both groups by the width of the content column, each with its own threshold, so the
// questions card and the contact row can switch at different widths.
void ContactContentSection::applyWidth(int width)
{
    const auto rowDirection = width >= sideBySideMinWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The alignment has to change together with the direction, so both are set here and only when
    // the threshold is crossed.
    if (m_contactRow->direction() != rowDirection) {
        m_contactRow->setDirection(rowDirection);
        // Stacked cards take the full width; side by side they share it 1 : 3.
        const Qt::Alignment align = rowDirection == QBoxLayout::LeftToRight ? Qt::AlignTop : Qt::Alignment();
        m_contactRow->setAlignment(m_info, align);
        m_contactRow->setAlignment(m_form, align);
    }
    const int faqWidth = width; // the card spans the content column
    const bool faqWide = faqWidth >= faqWideMinWidth;
    const auto faqDirection = faqWide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Resizes arrive in quick succession while a window is dragged, and the picture is loaded
    // again only when the direction really changes. The constructor already builds the wide state,
    // with font 28 and height 200, so a wide first resize has nothing to do.
    if (m_faqLayout->direction() != faqDirection) {
        m_faqLayout->setDirection(faqDirection);
        m_faqText->setFont(UiStyle::font(faqWide ? 28 : 24, 700));
        // The cast holds because the constructor stores a FittedPicture in this member.
        static_cast<FittedPicture *>(m_faqImage)->setPictureHeight(faqWide ? 200 : 180);
    }
}

void ContactContentSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Uses the content rectangle for the new size, without the layout's side space, and relies on
    // the constructor having installed a CenteredContentLayout.
    applyWidth(static_cast<CenteredContentLayout *>(layout())->contentRect(rect()).width());
}
