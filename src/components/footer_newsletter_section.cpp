/*
 * Draws the footer's subscribe form and sends the typed address to the contact service. A click or
 * Enter in the field leads to the coroutine subscribe(), which checks the text, locks the form,
 * awaits the request, reports the outcome in the message bar and unlocks the form. The submitting
 * flag is what keeps two requests from overlapping, and it also drives the button's spinner. Since
 * the widget can be destroyed during the await, its members may be used afterwards only once that
 * has been checked.
 */
#include "components/footer_newsletter_section.h"

#include "core/app_colors.h"
#include "core/app_messages.h"
#include "util/keyboard_activation.h"
#include "util/ui_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

SubscribeButton::SubscribeButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("subscribeButton"));
    setText(QStringLiteral("Subscribe"));
    setFont(UiStyle::font(14, 700));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text());
    activateOnEnter(this);
    setFixedHeight(40);
    m_spin = new QTimer(this);
    m_spin->setInterval(16);
    // Each tick turns the ring by 8 degrees, so a full turn takes 45 ticks of 16 ms, about 0.7
    // seconds. The modulo keeps the angle within 0 to 359.
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

// Disabling the button along with the spinner stops clicks while a request runs. The angle is not
// reset, so the next spin goes on from where the last one stopped.
void SubscribeButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

void SubscribeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor red(AppColors::brandRed);
    // Busy is tested first because it overrides the pressed and hovered shades.
    if (m_busy)
        red.setAlphaF(0.7);
    else if (isDown())
        red = red.darker(125);
    else if (underMouse())
        red = red.darker(112);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, red);
    if (m_busy) {
        const QRectF ring(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        // Arc angles are in sixteenths of a degree and grow counter-clockwise, so the negated
        // start makes the ring turn clockwise: an angle of 8 starts at -128. The span of 270
        // degrees leaves a quarter open, which makes the turning visible.
        p.drawArc(ring, -m_angle * 16, 270 * 16);
        return;
    }
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
    if (showsFocusRing(this)) {
        // A white inner line keeps the red ring readable on the red button.
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
        UiStyle::paintFocusRing(p, QRectF(rect()), 8);
    }
}

FooterNewsletterSection::FooterNewsletterSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("footerNewsletter"));
    setFixedWidth(blockWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Our Newsletter"), this);
    title->setFont(UiStyle::font(20, 700));
    title->setStyleSheet(QStringLiteral("color: #000000;"));
    layout->addWidget(title);
    auto *text =
        new QLabel(QStringLiteral("Subscribe to our newsletter to receive our latest news and special offers."), this);
    text->setWordWrap(true);
    text->setFont(UiStyle::font(14));
    text->setStyleSheet(QStringLiteral("color: #4A4A4A;"));
    layout->addWidget(text);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("newsletterEmail"));
    m_field->setPlaceholderText(QStringLiteral("Enter your email"));
    m_field->setAccessibleName(QStringLiteral("Newsletter email"));
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_field->setFixedHeight(40);
    m_field->setFont(UiStyle::font(14));
    // Border and padding add up to 13 px in both states (1 + 12, focused 2 + 11), so the text does
    // not shift when the field gains focus.
    m_field->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #FFF6F6; border: 1px solid #ED1B24; border-radius: 8px; padding: 0 12px;"
        " color: #1B1B1B; }"
        "QLineEdit:focus { border: 2px solid #ED1B24; padding: 0 11px; }"
        "QLineEdit:disabled { color: #8A8A8A; }"));
    row->addWidget(m_field, 1);
    m_button = new SubscribeButton(this);
    m_button->setFixedWidth(104);
    row->addWidget(m_button);
    layout->addLayout(row);
    layout->addStretch();

    // The returned task is dropped on purpose: the coroutine starts at once and runs on without
    // its task object.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { subscribe(); });
    connect(m_button, &QAbstractButton::clicked, this, [this] { subscribe(); });
}

void FooterNewsletterSection::setSubmitting(bool submitting)
{
    m_isSubmitting = submitting;
    m_field->setEnabled(!submitting);
    m_button->setBusy(submitting);
}

void FooterNewsletterSection::showMessage(const QString &text, bool isError)
{
    AppMessages::show(text, isError ? AppMessages::Kind::error : AppMessages::Kind::info);
}

QCoro::Task<void> FooterNewsletterSection::subscribe()
{
    if (m_isSubmitting)
        co_return;
    const QString email = m_field->text().trimmed();
    if (email.isEmpty()) {
        showMessage(QStringLiteral("Please enter your email address."), true);
        co_return;
    }
    setSubmitting(true);
    // Turns null if the widget is destroyed during the await.
    QPointer<FooterNewsletterSection> self(this);
    // The service is copied into this frame so that nothing of the block is
    // touched while the request runs.
    const ContactService service = m_service;
    QString error;
    try {
        co_await service.submitContact(QStringLiteral("Newsletter Subscriber"), email,
                                       QStringLiteral("New newsletter subscription from the app's footer."));
    } catch (const ContactException &e) {
        // The service's own message is shown as it is; other standard exceptions get the general
        // text below.
        error = e.message();
    } catch (const std::exception &) {
        error = QStringLiteral("Could not subscribe. Please try again.");
    }
    if (!self)
        co_return; // the page has gone: finish silently
    if (error.isEmpty()) {
        // Cleared only after success, so a failed address stays in the field for another try.
        m_field->clear();
        showMessage(QStringLiteral("Thanks for subscribing! We will be in touch soon."));
    } else {
        showMessage(error, true);
    }
    setSubmitting(false);
}
