#pragma once

#include "models/conversion/picked_file.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The files a conversion of several files will combine, in the order they go
// into the result, each with buttons to move it up or down or leave it out.
// It shows the host's list and reports what the user asks; it keeps no files.
class ConversionFileList : public QWidget
{
    Q_OBJECT
public:
    explicit ConversionFileList(const QList<PickedFile> &files, bool compact, QWidget *parent = nullptr);

    // The names as shown, top to bottom.
    QStringList names() const { return m_names; }

signals:
    void moveRequested(int from, int to);
    void removeRequested(int index);
    void clearRequested();
    void addRequested();

private:
    QWidget *makeRow(int index, const PickedFile &file, int count, bool compact);

    QStringList m_names;
};
