#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

// One warning slot shared by a drop zone and the select-file button inside it,
// so that both report wrong files in the same place under the button. The zone
// creates it as a child of one of its widgets; views below find it by walking
// up their parent widgets.
class FilePickWarningScope : public QObject
{
    Q_OBJECT
public:
    explicit FilePickWarningScope(QWidget *owner);

    const std::optional<QString> &warning() const { return m_warning; }
    void setWarning(std::optional<QString> warning);
    void clear() { setWarning(std::nullopt); }

    // The nearest scope owned by `widget` or one of its ancestors, or null.
    static FilePickWarningScope *maybeNotifierOf(const QWidget *widget);

signals:
    void warningChanged(const std::optional<QString> &warning);

private:
    std::optional<QString> m_warning;
};
