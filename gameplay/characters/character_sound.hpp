#pragma once
// Raising a character's optional sounds.

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "framework/core/optional.hpp"

namespace Game::Scripts::Runtime::Characters {

using OptionalAudioEvent =
    Tarnwick::Core::Runtime::Optional<Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>>;

// Raises the sound when it is enabled. A sound that names no event (broken
// content) is logged and skipped, so that what follows it still happens.
void RaiseSound(OptionalAudioEvent& sound, const Engine::Object* context);

}  // namespace Game::Scripts::Runtime::Characters
