#pragma once
// Plugs the web reader into the frame: requests advance at the start of every frame, so a routine
// waiting on one resumes in the frame after it completed.
#include "platform/core/engine.h"
#include "platform/net/web_reader.h"

namespace engine {

class NetSystem final : public EngineSystem {
public:
    explicit NetSystem(WebLimits limits = {}) : reader_(limits) {}
    void beginFrame() override { reader_.poll(); }
    WebReader& reader() { return reader_; }

private:
    WebReader reader_;
};

// Adds the system to the engine and offers its reader as the WebReader service.
WebReader& installWebReader(Engine& engine, WebLimits limits = {});

}  // namespace engine
