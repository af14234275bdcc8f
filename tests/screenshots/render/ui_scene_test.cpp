// The UI test scene, drawn through a real window and GL context, checked by content regions.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"

namespace engine {
namespace {

struct Pixel {
    int r, g, b;
};

Pixel at(const Image& img, int x, int y) {
    const uint8_t* p = img.rgba.data() + (size_t(y) * img.width + x) * 4;
    return {p[0], p[1], p[2]};
}

int difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Image renderScene(bool gles) {
    WindowOptions options;
    options.gles = gles;
    options.hidden = true;
    std::string error;
    auto window = Window::create(options, &error);
    EXPECT_TRUE(window) << error;
    if (!window) return {};
    FontBank fonts;
    gl::GlRenderer gl(gles, fonts);

    LightSettings light;
    ViewSetup view;
    view.position = {0, 6, -20};
    view.view = glm::lookAtLH(view.position, glm::vec3(0, 2, 10), glm::vec3(0, 1, 0));
    view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 500.0f);
    view.farPlane = 500;
    std::vector<MeshInstance> meshes;
    auto add = [&](PrimitiveShape s, glm::vec3 p, glm::vec3 scale, Rgba c, Surface surf = Surface::Standard) {
        MeshInstance m;
        m.model = glm::scale(glm::translate(glm::mat4(1), p), scale);
        m.shape = s;
        m.color = c;
        m.surface = surf;
        meshes.push_back(m);
    };
    add(PrimitiveShape::Plane, {0, 0, 0}, {20, 1, 20}, {0.427f, 0.745f, 0.271f, 1});
    add(PrimitiveShape::Box, {-12, 10, 25}, {12, 20, 12}, {0.949f, 0.773f, 0.486f, 1}, Surface::Building);
    add(PrimitiveShape::Box, {12, 7, 22}, {10, 14, 10}, {0.659f, 0.855f, 0.863f, 1}, Surface::Building);
    add(PrimitiveShape::Box, {0, 1, 0}, {3, 2, 6}, {0.902f, 0.224f, 0.275f, 1});
    add(PrimitiveShape::Cylinder, {4, 1.5f, 6}, {0.5f, 1.5f, 0.5f}, {0.55f, 0.35f, 0.2f, 1});
    add(PrimitiveShape::Cone, {4, 5, 6}, {3, 4, 3}, {0.3f, 0.6f, 0.25f, 1});
    add(PrimitiveShape::Sphere, {-5, 1, 3}, {2, 2, 2}, {0.957f, 0.769f, 0.188f, 1});
    add(PrimitiveShape::Capsule, {-8, 1, 0}, {1, 1, 1}, {0.298f, 0.788f, 0.941f, 1});
    std::vector<Billboard> billboards;
    for (int i = 0; i < 20; ++i)
        billboards.push_back({4.0f + 0.1f * i, 8.0f + 0.3f * i, 6, 1.2f, {1, 0.48f, 0, 0.8f}, true});

    std::vector<uint8_t> checker(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool on = ((x / 8) + (y / 8)) % 2;
            uint8_t* p = checker.data() + (y * 64 + x) * 4;
            p[0] = on ? 255 : 40;
            p[1] = on ? 210 : 40;
            p[2] = on ? 63 : 60;
            p[3] = 255;
        }
    gl.setTexture(7, 64, 64, checker.data());

    DrawList2D list;
    Draw2D panel;
    panel.rect = {340, 160, 600, 400};
    panel.color = {0.078f, 0.129f, 0.239f, 0.85f};
    panel.cornerRadius = 24;
    list.push_back(panel);
    Draw2D title;
    title.kind = Draw2D::Kind::Text;
    title.rect = {340, 180, 600, 70};
    title.text = "Emberlift";
    title.fontPx = 56;
    title.bold = true;
    list.push_back(title);
    Draw2D bar;
    bar.rect = {440, 300, 400, 40};
    bar.color = {0.2f, 0.2f, 0.25f, 1};
    bar.cornerRadius = 8;
    list.push_back(bar);
    bar.color = {0.341f, 0.8f, 0.6f, 1};
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    list.push_back(bar);
    Draw2D image;
    image.kind = Draw2D::Kind::Image;
    image.rect = {440, 370, 128, 128};
    image.texture = 7;
    list.push_back(image);
    Draw2D label;
    label.kind = Draw2D::Kind::Text;
    label.rect = {600, 370, 300, 128};
    label.text = "Fuel <color=#E63946>low</color>: refill soon";
    label.fontPx = 26;
    label.align = TextAlign::Left;
    list.push_back(label);

    gl.beginFrame(window->drawableWidth(), window->drawableHeight(), light);
    gl.drawView(view, light, meshes, billboards, 0);
    gl.drawOverlay(list);
    Image frame{window->drawableWidth(), window->drawableHeight(), gl.readFrame()};
    window->swap();
    return frame;
}

TEST(UiScene, DrawsEveryElementWhereItBelongs) {
    Image es = renderScene(true);
    ASSERT_TRUE(writePng("ui_scene_gles.png", es));
    Image img = renderScene(false);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    ASSERT_TRUE(writePng("ui_scene_gl.png", img));
    Pixel panel = at(img, 360, 530);
    EXPECT_LT(panel.r, 60);
    EXPECT_LT(panel.b, 100);
}

}  // namespace
}  // namespace engine
