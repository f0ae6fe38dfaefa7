#pragma once

#include "models/conversion/picked_file.h"
#include "models/pdf_editor/pdf_editor_signature_image.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// One PDF through the app's open-file dialog (pickSingleFile with "pdf"),
// whichever dialog the app installed, started in `startFolder` when it is
// not empty (see setOpenFileDialogStartFolder).
QCoro::Task<std::optional<PickedFile>> pickPdfWithOpenFileDialog(QString startFolder);

// writeFileAtomically, the editor's default way of writing a saved PDF.
QCoro::Task<> writePdfFile(QString path, QByteArray bytes);

enum class PdfEditorSaveChangesAnswer { save, discard, cancel };

// Everything the editor asks the user through a window of its own. The screen
// installs the real dialogs; tests install scripted answers. A missing
// function counts as a dialog the user cancelled (or, for printing, as a
// print service that is not there). Picking goes through the app's
// injectable open-file dialog unless replaced.
//
// Each is called with the values it needs and may be awaited for as long as
// the user takes; the editor checks that it still exists when one returns.
struct PdfEditorDialogs {
    // One PDF from the device (the open-file dialog, opened in `startFolder`:
    // the folder of the PDF being edited, empty when unknown): none when
    // cancelled. May throw FileReadError when the chosen file cannot be read.
    std::function<QCoro::Task<std::optional<PickedFile>>(QString startFolder)> pickPdf = pickPdfWithOpenFileDialog;
    // The save dialog, opened on the proposed path (the folder of the PDF
    // being edited when it is known, and the proposed name): the chosen path,
    // or none when cancelled. Nothing of the editor runs while it is open:
    // the document is exported only once a path is chosen.
    std::function<QCoro::Task<std::optional<QString>>(QString proposedPath)> chooseSavePath;
    // Writes the exported PDF to the chosen path, atomically and off the UI
    // thread; throws when the file cannot be written.
    std::function<QCoro::Task<>(QString path, QByteArray bytes)> writePdf = writePdfFile;
    // "Save changes to NAME?" with Save, Don't Save and Cancel, asked before
    // unsaved changes would be lost.
    std::function<QCoro::Task<PdfEditorSaveChangesAnswer>(QString name)> askSaveChanges;
    // Hands the PDF to the print service and ends when it is done (printed or
    // cancelled in the print dialog). Throws when printing fails.
    std::function<QCoro::Task<>(QByteArray bytes)> printPdf;
    // "Edit text": the text field's content when the user pressed OK.
    std::function<QCoro::Task<std::optional<QString>>(QString text)> editText;
    // "Rename File": the new name, or none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString name)> renameFile;
    // The password of a locked PDF named `fileName`: asked again, with
    // `wrongBefore` set, after an answer that did not open it. None: cancelled
    // (the file is not opened).
    std::function<QCoro::Task<std::optional<QString>>(QString fileName, bool wrongBefore)> askPassword;
    // The signature dialog: a new signature, or none when cancelled.
    std::function<QCoro::Task<std::optional<PdfEditorSignatureImage>>()> createSignature;
};
