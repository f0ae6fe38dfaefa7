#pragma once

#include <QAbstractButton>
#include <QMap>
#include <QWidget>

#include <functional>

class PdfEditorActions;
class PdfEditorController;
class QAction;
class QStackedWidget;
enum class EditToolbarTool;

// A button of the editor's toolbar: an 18 px symbol above a 10 pt label.
// Grey and inert when disabled, brand red when active or hovered (with a
// faint red background while hovered), dark grey otherwise.
class EditToolbarIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    EditToolbarIconButton(const QString &symbol, const QString &label, QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The colour the symbol and label are drawn in now.
    QColor contentColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_symbol;
    bool m_active = false;
};

// A small rounded choice of the toolbar's panels (crop and filter scope,
// page size, text size): red outline and text when selected.
class EditToolbarChip : public QAbstractButton
{
    Q_OBJECT

public:
    EditToolbarChip(const QString &label, const QString &symbol = {}, QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    bool m_selected = false;
};

// The bar across the top of the editor. In its normal state: undo, redo, the
// add-page menu, one button per tool and print; a tool switches the bar to
// that tool's panel, whose "Done" returns. It keeps no state: its command
// buttons are faces of the screen's actions (enabled, checked and tooltipped
// by them), and its chips read the editor on every refresh.
class EditToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 52;
    static constexpr int filterBarHeight = 148;

    EditToolbar(PdfEditorController *editor, PdfEditorActions *actions, QWidget *parent = nullptr);

    // For tests: a button or chip by its label in the panel now shown (nullptr if none).
    QAbstractButton *button(const QString &label) const;
    // The panel now shown: "normal", "rotate", "crop", "filter", "size", "text", "sign".
    QString currentPanel() const;
    // Where the filter panel's preview row goes.
    QWidget *filterRowSlot() const { return m_filterRowSlot; }

private:
    QWidget *buildNormalPanel();
    QWidget *buildRotatePanel();
    QWidget *buildCropPanel();
    QWidget *buildFilterPanel();
    QWidget *buildSizePanel();
    QWidget *buildTextPanel();
    QWidget *buildSignPanel();
    EditToolbarIconButton *addButton(QWidget *panel, const QString &key, const QString &symbol, const QString &label,
                                     std::function<void()> command);
    // A button that is a face of `action`.
    EditToolbarIconButton *addActionButton(QWidget *panel, const QString &key, const QString &symbol,
                                           const QString &label, QAction *action);
    // A chip, selected while `selected` holds and enabled while `enabled` does.
    EditToolbarChip *addChip(QWidget *panel, const QString &key, const QString &label, std::function<void()> command,
                             std::function<bool()> selected, const QString &symbol = {},
                             std::function<bool()> enabled = {});
    void refresh();

    PdfEditorController *m_editor;
    PdfEditorActions *m_actions;
    // What each chip and plain button shows, read again on every refresh.
    QList<std::function<void()>> m_refreshers;
    QStackedWidget *m_panels = nullptr;
    QMap<QString, QWidget *> m_panelByName;
    // Per panel, its buttons by label.
    QMap<QWidget *, QMap<QString, QAbstractButton *>> m_buttons;
    QWidget *m_filterRowSlot = nullptr;
};
