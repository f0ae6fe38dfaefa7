#pragma once

#include "controllers/pdf_editor_tools.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "models/pdf_editor/pdf_editor_signature_image.h"

#include <QObject>
#include <QString>

#include <optional>

// What the editor's tools hold between commands: the open tool, the crop and
// filter scopes ("All pages" or the current one), the selected text or
// signature, the size new texts get, and the signature waiting to be placed.
// None of it is in the document or its history: an undo never changes it.
//
// The controller owns one and alone changes it (its commands read it and
// decide); views read it through PdfEditorController::tools() and listen to
// its signals. Each setter tells whether anything changed, and signals only then.
class PdfEditorToolState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    EditToolbarTool activeTool() const { return m_activeTool; }
    bool rotateMode() const { return m_activeTool == EditToolbarTool::rotate; }
    bool cropMode() const { return m_activeTool == EditToolbarTool::crop; }
    bool filterMode() const { return m_activeTool == EditToolbarTool::filter; }
    bool sizeMode() const { return m_activeTool == EditToolbarTool::size; }
    bool textMode() const { return m_activeTool == EditToolbarTool::text; }
    bool signMode() const { return m_activeTool == EditToolbarTool::sign; }
    // The crop, text and sign tools work on the page itself: the page column
    // must not scroll under them.
    bool isPageTool() const { return cropMode() || textMode() || signMode(); }
    // Crops are shown applied whenever the crop tool is not open.
    bool showCrops() const { return !cropMode(); }
    bool cropApplyToAll() const { return m_cropApplyToAll; }
    bool filterApplyToAll() const { return m_filterApplyToAll; }
    const std::optional<QString> &selectedTextId() const { return m_selectedTextId; }
    const std::optional<QString> &selectedSignatureId() const { return m_selectedSignatureId; }
    PdfEditorTextFontSize textFontSize() const { return m_textFontSize; }
    const std::optional<PdfEditorSignatureImage> &signatureImage() const { return m_signature; }
    bool hasSignatureImage() const { return m_signature.has_value(); }

    bool setActiveTool(EditToolbarTool tool);
    bool setCropApplyToAll(bool value);
    bool setFilterApplyToAll(bool value);
    bool setTextFontSize(PdfEditorTextFontSize size);
    // A new signature always counts as a change: the user drew it again.
    void setSignatureImage(PdfEditorSignatureImage signature);
    bool selectText(std::optional<QString> id);
    bool selectSignature(std::optional<QString> id);

signals:
    // The active tool, a scope, the text size or the signature image.
    void toolChanged();
    // The selected text or signature.
    void selectionChanged();

private:
    EditToolbarTool m_activeTool = EditToolbarTool::move;
    bool m_cropApplyToAll = true;
    bool m_filterApplyToAll = true;
    std::optional<QString> m_selectedTextId;
    std::optional<QString> m_selectedSignatureId;
    PdfEditorTextFontSize m_textFontSize = PdfEditorTextFontSize::medium;
    std::optional<PdfEditorSignatureImage> m_signature;
};
