/*
 * Runs the shared conformance suite against the in-memory control alone, with a lambda that makes
 * the control.
 */
#include "EditorControlConformance.h"
#include "editor/MemoryEditorControl.h"

namespace plumet::test {

INSTANTIATE_TEST_SUITE_P(Memory, EditorControlConformance,
                         ::testing::Values(EditorControlFactory{"Memory", [] { return std::make_unique<TMemoryEditorControl>(); }}),
                         EditorControlFactory::Name);

} // namespace plumet::test
