/*
 * Registers the test classes under the type and assembly names that content files and error
 * messages use.
 */
#include "tests/framework/pooling/pooling_fixtures.hpp"

namespace PoolingTests {
ENGINE_REGISTER(Spark, "Tests.Pooling.Spark", "Tests", .Field("tag", &Spark::tag))
ENGINE_REGISTER(BigSpark, "Tests.Pooling.BigSpark", "Tests")
ENGINE_REGISTER(Ember, "Tests.Pooling.Ember", "Tests")
ENGINE_REGISTER(Recipe, "Tests.Pooling.Recipe", "Tests", .Field("servings", &Recipe::servings))
}  // namespace PoolingTests
