/*
 * Builds the immutable, shared canceller lists that sounds are played with, and registers the
 * canceller types with the engine.
 */
#include "binding/audio/audio_event_canceller.hpp"

namespace Tarnwick::Core::Runtime::Audio {

ENGINE_REGISTER(IAudioEventCanceller, "Tarnwick.Core.Runtime.Audio.IAudioEventCanceller", "Tarnwick.Core.Runtime")
ENGINE_REGISTER(AudioCancellerObject, "Tarnwick.Core.Runtime.Audio.AudioCancellerObject", "Tarnwick.Core.Runtime",
                .Implements<IAudioEventCanceller>())

AudioCancellers MakeAudioCancellers(std::span<IAudioEventCanceller* const> cancellers) {
  // Each pointer converts to a link through its canceller's anchor; a null pointer gives a link
  // whose Get returns null.
  return std::make_shared<const std::vector<AudioCancellerLink>>(cancellers.begin(), cancellers.end());
}

AudioCancellers MakeAudioCancellers(std::initializer_list<IAudioEventCanceller*> cancellers) {
  return MakeAudioCancellers(std::span<IAudioEventCanceller* const>(cancellers.begin(), cancellers.size()));
}

}  // namespace Tarnwick::Core::Runtime::Audio
