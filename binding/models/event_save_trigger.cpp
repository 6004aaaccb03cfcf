/*
 * Registers the trigger so that content can set its event; the getter's copy refers to the same
 * member, because a reference only points at it.
 */
#include "binding/models/event_save_trigger.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(EventSaveTrigger, "Tarnwick.MVVM.Runtime.EventSaveTrigger", "Tarnwick.MVVM.Runtime",
                .Base<Saving::Runtime::ISaveTrigger>()
                .Property<Event<>>(
                    "_event", [](const EventSaveTrigger& t) { return t._event; },
                    [](EventSaveTrigger& t, Event<> e) { t._event = std::move(e); }))

}  // namespace Tarnwick::MVVM::Runtime
