/*
 * Registers the clip type with its length as the one listed field.
 */
#include "engine/audio/audio_clip.hpp"

namespace Engine {
ENGINE_REGISTER(AudioClip, "Engine.AudioClip", "Engine", .Field("length", &AudioClip::length))
}  // namespace Engine
