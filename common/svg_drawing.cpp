#include "common/svg_drawing.h"

#include <mutex>

#include "common/paths.h"
#include "platform/dynamic_symbol.h"
#include "platform/svg_module/svg_engine.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kModuleName = "libhl_svg.so";

struct ModuleState {
    std::mutex lock;
    fs::path chosen;     // SetSvgModule's module; empty: the one beside the executable
    fs::path loadedFrom; // the module last tried
    bool tried = false;
    const HlSvgEngine* engine = nullptr;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

fs::path ModuleBesideExecutable() {
    const fs::path folder = ExecutableFolder();
    return folder.empty() ? fs::path() : folder / kModuleName;
}

const HlSvgEngine* LoadEngine(const fs::path& module) {
    if (module.empty()) return nullptr;
    return LoadModuleTable<HlSvgEngine>(module.c_str(), kSvgEngineSymbol, kSvgEngineVersion);
}

// The engine, loaded on first use; a module that cannot be loaded is tried once only, until
// another one is chosen.
const HlSvgEngine* Engine() {
    static const fs::path beside = ModuleBesideExecutable();
    ModuleState& s = State();
    const std::lock_guard guard(s.lock);
    const fs::path& module = s.chosen.empty() ? beside : s.chosen;
    if (!s.tried || module != s.loadedFrom) {
        s.engine = LoadEngine(module);
        s.loadedFrom = module;
        s.tried = true;
    }
    return s.engine;
}

} // namespace

bool RenderSvg(const QString& file, QPainter& painter, const QRectF& target) {
    const HlSvgEngine* engine = Engine();
    return engine && engine->render(file, painter, target);
}

QSize SvgDefaultSize(const QString& file) {
    const HlSvgEngine* engine = Engine();
    return engine ? engine->defaultSize(file) : QSize();
}

void SetSvgModule(const fs::path& module) {
    ModuleState& s = State();
    const std::lock_guard guard(s.lock);
    s.chosen = module;
}
