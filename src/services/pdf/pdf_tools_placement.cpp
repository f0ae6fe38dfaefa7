/*
 * Works out how many pixels per inch a picture has where it is drawn, by replaying the coordinate
 * changes in page content. One finder per page keeps the current matrix and starts another finder
 * for a nested form; they all write to the same map, where the lowest value wins. Pictures the
 * page holds but the replay did not record then get a value as if they filled the page, so that
 * step has to come after the parse.
 */
#include "services/pdf/pdf_tools_images.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>

namespace pdftools {
namespace {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // this × other: `this` applied first, as PDF's "cm" concatenates.
    Matrix then(const Matrix &o) const
    {
        // The order matters: a scale by 2 applied before a shift of 10 gives a = 2, e = 10, while
        // the other way round the shift would be doubled to 20.
        return {a * o.a + b * o.c, a * o.b + b * o.d,       c * o.a + d * o.c,
                c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
    }
};

// Anything but six numbers gives the identity matrix, so a form without /Matrix, or a "cm" with a
// bad operand, leaves the coordinates as they were.
Matrix matrixFrom(QPDFObjectHandle array)
{
    Matrix m;
    if (array.isArray() && array.getArrayNItems() == 6) {
        double v[6];
        for (int i = 0; i < 6; ++i) {
            QPDFObjectHandle item = array.getArrayItem(i);
            if (!item.isNumber()) {
                return {};
            }
            v[i] = item.getNumericValue();
        }
        m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    return m;
}

// Follows q/Q/cm and Do through a content stream and its forms, recording
// each picture's resolution where it is drawn.
class PlacementFinder : public QPDFObjectHandle::ParserCallbacks
{
public:
    // The map and the form budget are held by reference and shared with nested finders, so both
    // must outlive the parse.
    PlacementFinder(std::map<QPDFObjGen, double> &resolutions, QPDFObjectHandle resources, Matrix ctm, int depth,
                    int &formBudget)
        : m_resolutions(resolutions), m_resources(resources), m_ctm(ctm), m_depth(depth), m_formBudget(formBudget)
    {}

    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            // Operands come before their operator in a content stream, so they are collected until
            // one arrives and dropped once it is handled, whether or not it was one followed here.
            m_operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "q") {
            m_stack.push_back(m_ctm);
        } else if (op == "Q") {
            // A "Q" without a matching "q" is ignored and keeps the current matrix.
            if (!m_stack.empty()) {
                m_ctm = m_stack.back();
                m_stack.pop_back();
            }
        } else if (op == "cm" && m_operands.size() == 6) {
            QPDFObjectHandle array = QPDFObjectHandle::newArray(m_operands);
            m_ctm = matrixFrom(array).then(m_ctm);
        } else if (op == "Do" && m_operands.size() == 1 && m_operands[0].isName()) {
            draw(m_operands[0].getName());
        }
        m_operands.clear();
    }

    void handleEOF() override {}

private:
    void draw(const std::string &name)
    {
        QPDFObjectHandle xobjects =
            m_resources.isDictionary() ? m_resources.getKey("/XObject") : QPDFObjectHandle::newNull();
        QPDFObjectHandle xobject = xobjects.isDictionary() ? xobjects.getKey(name) : QPDFObjectHandle::newNull();
        if (!xobject.isStream()) {
            return;
        }
        QPDFObjectHandle dict = xobject.getDict();
        QPDFObjectHandle subtype = dict.getKey("/Subtype");
        if (subtype.isNameAndEquals("/Image")) {
            // An image fills the unit square, so the lengths of the matrix's two axis vectors are
            // its drawn sides in points, even when rotated. 600 pixels across 144 points is 2
            // inches, or 300 ppi.
            const double shownWidth = std::hypot(m_ctm.a, m_ctm.b) / 72.0; // inches
            const double shownHeight = std::hypot(m_ctm.c, m_ctm.d) / 72.0;
            QPDFObjectHandle w = dict.getKey("/Width");
            QPDFObjectHandle h = dict.getKey("/Height");
            if (!w.isInteger() || !h.isInteger() || shownWidth <= 0 || shownHeight <= 0) {
                return;
            }
            const double ppi = std::min(double(w.getIntValue()) / shownWidth, double(h.getIntValue()) / shownHeight);
            auto [it, added] = m_resolutions.try_emplace(xobject.getObjGen(), ppi);
            // Drawn again at a larger size, the picture has fewer pixels per inch, and that lower
            // figure must be kept so it still looks sharp there.
            if (!added) {
                it->second = std::min(it->second, ppi);
            }
        } else if (subtype.isNameAndEquals("/Form") && m_depth < 8 && m_formBudget > 0) {
            // The budget is spent before parsing and counts nested forms too; with the depth limit
            // it ends forms that draw themselves or multiply at each level.
            --m_formBudget;
            QPDFObjectHandle formResources = dict.getKey("/Resources");
            // A form without resources of its own looks names up in those of its caller. The inner
            // finder has its own stack, so unbalanced "q" or "Q" in a form cannot disturb the
            // caller's matrix.
            PlacementFinder inner(m_resolutions, formResources.isDictionary() ? formResources : m_resources,
                                  matrixFrom(dict.getKey("/Matrix")).then(m_ctm), m_depth + 1, m_formBudget);
            try {
                xobject.parseAsContents(&inner);
            } catch (const std::exception &) {
                // A form that cannot be followed leaves its pictures to the page-size rule.
            }
        }
    }

    std::map<QPDFObjGen, double> &m_resolutions;
    QPDFObjectHandle m_resources;
    Matrix m_ctm;
    std::vector<Matrix> m_stack;
    std::vector<QPDFObjectHandle> m_operands;
    int m_depth;
    int &m_formBudget;
};

} // namespace

std::map<QPDFObjGen, double> imageResolutions(QPDF &qpdf)
{
    std::map<QPDFObjGen, double> resolutions;
    // Resources may be inherited from the page tree; this puts them on the page itself, where the
    // lookup below reads them.
    qpdf.pushInheritedAttributesToPage();
    for (QPDFObjectHandle page : qpdf.getAllPages()) {
        QPDFPageObjectHelper helper(page);
        std::vector<QPDFObjectHandle> images;
        helper.forEachImage(
            true, [&](QPDFObjectHandle &image, QPDFObjectHandle &, const std::string &) { images.push_back(image); });
        if (images.empty()) {
            continue; // following the drawing is the slow part: only where there are pictures
        }
        // Forms drawn many times are followed a bounded number of times.
        int formBudget = 200;
        PlacementFinder finder(resolutions, page.getKey("/Resources"), {}, 0, formBudget);
        try {
            helper.parseContents(&finder);
        } catch (const std::exception &) {
            // Unreadable drawing: the page-size rule below covers its pictures.
        }
        QPDFObjectHandle::Rectangle box = helper.getTrimBox().getArrayAsRectangle();
        const double pageWidth = std::abs(box.urx - box.llx) / 72.0;
        const double pageHeight = std::abs(box.ury - box.lly) / 72.0;
        for (QPDFObjectHandle &image : images) {
            const QSize size = imagePixelSize(image.getDict());
            if (size.isEmpty() || pageWidth <= 0 || pageHeight <= 0) {
                continue;
            }
            const double ppi = std::min(size.width() / pageWidth, size.height() / pageHeight);
            // Adds a value only where none exists, so a measured placement is not overwritten. A
            // 1700 by 2200 picture on an 8.5 by 11 inch page would get 200.
            resolutions.try_emplace(image.getObjGen(), ppi);
        }
    }
    return resolutions;
}

} // namespace pdftools
