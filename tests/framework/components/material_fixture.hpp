/*
 * Builds, before each test, an object whose renderer draws with a red material in slot 0 and a
 * blue one in slot 1. The shader comes first because MakeMaterial() creates from it, and the
 * renderer receives the finished materials last. Derived tests use the members directly and may
 * change them, since every test gets a new set.
 */
#pragma once
// A renderer with two materials of one shader: "_Color" (the main colour),
// "_MainTex" (the main texture) and "_Glossiness".

#include <gtest/gtest.h>

#include "engine/component.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "engine/rendering/texture.hpp"

namespace Tarnwick::Common::Runtime::Testing {

class MaterialFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    shader = Engine::Asset::CreateInstance<Engine::Shader>();
    // Added first and without a flag, so a search by flag has to pass over it and a search with no
    // bits stops at it.
    shader->AddProperty("_Glossiness", Engine::ShaderPropertyType::Range);
    shader->AddProperty("_Color", Engine::ShaderPropertyType::Color, Engine::ShaderPropertyFlags::MainColor);
    shader->AddProperty("_MainTex", Engine::ShaderPropertyType::Texture, Engine::ShaderPropertyFlags::MainTexture);
    first = MakeMaterial("first", Engine::Color::red());
    second = MakeMaterial("second", Engine::Color::blue());
    texture = Engine::Texture2D::Create(4, 4);
    object = Engine::SceneObject::Create("body");
    renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterials({first, second});
  }

  Engine::Material* MakeMaterial(const char* name, Engine::Color color) {
    Engine::Material* m = Engine::Material::Create(shader);
    m->SetName(name);
    m->SetColor(color_, color);
    return m;
  }

  // These ids are set when the fixture is constructed, before SetUp runs, so MakeMaterial() can
  // already use them.
  const int color_ = Engine::Shader::PropertyToID("_Color");
  const int mainTex_ = Engine::Shader::PropertyToID("_MainTex");
  const int gloss_ = Engine::Shader::PropertyToID("_Glossiness");
  Engine::Shader* shader = nullptr;
  Engine::Material* first = nullptr;
  Engine::Material* second = nullptr;
  Engine::Texture2D* texture = nullptr;
  Engine::SceneObject* object = nullptr;
  Engine::MeshRenderer* renderer = nullptr;
};

}  // namespace Tarnwick::Common::Runtime::Testing
