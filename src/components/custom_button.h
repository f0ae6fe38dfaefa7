#pragma once

#include <QAbstractButton>

#include <functional>

enum class CustomButtonVariant { filled, outlined };

// The site's flat button: brand red fill with a white label, or an outlined
// pale pink variant that looks filled while hovered.
class CustomButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Config {
        QString label;
        int horizontalPadding = 24;
        int verticalPadding = 14;
        int fontSize = 16;
        int borderRadius = 8;
        CustomButtonVariant variant = CustomButtonVariant::filled;
        QString icon; // Material symbol name; none when empty
        int iconGap = 8;
    };

    explicit CustomButton(Config config, std::function<void()> onPressed = {}, QWidget *parent = nullptr);

    const Config &config() const { return m_config; }
    void setOnPressed(std::function<void()> onPressed) { m_onPressed = std::move(onPressed); }
    // Whether it is drawn as filled right now (outlined buttons fill on hover).
    bool looksFilled() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Label followed, when an icon is set, by the gap and the 16 px icon.
    QSize childSize() const;

    Config m_config;
    std::function<void()> m_onPressed;
};
