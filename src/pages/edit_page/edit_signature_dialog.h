#pragma once

#include "models/pdf_editor/pdf_editor_signature_image.h"
#include "services/pdf_editor/edit_signature_raster.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class SignaturePad;

// The signature dialog: draw, type or load a signature, then "Create". The
// result is the raster's PNG and ratio (EditSignatureRaster); none when the
// user cancels or closes. Each opening starts afresh (Draw tab, black).
//
// The editor screen installs it as PdfEditorDialogs::createSignature:
//   dialogs.createSignature = [guard] { return askForSignature(guard); };
class EditSignatureDialog : public QDialog
{
    Q_OBJECT

public:
    static const QList<QColor> &colors();

    explicit EditSignatureDialog(QWidget *parent = nullptr);

    const std::optional<PdfEditorSignatureImage> &result() const { return m_result; }

private:
    enum Tab { draw, type, image };

    QWidget *buildHeader();
    QWidget *buildColorRow();
    QWidget *buildDrawTab();
    QWidget *buildTypeTab();
    QWidget *buildImageTab();
    QWidget *buildActions();
    void setTab(int index);
    void refresh();
    void refreshPreview();
    QCoro::Task<> pickImage();
    QCoro::Task<> save();
    QCoro::Task<std::optional<PdfEditorSignatureImage>> currentSignature();

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_colorRow = nullptr;
    QButtonGroup *m_colorButtons = nullptr;
    SignaturePad *m_pad = nullptr;
    QWidget *m_drawTools = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_redo = nullptr;
    QPushButton *m_clear = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_preview = nullptr;
    QComboBox *m_fontChooser = nullptr;
    // The faces the chooser offers (availableSignatureFonts), by its rows.
    QList<SignatureFont> m_faces;
    QLabel *m_imagePreview = nullptr;
    QPushButton *m_create = nullptr;

    QColor m_color = Qt::black;
    std::optional<PdfEditorSignatureImage> m_uploaded;
    std::optional<PdfEditorSignatureImage> m_result;
    bool m_saving = false;
};

// Opens the dialog application-modal over `parent`'s window and waits for it.
QCoro::Task<std::optional<PdfEditorSignatureImage>> askForSignature(QWidget *parent);
