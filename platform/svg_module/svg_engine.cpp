// The SVG renderer in the shared module: Qt SVG's renderer, one per call.

#include "platform/svg_module/svg_engine.h"

#include <QSvgRenderer>

namespace {

bool Render(const QString& file, QPainter& painter, const QRectF& target) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return false;
    // The renderer would fill the whole paint device for an empty target.
    if (!target.isEmpty()) renderer.render(&painter, target);
    return true;
}

QSize DefaultSize(const QString& file) {
    QSvgRenderer renderer(file);
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

} // namespace

extern "C" Q_DECL_EXPORT const HlSvgEngine* hl_svg_engine() {
    static const HlSvgEngine engine{kSvgEngineVersion, Render, DefaultSize};
    return &engine;
}
