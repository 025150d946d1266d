#pragma once
// The SVG renderer (Qt SVG), built into its own shared module (libhl_svg.so beside the
// executable, made from this folder) so that the program loads Qt SVG only when a picture is
// first drawn. This is the whole interface between the module and its loader
// (common/svg_drawing.cpp): one table of plain functions, found by the exported name
// kSvgEngineSymbol. Module and program are built together from the same Qt, so the table passes
// Qt's own types.

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

// Raised whenever the table changes, so that a module of another build is refused.
constexpr int kSvgEngineVersion = 1;
constexpr const char* kSvgEngineSymbol = "hl_svg_engine";

struct HlSvgEngine {
    int version; // kSvgEngineVersion
    // Draws the picture `file` (a file name, or a resource ":/…" of the program) onto the painter,
    // scaled into `target`; nothing is drawn into an empty target. False when `file` is not a
    // valid SVG picture.
    bool (*render)(const QString& file, QPainter& painter, const QRectF& target);
    // The picture's own size; empty when `file` is not a valid SVG picture.
    QSize (*defaultSize)(const QString& file);
};

extern "C" {
// Exported by the module under kSvgEngineSymbol.
typedef const HlSvgEngine* (*HlSvgEngineEntry)(void);
}
