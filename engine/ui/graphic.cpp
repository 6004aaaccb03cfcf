/*
 * Chooses the material a graphic draws with. SetMaterial marks the graphic dirty, and Rebuild
 * resolves the own or shared default material through the modifiers, stores the result and clears
 * the mark. Rebuild does not test the mark itself; that is left to its caller.
 */
#include "engine/ui/graphic.hpp"

#include "engine/player.hpp"

namespace Engine::UI {

struct GraphicFields {
  // Reads the raw reference, so a graphic without its own material reports none instead of the
  // default.
  static Ref<Material> GetMaterial(const Graphic& g) { return g.material_; }
  // Leaves the dirty flag and its count as they are, unlike Graphic::SetMaterial.
  static void SetMaterial(Graphic& g, Ref<Material> m) { g.material_ = m; }
  static Color GetColor(const Graphic& g) { return g.color_; }
  static void SetColor(Graphic& g, Color c) { g.color_ = c; }
};

ENGINE_REGISTER(Graphic, "Engine.UI.Graphic", "Engine",
                .Property<Ref<Material>>("material", &GraphicFields::GetMaterial, &GraphicFields::SetMaterial)
                .Property<Color>("color", &GraphicFields::GetColor, &GraphicFields::SetColor))

namespace {
Ref<Material> g_defaultMaterial;
bool g_rebuilding = false;
}  // namespace

ENGINE_STATIC_RESET([] {
  // The next defaultGraphicMaterial call then makes a new material.
  g_defaultMaterial.Reset();
  g_rebuilding = false;
})

Material* Graphic::defaultGraphicMaterial() {
  if (!g_defaultMaterial) {
    Material* m = Material::Create(static_cast<Shader*>(nullptr));
    m->SetName("Default UI Material");
    g_defaultMaterial = m;
  }
  return g_defaultMaterial.Get();
}

Material* Graphic::material() const {
  if (Material* own = material_.Get()) return own;
  return defaultGraphicMaterial();
}

void Graphic::SetMaterial(Material* material) {
  material_ = material;
  SetMaterialDirty();
}

Material* Graphic::materialForRendering() const {
  Material* current = material();
  const SceneObject* object = gameObject();
  if (!object) return current;
  // By index: a modifier may add components while it is asked.
  for (std::size_t i = 0; i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    // Only destroyed components are passed over; a disabled modifier is still asked.
    if (c->destroyed()) continue;
    if (auto* modifier = dynamic_cast<IMaterialModifier*>(c)) current = modifier->GetModifiedMaterial(current);
  }
  return current;
}

void Graphic::SetMaterialDirty() {
  materialDirty_ = true;
  ++materialDirtyCount_;
}

void Graphic::Rebuild() {
  // Restoring the earlier value, not false, keeps the flag set for an outer rebuild when a
  // modifier triggers another one.
  const bool outer = g_rebuilding;
  g_rebuilding = true;
  try {
    renderedMaterial_ = materialForRendering();
  } catch (...) {
    // On a throw the graphic stays dirty and keeps its previous renderedMaterial_.
    g_rebuilding = outer;
    throw;
  }
  g_rebuilding = outer;
  materialDirty_ = false;
}

bool Graphic::IsRebuildingGraphics() { return g_rebuilding; }

}  // namespace Engine::UI
