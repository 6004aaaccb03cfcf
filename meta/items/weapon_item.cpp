/*
 * Registers the weapon and hand item types and their data types with the engine's type system,
 * tying each field name to a C++ member. There is no other logic here. The names are plain
 * strings, separate from the members they point to, so renaming a member in C++ does not change
 * the registered name. TransformAdaptableBoneData adds only Bone and takes its other fields from
 * TransformAdaptableData through Base.
 */
#include "meta/items/weapon_item.hpp"

namespace Game::Scripts::Runtime::Items {

// The plus sign is the .NET notation for a nested type, here TemplateHolder inside WeaponItem.
ENGINE_REGISTER(TemplateHolder, "Game.Scripts.Runtime.Items.WeaponItem+TemplateHolder", "Game.Scripts.Runtime",
                .Field("Template", &TemplateHolder::Template)
                .Field("Bone", &TemplateHolder::Bone))
ENGINE_REGISTER(WeaponItem, "Game.Scripts.Runtime.Items.WeaponItem", "Game.Scripts.Runtime",
                .Field("_weapon", &WeaponItem::_weapon)
                .Field("_additionalParts", &WeaponItem::_additionalParts)
                .Field("_handAnimatorContorller", &WeaponItem::_handAnimatorContorller))
ENGINE_REGISTER(TransformAdaptableData, "Game.Scripts.Runtime.Items.TransformAdaptableData", "Game.Scripts.Runtime",
                .Field("AdaptableTypes", &TransformAdaptableData::AdaptableTypes)
                .Field("ShiftPosition", &TransformAdaptableData::ShiftPosition)
                .Field("ShiftRotation", &TransformAdaptableData::ShiftRotation)
                .Field("ShiftScale", &TransformAdaptableData::ShiftScale))
ENGINE_REGISTER(TransformAdaptableBoneData, "Game.Scripts.Runtime.Items.TransformAdaptableBoneData",
                "Game.Scripts.Runtime",
                .Base<TransformAdaptableData>()
                .Field("Bone", &TransformAdaptableBoneData::Bone))
ENGINE_REGISTER(HandItem, "Game.Scripts.Runtime.Items.HandItem", "Game.Scripts.Runtime",
                .Field("_template", &HandItem::_template)
                .Field("_alternativeTemplate", &HandItem::_alternativeTemplate)
                .Field("_adaptableDatas", &HandItem::_adaptableDatas))

}  // namespace Game::Scripts::Runtime::Items
