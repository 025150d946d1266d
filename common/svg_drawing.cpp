#include "common/svg_drawing.h"

#include <dlfcn.h>

#include <mutex>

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
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path() / kModuleName;
}

const HlSvgEngine* LoadEngine(const fs::path& module) {
    if (module.empty()) return nullptr;
    // Never unloaded: the engine's table is in use wherever a picture is being drawn.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return nullptr;
    auto entry = reinterpret_cast<HlSvgEngineEntry>(dlsym(handle, kSvgEngineSymbol));
    const HlSvgEngine* engine = entry ? entry() : nullptr;
    if (!engine || engine->version != kSvgEngineVersion) {
        dlclose(handle);
        return nullptr;
    }
    return engine;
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
