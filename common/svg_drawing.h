#pragma once
// Pictures kept as SVG, drawn through the SVG module: Qt SVG lives in libhl_svg.so beside the
// executable, loaded when a picture is first drawn, so that the program does not load it at start.
// Safe on any thread.

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include <filesystem>

// Draws the SVG picture `file` (a file name, or a resource ":/obr/…") onto the painter, scaled
// into `target`. False, with nothing drawn, when the file is not a valid SVG picture or the module
// cannot be loaded.
bool RenderSvg(const QString& file, QPainter& painter, const QRectF& target);
// The picture's own size; empty when the file is not a valid SVG picture or the module cannot be
// loaded.
QSize SvgDefaultSize(const QString& file);

// Loads `module` instead of libhl_svg.so beside the executable (test programs, which live
// elsewhere); an empty path goes back to the one beside the executable.
void SetSvgModule(const std::filesystem::path& module);
