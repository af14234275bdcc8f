// Every shader the renderer compiles, checked by the reference compiler as GL ES 3.0 and as GL 3.3
// core. Mesa hands out an ES 3.2 context, so a shader that slips in an ES 3.1 feature runs here and
// fails on a phone that only has 3.0: only a strict validator catches it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/shader_sources.h"

namespace fs = std::filesystem;
using engine::gl::glslHeader;

namespace {

struct Verdict {
    bool ok;
    std::string log;
};

class ShaderValidation : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("emberlift-shaders-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The validator picks the stage from the extension and the language from the #version line.
    Verdict validate(const std::string& file, bool gles, const char* body) {
        fs::path source = dir_ / file;
        std::ofstream(source) << glslHeader(gles) << body;
        fs::path log = dir_ / (file + ".log");
        std::string command =
            std::string(GLSLANG_VALIDATOR) + " '" + source.string() + "' > '" + log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        return {status == 0, text.str()};
    }

    fs::path dir_;
};

TEST_F(ShaderValidation, EveryShaderCompilesAsEs30AndAsGl33Core) {
    ASSERT_FALSE(engine::gl::allShaderSources().empty());
    for (const auto* shader : engine::gl::allShaderSources()) {
        for (bool gles : {true, false}) {
            std::string base = std::string(shader->name) + (gles ? ".es" : ".core");
            for (auto [extension, body] :
                 {std::pair{".vert", shader->vertex}, std::pair{".frag", shader->fragment}}) {
                Verdict v = validate(base + extension, gles, body);
                EXPECT_TRUE(v.ok) << base << extension << ":\n" << v.log;
            }
        }
    }
}

// The validator really holds ES 3.0 to its limits: features from 3.1 are refused.
TEST_F(ShaderValidation, Es31FeaturesAreRefusedAsEs30) {
    struct Case {
        const char* what;
        const char* body;
    };
    const Case cases[] = {
        {"a sampler binding in the layout",
         "layout(binding = 0) uniform sampler2D t;\nout vec4 c;\nvoid main() { c = texture(t, vec2(0.0)); "
         "}\n"},
        {"a shader storage block",
         "layout(std430) buffer Data { vec4 v[]; };\nout vec4 c;\nvoid main() { c = v[0]; }\n"},
    };
    for (const Case& c : cases) {
        Verdict es = validate("probe.frag", true, c.body);
        EXPECT_FALSE(es.ok) << c.what << " passed as ES 3.0";
    }
}

}  // namespace
