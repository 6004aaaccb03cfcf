/*
 * Pastes two tokens; the extra level expands macro arguments before ## joins them.
 */
#pragma once

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
