#pragma once

#include "services/pdf_tools/pdf_tool_session.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CustomButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSpinBox;

// What the panel asks of its page: more files, saving an output, and opening
// an output in the editor.
struct PdfLocalToolPanelActions {
    std::function<void()> addFiles;
    std::function<void(PdfToolOutput output)> save;
    std::function<void(PdfToolOutput output)> openInEditor;
};

// The workspace of a local tool page, under its hero once a file is chosen:
// the files (merge: thumbnails, names and page counts, reordered by dragging),
// a password field for a locked file, the tool's options, the run button with
// progress and cancel, and the result with its save button. It shows the
// session's state and sends every change to the session; it keeps none itself.
class PdfLocalToolPanel : public QWidget
{
    Q_OBJECT
public:
    PdfLocalToolPanel(PdfToolSession *session, PdfLocalToolPanelActions actions, QWidget *parent = nullptr);

    QListWidget *fileList() const { return m_files; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *rangesField() const { return m_ranges; }
    QLabel *rangesError() const { return m_rangesError; }
    QComboBox *splitModeBox() const { return m_splitMode; }
    QButtonGroup *levelButtons() const { return m_levels; }
    QLineEdit *protectField(int index) const { return index == 0 ? m_protect1 : m_protect2; }
    CustomButton *runButton() const { return m_run; }
    CustomButton *cancelButton() const { return m_cancel; }
    CustomButton *saveButton() const { return m_save; }
    CustomButton *editButton() const { return m_edit; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *resultLabel() const { return m_result; }
    QProgressBar *progressBar() const { return m_progress; }

private:
    QWidget *buildOptions();
    void refresh();
    void rebuildFileList();
    void listReordered();
    const PdfToolFile *passwordTarget() const;

    QPointer<PdfToolSession> m_session;
    PdfLocalToolPanelActions m_actions;
    QListWidget *m_files = nullptr;
    CustomButton *m_addMore = nullptr;
    CustomButton *m_remove = nullptr;
    QWidget *m_passwordRow = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_splitMode = nullptr;
    QLineEdit *m_ranges = nullptr;
    QLabel *m_rangesError = nullptr;
    QSpinBox *m_everyN = nullptr;
    QWidget *m_rangesRow = nullptr;
    QWidget *m_everyRow = nullptr;
    QButtonGroup *m_levels = nullptr;
    QLineEdit *m_protect1 = nullptr;
    QLineEdit *m_protect2 = nullptr;
    QCheckBox *m_allowPrinting = nullptr;
    QCheckBox *m_allowCopying = nullptr;
    QCheckBox *m_allowChanging = nullptr;
    CustomButton *m_run = nullptr;
    CustomButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_result = nullptr;
    CustomButton *m_save = nullptr;
    CustomButton *m_edit = nullptr;
    bool m_refreshing = false;
    QStringList m_shownFiles;
};
