#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QWidget>

// Renders `widget` and, when PAPERLANE_SNAPSHOT_DIR is set, keeps the picture
// there as `name`.png for a look. False when nothing could be rendered or saved.
inline bool saveSnapshot(QWidget *widget, const QString &name)
{
    const QImage image = widget->grab().toImage();
    if (image.isNull())
        return false;
    const QString dir = qEnvironmentVariable("PAPERLANE_SNAPSHOT_DIR");
    return dir.isEmpty() || image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// saveSnapshot once the layouts and repaints that changes asked for have run,
// so that the picture shows what the user sees.
inline bool saveSnapshotAfterLayout(QWidget *widget, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return saveSnapshot(widget, name);
}
