/*
 * Builds the scenes that the chests tests run in, wires the components' fields by hand and offers
 * short cuts to fill, click and wait. WorldScene and Room both assemble their objects under an
 * inactive root, so a test can still change fields before anything wakes. Room::Wake then
 * activates the 3D scene, after it the user interface, and runs the frame in which the cells are
 * filled. Contents come from the generator's entries or from a handler set by Give. Both are bound
 * to the same integer member, which is where Money reads what the opened chests have granted.
 */
#pragma once
// The chests room as the game builds it: the 3D chests scene (nine models, a
// render camera, a light) and the room's user interface under a camera
// canvas (nine cells, the controller and the generator), with one currency.

#include <string>
#include <vector>

#include "binding/tweening/tween_engines.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "meta/chests/chest.hpp"
#include "meta/chests/chests_content_generator.hpp"
#include "meta/chests/chests_controller.hpp"
#include "meta/chests/world_chests.hpp"
#include "meta/economy/currency_definition.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace ChestsTests {

namespace Chests = Game::Scripts::Runtime::Chests;
using Chests::Chest;
using Chests::ChestContent;
using Chests::ChestsContentGenerator;
using Chests::ChestsController;
using Chests::WorldChest;
using Chests::WorldChestsController;
using Game::Scripts::Runtime::Economy::CurrencyDefinition;
namespace MVVM = Tarnwick::MVVM::Runtime;

// The new object is attached before the caller adds components to it, so under an inactive root
// those components do not wake while their fields are still unset.
inline Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name) {
  auto* object = Engine::SceneObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  return object;
}

// The 3D chests scene, not woken until Wake.
struct WorldScene {
  Engine::SceneObject* root = Engine::SceneObject::Create("WorldChests");
  WorldChestsController* controller = nullptr;
  Engine::Camera* renderCamera = nullptr;
  std::vector<WorldChest*> models;

  // The count can be set so that a test can build a scene with too few models, such as eight, and
  // check that it is reported.
  explicit WorldScene(int count = WorldChestsController::kChestsCount) {
    // Must come before the first AddComponent: an active root would wake the controller with no
    // chests parent, camera or light assigned.
    root->SetActive(false);
    controller = root->AddComponent<WorldChestsController>();
    auto* parent = Child(root, "Chests");
    controller->_chestsParent = parent->transform();
    renderCamera = Child(root, "RenderCamera")->AddComponent<Engine::Camera>();
    renderCamera->SetOrthographic(true);
    controller->_chestsRenderCamera = renderCamera;
    controller->_light = Child(root, "Light")->AddComponent<Engine::Light>();
    for (int i = 0; i < count; ++i) {
      auto* object = Child(parent, "Chest " + std::to_string(i));
      auto* model = object->AddComponent<WorldChest>();
      auto* animator = object->AddComponent<Engine::Animator>();
      // The parameter names are read from the model's own fields, so the animator and the model
      // agree on them even if the defaults change.
      animator->AddParameter(model->_visibleBool, Engine::AnimatorControllerParameterType::Bool);
      animator->AddParameter(model->_appearTrigger, Engine::AnimatorControllerParameterType::Trigger);
      animator->AddParameter(model->_openTrigger, Engine::AnimatorControllerParameterType::Trigger);
      model->_animator = animator;
      // Scaling has its own child transform, apart from the model's position: the placement test
      // reads the position from the model and the scale from here.
      model->_scalable = Child(object, "Mesh")->transform();
      models.push_back(model);
    }
  }
  void Wake() { root->SetActive(true); }
};

// The room's user interface over a world scene; Wake makes it live.
struct Room {
  WorldScene world;
  Engine::Camera* uiCamera = Engine::SceneObject::Create("UICamera")->AddComponent<Engine::Camera>();
  Engine::UI::Canvas* canvas = Engine::SceneObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
  Engine::SceneObject* root = nullptr;
  ChestsController* controller = nullptr;
  ChestsContentGenerator* generator = nullptr;
  std::vector<Chest*> chests;
  // Must stay declared above money, whose initializer dereferences it: members are initialised in
  // the order of their declaration.
  MVVM::DataModel* model = MetaTests::NewModel();
  std::shared_ptr<MVVM::DataModelMember> money = MetaTests::AddMember<MetaTests::Members::IntProperty>(*model, "money");
  CurrencyDefinition* currency = Engine::Asset::CreateInstance<CurrencyDefinition>();

