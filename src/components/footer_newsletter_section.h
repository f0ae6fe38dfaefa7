#pragma once

#include "services/contact/contact_service.h"

#include <QAbstractButton>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QTimer;

// The red "Subscribe" button; while busy it is dimmed and shows a spinner.
class SubscribeButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SubscribeButton(QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override { return QSize(104, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_busy = false;
    int m_angle = 0;
    QTimer *m_spin;
};

// The footer's newsletter form: an e-mail field and "Subscribe", posting the
// address to the contact service. A second request cannot start while one runs.
class FooterNewsletterSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int blockWidth = 300;

    explicit FooterNewsletterSection(QWidget *parent = nullptr);

    bool isSubmitting() const { return m_isSubmitting; }
    QLineEdit *emailField() const { return m_field; }
    SubscribeButton *subscribeButton() const { return m_button; }

    // Replaces the default service (another origin or client).
    void setContactService(const ContactService &service) { m_service = service; }

    QCoro::Task<void> subscribe();
    // Shown in the window's message bar for 4 seconds.
    static void showMessage(const QString &text, bool isError = false);

private:
    void setSubmitting(bool submitting);

    ContactService m_service;
    QLineEdit *m_field;
    SubscribeButton *m_button;
    bool m_isSubmitting = false;
};
