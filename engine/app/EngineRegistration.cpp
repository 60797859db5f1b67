/*
 * Tells the engine's registries which component types exist and how assets are loaded.
 * RegisterEngineComponents makes one registry call per component type. RegisterEngineAssetLoaders
 * calls each module's own loader registration and, in between, marks the asset types that the
 * asset database keeps after an unload. Neither function takes input or returns a result, so a
 * caller gets no sign of a type that was left out.
 */
#include "engine/app/EngineRegistration.h"

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TweenRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine {

void RegisterEngineComponents() {
    // Each type is passed as a template argument alone, with no object made here. A new engine
    // component needs its own line in this list as well as its header above. Collider has no
    // include of its own: its declaration comes in through one of the other headers.
    ComponentRegistry::Register<Collider>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<Animation>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<PlayableDirector>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<TweenRunner>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<SpriteMask>();
}

void RegisterEngineAssetLoaders() {
    RegisterFileAssetLoaders();
    RegisterAudioAssetLoaders();
    RegisterAnimAssetLoaders();
    // Parsed from their file alone and only read once loaded: kept for the next scene like templates.
    AssetDatabase::KeepAfterUnload<AnimationClip>();
    // A kept asset can serve a later scene, so a type belongs here only if nothing changes its
    // objects after loading; a change would otherwise carry over into that scene.
    AssetDatabase::KeepAfterUnload<AnimatorController>();
    AssetDatabase::KeepAfterUnload<TimelineAsset>();
    RegisterFontAssetLoaders();
    RegisterTextureAssetLoaders();
    // A picture's size, read from its file alone: kept too, so a scene's pictures are not opened again.
    AssetDatabase::KeepAfterUnload<Texture>();
    // Materials get a loader but no KeepAfterUnload call in this function, and the same goes for
    // fonts and audio clips.
    RegisterMaterialAssetLoaders();
}

} // namespace engine
