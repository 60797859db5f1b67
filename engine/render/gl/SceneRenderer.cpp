#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine::gl {

GLuint SceneRenderer::TextureFor(const std::string& address) {
    if (address.empty()) return 0;
    if (auto it = textures_.find(address); it != textures_.end()) return it->second;
    auto file = AssetDatabase::Resolve(address);
    GLuint t = file.empty() ? 0 : r_.LoadTexture(file.string());
    textures_[address] = t;
    return t;
}

void SceneRenderer::Render(int w, int h) {
    std::vector<Camera*> cameras = Camera::allCameras();
    Color clear = cameras.empty() ? Color{0.56f, 0.83f, 1, 1} : cameras.front()->backgroundColor;
    r_.BeginFrame(w, h, clear);
    const bool passes = ForwardRendererData::Current().AnyActive();
    if (passes) {
        if (!passes_) passes_ = std::make_unique<GLRenderContext>();
        glClearColor(clear.r, clear.g, clear.b, 1);
        passes_->BeginCamera(r_.viewport().z, r_.viewport().w);
    }
    bool first = true;
    for (Camera* cam : cameras) {
        if (!first) {
            if (cam->clearColor) {
                glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        }
        first = false;
        DrawWorld(*cam);
    }
    r_.Flush();
    if (passes) {
        RenderingData data;
        data.cameraData.camera = cameras.empty() ? nullptr : cameras.front();
        data.cameraData.cameraTargetDescriptor = passes_->cameraDescriptor();
        ScriptableRenderer renderer;
        for (auto& f : ForwardRendererData::Current().rendererFeatures)
            if (f && f->isActive()) f->AddRenderPasses(renderer, data);
        for (ScriptableRenderPass* pass : renderer.TakePasses()) pass->Execute(*passes_, data);
        passes_->PresentCamera();
    }
    DrawCanvases();
    r_.EndFrame();
}

void SceneRenderer::DrawWorld(const Camera& cam) {
    r_.SetCamera(cam.viewMatrix(), cam.projectionMatrix());
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const SpriteMask*> masks;
    std::vector<const TextMesh*> texts;
    std::vector<const ParticleSystem*> particles;
    for (const auto& go : Runtime::Get().objects()) {
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            const Component* comp = c.get();
            if (auto* mr = dynamic_cast<const MeshRenderer*>(comp)) {
                if (!mr->enabled()) continue;
                const Material& m = mr->material;
                r_.DrawPrimitive(mr->mesh, go->transform()->localToWorldMatrix(), m.color, TextureFor(m.mainTexture),
                                 m.mainTextureScale);
            } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(comp)) {
                if (sr->enabled()) sprites.push_back(sr);
            } else if (auto* mask = dynamic_cast<const SpriteMask*>(comp)) {
                if (mask->enabled()) masks.push_back(mask);
            } else if (auto* tm = dynamic_cast<const TextMesh*>(comp)) {
                if (tm->enabled() && !tm->text.empty()) texts.push_back(tm);
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(comp)) {
                if (ps->enabled() && ps->particleCount() > 0) particles.push_back(ps);
            }
        }
    }
    r_.Flush();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    glClear(GL_STENCIL_BUFFER_BIT);
    for (const SpriteMask* mask : masks)
        r_.DrawWorldMask(mask->transform()->localToWorldMatrix() *
                             glm::scale(glm::mat4(1), glm::vec3(mask->size.x, mask->size.y, 1)),
                         TextureFor(mask->sprite), mask->alphaCutoff);
    for (const SpriteRenderer* sr : sprites) {
        glm::mat4 m = sr->transform()->localToWorldMatrix() *
                      glm::scale(glm::mat4(1), glm::vec3(sr->size.x * (sr->flipX ? -1.0f : 1.0f),
                                                          sr->size.y * (sr->flipY ? -1.0f : 1.0f), 1));
        const int maskTest = sr->maskInteraction == SpriteMaskInteraction::VisibleInsideMask    ? 1
                             : sr->maskInteraction == SpriteMaskInteraction::VisibleOutsideMask ? 2
                                                                                                : 0;
        if (maskTest && masks.empty() && maskTest == 1) continue; // nothing to show inside
        r_.SetMaskTest(masks.empty() ? 0 : maskTest);
        r_.DrawWorldQuad(m, sr->color, TextureFor(sr->sprite));
        r_.SetMaskTest(0);
    }
    for (const TextMesh* tm : texts) {
        const TextLayout layout = tm->Layout();
        const glm::vec2 o = tm->origin();
        const float upp = tm->unitsPerPixel();
        const glm::mat4 base = tm->transform()->localToWorldMatrix();
        for (const auto& line : layout.lines) {
            glm::mat4 m = glm::translate(base, glm::vec3(o.x + line.x * upp, o.y - line.baseline * upp, 0));
            r_.DrawTextLine(line.text, m, static_cast<float>(tm->fontSize), upp, tm->color, Color{0, 0, 0, 0.85f},
                            tm->GetFont());
        }
    }
    // Particles face the camera: quads in the camera's plane.
    const glm::mat4 camWorld = glm::inverse(cam.viewMatrix());
    const glm::vec3 right = glm::normalize(glm::vec3(camWorld[0])), up = glm::normalize(glm::vec3(camWorld[1]));
    for (const ParticleSystem* ps : particles) {
        const GLuint tex = TextureFor(ps->texture);
        for (const auto& p : ps->particles()) {
            glm::mat4 m(1);
            m[0] = glm::vec4(right * p.size, 0);
            m[1] = glm::vec4(up * p.size, 0);
            m[2] = glm::vec4(glm::cross(right, up), 0);
            m[3] = glm::vec4(p.position, 1);
            Color c = p.color;
            c.a *= 1.0f - std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
            r_.DrawWorldQuad(m, c, tex);
        }
    }
}


void SceneRenderer::DrawCanvases() {
    for (Canvas* canvas : Canvas::Layers()) {
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            const Rect rect = g->worldRect();
            if (auto* img = dynamic_cast<Image*>(g)) {
                const GLuint texture = TextureFor(img->sprite);
                for (const ImagePiece& p : img->Pieces(rect, r_.TextureSize(texture)))
                    r_.DrawScreenRect({p.rect.x, p.rect.y, p.rect.width, p.rect.height}, img->color, texture, p.uv);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                if (text->text.empty()) continue;
                const TextLayout layout = text->Layout();
                const float top = rect.y + rect.height - layout.top;
                for (const auto& line : layout.lines)
                    r_.DrawScreenText(line.text, {rect.x + line.x, top - line.baseline},
                                      static_cast<float>(text->fontSize), text->color, TextAlign::Left, Color::Clear(),
                                      &text->GetFont());
            }
        }
    }
}

} // namespace engine::gl
