/*
 * Stores the settings and selections of the editor's tools and tells listeners when one changes.
 * Most setters go through `assign`, which compares first, so that setting the same value again
 * returns false and emits nothing. The signal follows the store, so a listener reading back sees
 * the new value.
 */
#include "controllers/pdf_editor_tool_state.h"

namespace {

// Sets `field` to `value`; true when it differed.
template <typename Field, typename Value> bool assign(Field &field, Value &&value)
{
    // Must come before the assignment, which may move `value` away.
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    return true;
}

} // namespace

bool PdfEditorToolState::setActiveTool(EditToolbarTool tool)
{
    if (!assign(m_activeTool, tool))
        return false;
    emit toolChanged();
    return true;
}

bool PdfEditorToolState::setCropApplyToAll(bool value)
{
    if (!assign(m_cropApplyToAll, value))
        return false;
    emit toolChanged();
    return true;
}

bool PdfEditorToolState::setFilterApplyToAll(bool value)
{
    if (!assign(m_filterApplyToAll, value))
        return false;
    emit toolChanged();
    return true;
}

bool PdfEditorToolState::setTextFontSize(PdfEditorTextFontSize size)
{
    if (!assign(m_textFontSize, size))
        return false;
    emit toolChanged();
    return true;
}

void PdfEditorToolState::setSignatureImage(PdfEditorSignatureImage signature)
{
    // Stored without a comparison, so toolChanged goes out each time.
    m_signature = std::move(signature);
    emit toolChanged();
}

bool PdfEditorToolState::selectText(std::optional<QString> id)
{
    // std::nullopt clears the selection; clearing it twice signals once.
    if (!assign(m_selectedTextId, std::move(id)))
        return false;
    emit selectionChanged();
    return true;
}

bool PdfEditorToolState::selectSignature(std::optional<QString> id)
{
    if (!assign(m_selectedSignatureId, std::move(id)))
        return false;
    emit selectionChanged();
    return true;
}
