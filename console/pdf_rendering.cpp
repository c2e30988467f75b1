#include "console/pdf_rendering.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/utf8.h"

namespace vocabolo {

namespace {

// Half an inch: within the printable area of every common printer.
constexpr double kMargin = 36;
constexpr const char* kFontFamily = "DejaVu Sans Mono, monospace";
// The size the font is measured at; its metrics scale with it, hinting off.
constexpr double kMeasuringSize = 100;

template <auto Free>
struct Freeing {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};
using Surface = std::unique_ptr<cairo_surface_t, Freeing<cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freeing<cairo_destroy>>;
using Layout = std::unique_ptr<PangoLayout, Freeing<g_object_unref>>;
using FontMap = std::unique_ptr<PangoFontMap, Freeing<g_object_unref>>;
using PangoContextHold = std::unique_ptr<PangoContext, Freeing<g_object_unref>>;
using FontDescription = std::unique_ptr<PangoFontDescription, Freeing<pango_font_description_free>>;
using FontOptions = std::unique_ptr<cairo_font_options_t, Freeing<cairo_font_options_destroy>>;

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Glyphs placed where the font's own metrics put them, not rounded to
// device pixels: the columns stay on one grid down the whole sheet.
void useUnhintedMetrics(PangoLayout* layout) {
  PangoContext* context = pango_layout_get_context(layout);
  FontOptions options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(layout);
}

void setFontSize(PangoLayout* layout, double size) {
  FontDescription font(pango_font_description_from_string(kFontFamily));
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font.get());
}

// A cell of the font at `size`: its advance and the height of its line.
struct Cell {
  double width = 0;
  double height = 0;
};
Cell measureCell(PangoLayout* layout, double size) {
  setFontSize(layout, size);
  const std::string row(kSheetColumns, '0');
  pango_layout_set_text(layout, row.data(), static_cast<int>(row.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE / kSheetColumns,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

// Where the sheet's lines go: the 66 lines fill the height within the
// margins, each as tall as the font's line at most; the 80 columns are the
// font's own advance, centred across the page.
struct SheetGrid {
  double left = 0;
  double top = 0;
  double columnWidth = 0;
  double linePitch = 0;
  double lineOffset = 0;  // from the top of a line's pitch to the top of its text
};
SheetGrid fitSheet(PangoLayout* layout, const Paper& paper) {
  const double pitch = (paper.height - 2 * kMargin) / kSheetLines;
  const Cell unit = measureCell(layout, kMeasuringSize);
  const double size =
      kMeasuringSize *
      std::min((paper.width - 2 * kMargin) / (kSheetColumns * unit.width), pitch / unit.height);
  const Cell cell = measureCell(layout, size);
  return {(paper.width - kSheetColumns * cell.width) / 2, kMargin, cell.width, pitch,
          (pitch - cell.height) / 2};
}

void drawSheet(cairo_t* cr, PangoLayout* layout, const SheetGrid& grid, const PrintedSheet& sheet) {
  std::string text;
  for (std::size_t row = 0; row < sheet.lines.size(); ++row) {
    const std::u32string& line = sheet.lines[row];
    const std::size_t first = line.find_first_not_of(U' ');
    if (first == std::u32string::npos) continue;
    const std::size_t last = line.find_last_not_of(U' ');
    text.clear();
    for (std::size_t at = first; at <= last; ++at) appendUtf8(text, line[at]);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    cairo_move_to(cr, grid.left + static_cast<double>(first) * grid.columnWidth,
                  grid.top + static_cast<double>(row) * grid.linePitch + grid.lineOffset);
    pango_cairo_show_layout(cr, layout);
  }
  cairo_show_page(cr);
}

}  // namespace

RenderedPdf renderSheetsAsPdf(const std::vector<PrintedSheet>& sheets, const Paper& paper) {
  RenderedPdf pdf;
  {
    Surface surface(
        cairo_pdf_surface_create_for_stream(appendToString, &pdf.bytes, paper.width, paper.height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "vocabolo printout");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "vocabolo");
    Context cr(cairo_create(surface.get()));
    // A font map of the job's own, not pango's shared one: the fonts it
    // loads are let go with it when the job is rendered.
    FontMap fonts(pango_cairo_font_map_new());
    PangoContextHold context(pango_font_map_create_context(fonts.get()));
    pango_cairo_update_context(cr.get(), context.get());
    Layout layout(pango_layout_new(context.get()));
    useUnhintedMetrics(layout.get());
    const SheetGrid grid = fitSheet(layout.get(), paper);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const PrintedSheet& sheet : sheets) drawSheet(cr.get(), layout.get(), grid, sheet);
    const cairo_status_t drawn = cairo_status(cr.get());
    layout.reset();
    context.reset();
    fonts.reset();
    cr.reset();
    cairo_surface_finish(surface.get());
    const cairo_status_t status =
        drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      pdf.failure = std::string("rendering the printout: ") + cairo_status_to_string(status);
      pdf.bytes.clear();
    }
  }
  return pdf;
}

}  // namespace vocabolo