  explicit Room(int cells = ChestsController::kChestsCount) {
    // The settings asset is created before the tween engines start, and both steps come before the
    // cells below get their open tweens.
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCamera;
    // Binding the currency to money makes a granted amount readable through Money.
    currency->_currency = MetaTests::Bound<MVVM::Property<int>>(money);
    root = Child(canvas->gameObject(), "ChestsRoom");
    root->SetActive(false);
    controller = root->AddComponent<ChestsController>();
    generator = root->AddComponent<ChestsContentGenerator>();
    for (int i = 0; i < cells; ++i) {
      auto* cell = Child(root, "Cell " + std::to_string(i));
      // Lays the cells out in rows of three: cell 5 gets x = 5 % 3 = 2 and y = 5 / 3 = 1, where
      // the integer division drops the remainder.
      cell->transform()->SetPosition(Engine::Vector3(static_cast<float>(i % 3), static_cast<float>(i / 3), 0.f));
      auto* chest = cell->AddComponent<Chest>();
      chest->_contentPanel = Child(cell, "Content");
      chest->_currencyPanel = Child(chest->_contentPanel.Get(), "Currency");
      chest->_currencyAmountText = Child(chest->_currencyPanel.Get(), "Amount")->AddComponent<Engine::UI::Text>();
      chest->_currencyIcon =
          Child(chest->_currencyPanel.Get(), "Icon")->AddComponent<Pellory::SDF::Runtime::SDFImage>();
      chest->_itemPanel = Child(chest->_contentPanel.Get(), "Item");
      chest->_itemIcon = Child(chest->_itemPanel.Get(), "Icon")->AddComponent<Pellory::SDF::Runtime::SDFImage>();
      chest->_openTween = MetaTests::MoveRunner(chest->_contentPanel->transform(), Engine::Vector3(0.f, 1.f, 0.f), 0.2f);
      chests.push_back(chest);
    }
  }
  // Entries of the given amounts, weight 1 each.
  void Amounts(const std::vector<int>& amounts) {
    // Entries are appended, so a second call adds to the first. With a single amount all nine
    // cells hold the same: Amounts({10}) fills the room with tens.
    for (int amount : amounts) {
      auto entry = std::make_shared<ChestsContentGenerator::CurrencyEntry>();
      entry->Definition = currency;
      entry->Amount = amount;
      generator->_contents.push_back(entry);
    }
  }
  // Both scenes awake, the room enabled and filled (one frame later).
  void Wake() {
    // The 3D scene has to be awake first, because the room reports an error when it is enabled
    // without one.
    world.Wake();
    root->SetActive(true);
    MetaTests::Frames(1);
  }
  // Fixed contents instead of the generator's (call after the room woke, before it fills).
  void Give(const std::vector<int>& amounts) {
    // The amounts are captured by value, so the caller's list may go away. The captured this means
    // that the Room has to outlive the handler and must not be moved. A list shorter than the
    // chest's index makes at() throw.
    controller->ChestContentHandler = [this, amounts](Chest& chest) {
      chest.SetContent(std::make_shared<ChestContent>(amounts.at(static_cast<std::size_t>(chest.Index())),
                                                      MetaTests::Bound<MVVM::Property<int>>(money),
                                                      Pellory::SDF::Runtime::SDFSpriteReference(), nullptr));
    };
  }
  int Money() const { return MetaTests::Bound<MVVM::Property<int>>(money).Value(); }
  void Click(int index) {
    // The click takes the event system's route to the cell's click handler, as a pointer would,
    // and does not call the chest directly. The index is not checked, so it must be below the
    // number of cells.
    Engine::UI::PointerEventData data;
    Engine::UI::ExecuteEvents::Execute(chests[static_cast<std::size_t>(index)]->gameObject(), data,
                                       &Engine::UI::IPointerClickHandler::OnPointerClick);
  }
  // Long enough for every open under way to end.
  static void Settle() { MetaTests::Frames(30); }
};

}  // namespace ChestsTests
