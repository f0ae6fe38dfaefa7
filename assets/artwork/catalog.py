"""The conversion tools as the artwork needs them."""

from collections import namedtuple

Tool = namedtuple("Tool", "stem src dst label banner")

# stem: file stem of the icon ("<stem>_icon") and card picture ("<stem>")
TOOLS = [
    Tool("imgtopdf", "img", "pdf", ("IMG", "PDF"), "img_to_pdf_banner"),
    Tool("wordtopdf", "word", "pdf", ("Word", "PDF"), "doc_to_pdf_banner"),
    Tool("exceltopdf", "excel", "pdf", ("Excel", "PDF"), "excel_to_pdf_banner"),
    Tool("jpgtopdf", "jpg", "pdf", ("JPG", "PDF"), "jpg_to_pdf_banner"),
    Tool("pngtopdf", "png", "pdf", ("PNG", "PDF"), "png_to_pdf_banner"),
    Tool("txttopdf", "txt", "pdf", ("Text", "PDF"), "text_to_pdf_banner"),
    Tool("ppttopdf", "ppt", "pdf", ("PPT", "PDF"), "ppt_to_pdf_banner"),
    Tool("pdftoimg", "pdf", "img", ("PDF", "IMG"), "pdf_to_img_banner"),
    Tool("pdftoword", "pdf", "word", ("PDF", "Word"), "pdf_to_doc"),
    Tool("pdftoexcel", "pdf", "excel", ("PDF", "Excel"), "pdf_to_excel"),
    Tool("pdftojpg", "pdf", "jpg", ("PDF", "JPG"), "pdf_to_jpg"),
    Tool("pdftopng", "pdf", "png", ("PDF", "PNG"), "pdf_to_png"),
    Tool("pdftotxt", "pdf", "txt", ("PDF", "Text"), "pdf_to_text"),
    Tool("pdftoppt", "pdf", "ppt", ("PDF", "PPT"), "pdf_to_ppt"),
    Tool("wordtojpg", "word", "jpg", ("Word", "JPG"), "doc_to_jpg_banner"),
    Tool("wordtopng", "word", "png", ("Word", "PNG"), "doc_to_png_banner"),
    Tool("imgtoword", "img", "word", ("IMG", "WORD"), "img_to_doc_banner"),
    Tool("imgtoppt", "img", "ppt", ("IMG", "PPT"), "img_to_ppt_banner"),
    Tool("imgtoexcel", "img", "excel", ("IMG", "Excel"), "img_to_excel_banner"),
    Tool("imgtotxt", "img", "txt", ("IMG", "Text"), "img_to_text_banner"),
    Tool("ocrpdf", "scan", "pdf", ("OCR", "PDF"), "ocr_pdf_banner"),
]

# The four PDF tools: (icon stem, hero icon stem, banner, label)
EDIT_TOOLS = [
    ("edit", "pdf_editor", "pdf_editor_banner", "Edit PDF"),
    ("sign", "pdf_sign", "pdf_sign_banner", "Sign PDF"),
    ("crop", "pdf_crop", "pdf_crop_banner", "Crop PDF"),
    ("rotate", "pdf_rotate", "pdf_rotate_banner", "Rotate PDF"),
]
