#pragma once

#include "data/content.h"
#include "util/card_frame.h"

#include <QAbstractButton>

#include <functional>

// One tool of a dropdown column: icon fitted in a square, then the label; the
// whole row is one tap target.
class TopbarMenuEntry : public QAbstractButton
{
    Q_OBJECT
public:
    TopbarMenuEntry(const ToolEntry &entry, int iconSize, QWidget *parent = nullptr);

    const QString &toolId() const { return m_id; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QPixmap m_icon;
    int m_iconSize;
};

// Builders of the three dropdown panels. Each entry tap calls `onTap` with the
// tool id. The panels are white cards with a soft shadow; `shadowMargin` is the
// transparent border the shadow is painted in.
namespace TopbarMenuPanels {

inline constexpr int shadowMargin = 14;
using OnTap = std::function<void(const QString &id)>;

CardFrame *buildConverterDropdown(const QList<ToolCategory> &groups, const OnTap &onTap);
CardFrame *buildEditSignDropdown(const QString &title, const QList<ToolEntry> &items, const OnTap &onTap);
CardFrame *buildAllPdfToolsDropdown(const QList<ToolCategory> &groups, const QString &editTitle,
                                    const QList<ToolEntry> &editItems, const OnTap &onTap);

QWidget *buildConverterColumn(const ToolCategory &group, const OnTap &onTap);
QWidget *buildEditSignColumn(const QString &title, const QList<ToolEntry> &items, int iconSize, const OnTap &onTap);

} // namespace TopbarMenuPanels
