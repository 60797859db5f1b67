/*
 * Draws a frame: each camera's world first, then the render features' passes over the world's
 * image, then the screen canvases on top. Before that, one preparation step per frame loads
 * pictures and builds shaders bit by bit. When the active features allow it, the world is skipped
 * and the camera image of an earlier frame is shown again; held_ and heldSize_ say what that image
 * stands for. The draw methods look textures up by address through one shared cache.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine::gl {

namespace {
// What of a render list shows now: the list holds what OnEnable put there; an object disabled while
// content was being built (no OnDisable then) is still left out.
template <class T, class Keep>
std::vector<const T*> Showing(Keep keep) {
    std::vector<const T*> out;
    for (const T* item : RenderList<T>::items())
        if (item->isActiveAndEnabled() && keep(*item)) out.push_back(item);
    return out;
}
template <class T>
std::vector<const T*> Showing() {
    return Showing<T>([](const T&) { return true; });
}

int MaskTest(SpriteMaskInteraction interaction) {
    switch (interaction) {
    case SpriteMaskInteraction::VisibleInsideMask: return 1;
    case SpriteMaskInteraction::VisibleOutsideMask: return 2;
    default: return 0;
    }
}
} // namespace

GLuint SceneRenderer::TextureFor(const std::string& address) {
    if (address.empty()) return 0;
    if (auto it = textures_.find(address); it != textures_.end()) return it->second;
    auto file = AssetDatabase::Resolve(address);
    GLuint t = file.empty() ? 0 : r_.LoadTexture(file.string());
    // A failed lookup is stored too, as 0, so a missing picture does not go through the asset
    // database again on every draw.
    textures_[address] = t;
    return t;
}

namespace {
// Every picture under the content roots, as the asset database resolves it.
std::vector<std::string> AllPictures() {
    std::vector<std::string> out;
    for (const auto& root : Application::contentRoots()) {
        // With the error code a missing or unreadable root ends its own loop instead of throwing,
        // and the next root still gets its turn.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
            // The same relative path under two roots gives the same address, so the check below
            // drops the repeat. generic_string keeps forward slashes in the address on every
            // platform.
            const auto file = AssetDatabase::Resolve(it->path().lexically_relative(root).generic_string());
            if (!file.empty() && std::find(out.begin(), out.end(), file.string()) == out.end())
                out.push_back(file.string());
        }
    }
    return out;
}
} // namespace

void SceneRenderer::ReadAheadPicturesShown() {
    std::vector<std::string> addresses;
    for (const MeshRenderer* mr : Showing<MeshRenderer>()) addresses.push_back(mr->material.mainTexture);
    for (const SpriteMask* mask : Showing<SpriteMask>()) addresses.push_back(mask->sprite);
    for (const SpriteRenderer* sr : Showing<SpriteRenderer>()) addresses.push_back(sr->sprite);
    for (Canvas* canvas : Canvas::Layers())
        if (canvas->renderMode != RenderMode::WorldSpace)
            for (Graphic* g : canvas->GraphicsInDrawOrder())
                if (auto* img = dynamic_cast<Image*>(g)) addresses.push_back(img->sprite);
    std::vector<std::string> files;
    for (const std::string& address : addresses) {
        if (address.empty() || textures_.count(address)) continue;
        const auto file = AssetDatabase::Resolve(address);
        if (!file.empty() && std::find(files.begin(), files.end(), file.string()) == files.end())
            files.push_back(file.string());
    }
    r_.PrefetchTextures(files);
}

void SceneRenderer::Prepare() {
    // The first frame waits for nothing it does not show, and builds one program for its quads.
    if (frames_++ == 0) {
        r_.DrawQuadsWithOneProgramUntilWarm();
        return;
    }
    if (frames_ == 2) r_.PrefetchTextures(AllPictures());
    r_.UploadPrefetchedTextures(1);
    if (warmUpStep_ < 0) return;
    GLuint any = 0;
    for (const auto& [_, t] : textures_)
        if (t) any = t;
    // The warm-up draws are given a real texture; until a picture has loaded, the step number
    // stays where it is.
    if (!any) return;
    // What frames draw, once into the window and once into the camera target of render passes
    // (a target of another format, for which the driver compiles everything again), then the
    // passes' own shaders; one step per frame, and no step builds more than one new program (each
    // costs a software renderer tens of milliseconds), so no loading frame takes long.
    std::vector<const Material*> materials;
    std::vector<const ScriptableRendererFeature*> features;
    for (const auto& f : ForwardRendererData::Current().rendererFeatures)
        if (f) {
            features.push_back(f.get());
            for (const Material* m : f->materials())
                if (m) materials.push_back(m);
        }
    // If kWarmUpSteps were 4 and there were 2 materials, steps 0 to 3 would draw into the window,
    // 4 make the camera image, 5 present it, 6 to 9 repeat the draws in that image, 10 and 11 warm
    // up the two materials, and 12 end the warm-up. Without materials it would end at step 4.
    const int steps = GLRenderer::kWarmUpSteps;
    const int step = warmUpStep_++;
    // The camera image as the features will have it, so their first frame makes no new one.
    const glm::ivec2 camera =
        CameraImageSize(features, {std::max(1, r_.viewport().z), std::max(1, r_.viewport().w)});
    const int w = camera.x, h = camera.y;
    if (step < steps) {
        r_.WarmUp(step, any);
    } else if (materials.empty() || step > 2 * steps + 1 + static_cast<int>(materials.size())) {
        warmUpStep_ = -1;
    } else if (step == steps) {
        // The passes' context and camera image, drawing nothing yet; then its copy to the window.
        if (!passes_) passes_ = std::make_unique<GLRenderContext>();
        held_.clear(); // the warm-up draws into the camera image
        passes_->MakeCamera(w, h);
    } else if (step == steps + 1) {
        passes_->BeginCamera(w, h);
        passes_->PresentCamera();
    } else if (step <= 2 * steps + 1) {
        passes_->BeginCamera(w, h);
        r_.WarmUp(step - steps - 2, any);
        passes_->PresentCamera();
    } else {
        passes_->WarmUp({materials[static_cast<size_t>(step - 2 * steps - 2)]}, w, h);
    }
}

glm::ivec2 SceneRenderer::CameraImageSize(const std::vector<const ScriptableRendererFeature*>& features,
                                          glm::ivec2 size) {
    // The feature that asks for the least reduction decides: 2 and 1 give one halving, so 1920 x
    // 1080 becomes 960 x 540. Starting at 30 keeps the shift below an int's width, and a side that
    // would shrink to 0 stays 1.
    int halvings = 30;
    for (const ScriptableRendererFeature* f : features)
        halvings = std::min(halvings, std::max(0, f->cameraImageReduction()));
    if (features.empty()) halvings = 0;
    return {std::max(1, size.x >> halvings), std::max(1, size.y >> halvings)};
}

// The activation count goes along with the pointer so that the comparison with held_ can tell a
// later activation of the same feature from the one whose image is held.
std::vector<SceneRenderer::HeldFeature> SceneRenderer::ActiveFeatures() {
    std::vector<HeldFeature> out;
    for (const auto& f : ForwardRendererData::Current().rendererFeatures)
        if (f && f->isActive()) out.push_back({f.get(), f->activations()});
    return out;
}

void SceneRenderer::Render(int w, int h) {
    Prepare();
    std::vector<Camera*> cameras = Camera::allCameras();
    Color clear = cameras.empty() ? Color{0.56f, 0.83f, 1, 1} : cameras.front()->backgroundColor;
    r_.BeginFrame(w, h, clear);
    const std::vector<HeldFeature> active = ActiveFeatures();
    const bool passes = !active.empty();
    // One feature that does not allow reuse is enough to have the world drawn every frame. The
    // test of passes matters because all_of is true for an empty list.
    const bool reuse = passes && std::all_of(active.begin(), active.end(), [](const HeldFeature& f) {
                           return f.feature->reuseImage;
                       });
    const glm::ivec2 size(r_.viewport().z, r_.viewport().w);
    // Nothing here looks at the world itself, so while the same features stay active at the same
    // size, the world stands still on screen and only the canvases are drawn anew.
    if (reuse && passes_ && active == held_ && size == heldSize_) {
        // The features' image of an earlier frame still stands for the world: show it again.
        PresentAndDrawCanvases();
        r_.EndFrame();
        return;
    }
    // The image is about to be drawn over; held_ is filled again only after the passes have run.
    held_.clear();
    if (passes) {
        if (!passes_) passes_ = std::make_unique<GLRenderContext>();
        glClearColor(clear.r, clear.g, clear.b, 1);
        std::vector<const ScriptableRendererFeature*> features;
        for (const HeldFeature& f : active) features.push_back(f.feature);
        const glm::ivec2 camera = CameraImageSize(features, size);
        passes_->BeginCamera(camera.x, camera.y);
    }
    bool first = true;
    for (Camera* cam : cameras) {
        if (!first) {
            r_.Flush(); // the cameras before draw under this one's clear
            if (cam->clearColor) {
                glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                // Without a colour clear this camera draws over the earlier picture; clearing
                // depth keeps old depths from hiding its objects.
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        }
        first = false;
        DrawWorld(*cam);
    }
    // Quads still waiting in the batch must reach the camera image before the passes work on it.
    r_.Flush();
    if (passes) {
        RenderingData data;
        data.cameraData.camera = cameras.empty() ? nullptr : cameras.front();
        data.cameraData.cameraTargetDescriptor = {size.x, size.y, 24}; // the viewport's, however large the image
        ScriptableRenderer renderer;
        for (auto& f : ForwardRendererData::Current().rendererFeatures)
            if (f && f->isActive()) f->AddRenderPasses(renderer, data);
        for (ScriptableRenderPass* pass : renderer.TakePasses()) pass->Execute(*passes_, data);
        if (reuse) {
            held_ = active;
            heldSize_ = size;
        }
        PresentAndDrawCanvases();
    } else {
        DrawCanvases();
    }
    r_.EndFrame();
}

void SceneRenderer::DrawWorld(const Camera& cam) {
    r_.SetCamera(cam.viewMatrix(), cam.projectionMatrix());
    DrawMeshes();
    // glClear acts at once while quads wait in the batch, so quads still pending must be drawn
    // before the stencil they may test is wiped. Each camera's masks then start from an empty
    // stencil.
    r_.Flush();
    glClear(GL_STENCIL_BUFFER_BIT);
    DrawSprites();
    DrawTextMeshes();
    DrawParticles(cam);
}

void SceneRenderer::DrawMeshes() {
    for (const MeshRenderer* mr : Showing<MeshRenderer>()) {
        const Material& m = mr->material;
        r_.DrawPrimitive(mr->mesh, mr->transform()->localToWorldMatrix(), m.color, TextureFor(m.mainTexture),
                         m.mainTextureScale);
    }
}

void SceneRenderer::DrawSprites() {
    const std::vector<const SpriteMask*> masks = Showing<SpriteMask>();
    std::vector<const SpriteRenderer*> sprites = Showing<SpriteRenderer>();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    // Masks are drawn before the first sprite, so each masked sprite tests against the areas of
    // all masks together, whatever its sortingOrder.
    for (const SpriteMask* mask : masks)
        r_.DrawWorldMask(mask->transform()->localToWorldMatrix() *
                             glm::scale(glm::mat4(1), glm::vec3(mask->size.x, mask->size.y, 1)),
                         TextureFor(mask->sprite), mask->alphaCutoff);
    for (const SpriteRenderer* sr : sprites) {
        glm::mat4 m = sr->transform()->localToWorldMatrix() *
                      glm::scale(glm::mat4(1), glm::vec3(sr->size.x * (sr->flipX ? -1.0f : 1.0f),
                                                         sr->size.y * (sr->flipY ? -1.0f : 1.0f), 1));
        const int maskTest = MaskTest(sr->maskInteraction);
        if (maskTest == 1 && masks.empty()) continue; // nothing to show inside
        // With no masks nothing is marked, so an outside test would pass everywhere; dropping it
        // lets these sprites share draws with unmasked ones.
        r_.SetMaskTest(masks.empty() ? 0 : maskTest);
        r_.DrawWorldQuad(m, sr->color, TextureFor(sr->sprite));
        r_.SetMaskTest(0);
    }
}

void SceneRenderer::DrawTextMeshes() {
    for (const TextMesh* tm : Showing<TextMesh>([](const TextMesh& t) { return !t.text.empty(); })) {
        const TextLayout layout = tm->Layout();
        const glm::vec2 o = tm->origin();
        const float upp = tm->unitsPerPixel();
        const glm::mat4 base = tm->transform()->localToWorldMatrix();
        // The outline sets the text off its background: dark on light text, light on dark text
        // (a dark outline round dark text only makes it heavier).
        const float luminance = 0.2126f * tm->color.r + 0.7152f * tm->color.g + 0.0722f * tm->color.b;
        // Pure red (0.2126) and pure blue (0.0722) count as dark and get the white outline; pure
        // green (0.7152) gets the black one.
        const Color outline = luminance < 0.3f ? Color{1, 1, 1, 0.85f} : Color{0, 0, 0, 0.85f};
        for (const auto& line : layout.lines) {
            // The layout counts pixels downwards and the world counts units upwards: at upp = 0.01
            // a baseline of 24 lies 0.24 below the origin.
            glm::mat4 m = glm::translate(base, glm::vec3(o.x + line.x * upp, o.y - line.baseline * upp, 0));
            r_.DrawTextLine(line.text, m, static_cast<float>(tm->fontSize), upp, tm->color, outline, tm->GetFont());
        }
    }
}

void SceneRenderer::DrawParticles(const Camera& cam) {
    // Particles face the camera: quads in the camera's plane.
    const glm::mat4 camWorld = glm::inverse(cam.viewMatrix());
    // Normalising removes any scale in the camera's matrix, so p.size alone sets the quad's size.
    const glm::vec3 right = glm::normalize(glm::vec3(camWorld[0])), up = glm::normalize(glm::vec3(camWorld[1]));
    for (const ParticleSystem* ps :
         Showing<ParticleSystem>([](const ParticleSystem& p) { return p.particleCount() > 0; })) {
        const GLuint tex = TextureFor(ps->texture);
        for (const auto& p : ps->particles()) {
            glm::mat4 m(1);
            m[0] = glm::vec4(right * p.size, 0);
            m[1] = glm::vec4(up * p.size, 0);
            m[2] = glm::vec4(glm::cross(right, up), 0);
            m[3] = glm::vec4(p.position, 1);
            Color c = p.color;
            // Opacity falls in a straight line with age: an age of 1.5 in a lifetime of 2 leaves a
            // quarter of the particle's alpha. The floor on the lifetime avoids dividing by zero.
            c.a *= 1.0f - std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
            r_.DrawWorldQuad(m, c, tex);
        }
    }
}


// Finds a plain image that is the very first thing drawn on screen and covers all of it, so that
// its colour can go in while the camera image is presented, sparing a full-screen quad. Only the
// first screen canvas with graphics is looked at, because a veil further up would lie over things
// drawn before it. A null result just means everything is drawn the usual way.
const Image* SceneRenderer::LeadingVeil() {
    for (Canvas* canvas : Canvas::Layers()) {
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        const std::vector<Graphic*> graphics = canvas->GraphicsInDrawOrder();
        if (graphics.empty()) continue;
        const auto* img = dynamic_cast<const Image*>(graphics.front());
        if (!img || !img->sprite.empty() || img->screenTurn() != glm::mat4(1)) return nullptr;
        const std::vector<ImagePiece> pieces = img->Pieces(img->worldRect(), {0, 0});
        if (pieces.size() != 1) return nullptr;
        const Rect& r = pieces.front().rect;
        const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.width >= GLRenderer::kRefWidth &&
                           r.y + r.height >= GLRenderer::kRefHeight;
        return whole ? img : nullptr;
    }
    return nullptr;
}

void SceneRenderer::PresentAndDrawCanvases() {
    const Image* veil = LeadingVeil();
    Color c = veil ? veil->color : Color::Clear();
    // As a quad's vertex colour has it: 8 bits a channel.
    for (float* v : {&c.r, &c.g, &c.b, &c.a}) *v = std::round(std::clamp(*v, 0.0f, 1.0f) * 255.0f) / 255.0f;
    passes_->PresentCamera(c);
    // The veil's colour is already in the presented image, so it must be skipped here or it would
    // be laid on twice.
    DrawCanvases(veil);
}

// Graphics are drawn in order, later ones on top; a kind that is neither Image nor Text draws
// nothing. With skip null nothing is left out.
void SceneRenderer::DrawCanvases(const Graphic* skip) {
    for (Canvas* canvas : Canvas::Layers()) {
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            if (g == skip) continue;
            if (auto* img = dynamic_cast<Image*>(g))
                DrawImage(*img);
            else if (auto* text = dynamic_cast<Text*>(g))
                DrawText(*text);
        }
    }
}

void SceneRenderer::DrawImage(const Image& img) {
    const GLuint texture = TextureFor(img.sprite);
    const glm::mat4 turn = img.screenTurn();
    for (const ImagePiece& p : img.Pieces(img.worldRect(), r_.TextureSize(texture)))
        r_.DrawScreenRect({p.rect.x, p.rect.y, p.rect.width, p.rect.height}, img.color, texture, p.uv, turn);
}

void SceneRenderer::DrawText(const Text& text) {
    if (text.text.empty()) return;
    const Rect rect = text.worldRect();
    const TextLayout layout = text.Layout();
    // Screen y points up, while baselines are measured down from the top: a rect at y = 100, 50
    // high, with layout.top 5 gives 145, and a baseline of 20 puts the line at 125.
    const float top = rect.y + rect.height - layout.top;
    for (const auto& line : layout.lines)
        r_.DrawScreenText(line.text, {rect.x + line.x, top - line.baseline}, static_cast<float>(text.fontSize),
                          text.color, TextAlign::Left, Color::Clear(), &text.GetFont());
}

} // namespace engine::gl
