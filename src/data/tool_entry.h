#pragma once

#include <QString>

#include <utility>

// One tool as a catalogue list shows it. Which picture and which label it
// carries depends on the list (small icon and menu label, or card picture and
// card label); the id is always one of the tool table's ids.
class ToolEntry
{
public:
    ToolEntry(QString asset, QString id, QString label)
        : m_asset(std::move(asset)), m_id(std::move(id)), m_label(std::move(label))
    {}

    const QString &asset() const { return m_asset; }
    const QString &id() const { return m_id; }
    const QString &label() const { return m_label; }

    bool operator==(const ToolEntry &) const = default;

private:
    QString m_asset;
    QString m_id;
    QString m_label;
};
