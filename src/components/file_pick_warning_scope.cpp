/*
 * Stores one optional warning and signals only when it changes; widgets reach it through their
 * parent chain.
 */
#include "components/file_pick_warning_scope.h"

#include <QWidget>

FilePickWarningScope::FilePickWarningScope(QWidget *owner) : QObject(owner)
{}

void FilePickWarningScope::setWarning(std::optional<QString> warning)
{
    if (warning == m_warning)
        return;
    m_warning = std::move(warning);
    emit warningChanged(m_warning);
}

FilePickWarningScope *FilePickWarningScope::maybeNotifierOf(const QWidget *widget)
{
    for (const QWidget *ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        // Direct children only: a deeper search could return a scope from a neighbouring branch.
        if (auto *scope = ancestor->findChild<FilePickWarningScope *>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}
